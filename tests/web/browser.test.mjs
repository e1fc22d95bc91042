// The web build in Debian's Chromium, driven by puppeteer-core: the page is served on loopback by
// scripts/web-serve.py from build/web (OKEY_WEB_DIR). Each test has a browser of its own (a fresh
// profile: empty IndexedDB, no service worker) unless it says otherwise.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {spawn, spawnSync} from 'node:child_process';
import {existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import http from 'node:http';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const webDir = process.env.OKEY_WEB_DIR;
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
let server, base;

before(async () => {
  server = spawn('python3', [path.join(root, 'scripts/web-serve.py'), webDir, '0'], {stdio: ['ignore', 'pipe', 'inherit']});
  base = await new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => {
      const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(d));
      if (m) resolve(m[1]);
    });
    server.on('exit', () => reject(new Error('the web server stopped')));
  });
});

after(() => server && server.kill());

async function launch(extraArgs = []) {
  const profile = mkdtempSync(path.join(tmpdir(), 'okey-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: 'new', userDataDir: profile,
    args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio', ...extraArgs],
  });
  browser.okeyClose = async () => { await browser.close(); rmSync(profile, {recursive: true, force: true}); };
  return browser;
}

// Opens the page; resolves once the game has run its first frame. The page's log lines are kept.
// `seed`: files put into the stored data folder before the game starts (see seedDataFolder).
async function open(browser, query, {width = 1280, height = 720, touch = false, seed = null, at = base} = {}) {
  const page = await browser.newPage();
  page.okeyLog = [];
  page.on('console', (m) => page.okeyLog.push(m.text()));
  page.on('pageerror', (e) => page.okeyLog.push('pageerror: ' + e.message));
  await page.setViewport({width, height, hasTouch: touch, isMobile: touch});
  if (seed) await seedDataFolder(page, seed, at);
  await page.goto(at + query, {waitUntil: 'load'});
  await waitFirstFrame(page);
  return page;
}

async function waitFirstFrame(page, timeout = 30000) {
  await page.waitForFunction(() => performance.getEntriesByName('okey-first-frame').length > 0, {timeout, polling: 50});
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const scratch = mkdtempSync(path.join(tmpdir(), 'okey-web-test-'));
after(() => rmSync(scratch, {recursive: true, force: true}));

// The companion tool under node (the same profile reader and writer as the game's).
function tool(args, input) {
  const r = spawnSync('node', [path.join(webDir, 'okey101-tool.js'), ...args], {input});
  if (r.status !== 0) throw new Error(`okey101-tool ${args.join(' ')}: ${r.stderr}`);
  return r.stdout;
}
let scratchFiles = 0;
function scratchFile(bytes) {
  const file = path.join(scratch, `file-${++scratchFiles}.dat`);
  writeFileSync(file, bytes);
  return file;
}
// A stored profile (playerInfo.dat): a new profile with these fields.
function makeProfile(fields) {
  const file = path.join(scratch, `profile-${++scratchFiles}.dat`);
  tool(['profile', 'write', file], JSON.stringify({...JSON.parse(tool(['profile', 'new'])), ...fields}));
  return readFileSync(file);
}
// The fields of a stored profile, as the tool reads them (DateTime ticks as BigInt in `ticks`).
function readProfile(bytes) {
  const text = String(tool(['profile', 'dump', scratchFile(Buffer.from(bytes))]));
  const profile = JSON.parse(text);
  profile.ticks = Object.fromEntries([...text.matchAll(/"(\w+)": \{\s*"ticks": (-?\d+)/g)].map((m) => [m[1], BigInt(m[2])]));
  return profile;
}
// The files of a player who has been to the menu before: the privacy policy and the advert
// question answered, the welcome gold received, so the menu opens with nothing over it.
const returningPlayer = (fields = {}) => ({
  'playerInfo.dat': makeProfile({PrivacyPolicyDecided: true, HasReceivedOneTimeReward_2_0_6: true, ...fields}),
  'consent.json': '{"answered":true,"canRequestAds":false}\n',
});

// Puts files into the stored data folder (IndexedDB as IDBFS keeps it: a record per path under
// /persist) from a page of the origin that runs no game, before the game's page loads them.
async function seedDataFolder(page, files, at = base) {
  await page.goto(at + 'manifest.webmanifest');
  const plain = Object.fromEntries(Object.entries(files).map(([k, v]) => [k, Array.from(Buffer.from(v))]));
  await page.evaluate((files) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/persist', 21);
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', {unique: false});
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const t = open.result.transaction('FILE_DATA', 'readwrite');
      const store = t.objectStore('FILE_DATA');
      const now = new Date();
      store.put({timestamp: now, mode: 0o40755}, '/persist/okey101');
      for (const [name, bytes] of Object.entries(files))
        store.put({timestamp: now, mode: 0o100644, contents: new Uint8Array(bytes)}, '/persist/okey101/' + name);
      t.oncomplete = () => { open.result.close(); resolve(); };
      t.onerror = () => reject(t.error);
    };
  }), plain);
}

// The files of the data folder as IndexedDB holds them (not the page's copy in memory): name -> bytes.
const storedFiles = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open('/persist');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const files = {};
    if (!open.result.objectStoreNames.contains('FILE_DATA')) { open.result.close(); resolve(files); return; }
    const cursor = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
    cursor.onsuccess = () => {
      const c = cursor.result;
      if (!c) { open.result.close(); resolve(files); return; }
      // (IDBFS keeps the bytes as an Int8Array or a Uint8Array: read them unsigned)
      const v = c.value.contents;
      if (v) files[c.key.replace('/persist/okey101/', '')] = Array.from(new Uint8Array(v.buffer, v.byteOffset, v.length));
      c.continue();
    };
    cursor.onerror = () => reject(cursor.error);
  };
}));
// Waits until the page has stored every write in IndexedDB, then returns the stored profile.
async function storedProfile(page) {
  await page.waitForFunction(() => !Module.okeySyncing, {timeout: 10000, polling: 50});
  return (await storedFiles(page))['playerInfo.dat'];
}
const errorsIn = (page) => page.okeyLog.filter((l) => /pageerror|\[error\]|Uncaught/.test(l));
const logHas = (page, re) => page.okeyLog.some((l) => re.test(l));
async function waitLog(page, re, timeout = 20000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (logHas(page, re)) return true;
    await sleep(100);
  }
  throw new Error('no log line ' + re + '; last lines:\n' + page.okeyLog.slice(-15).join('\n'));
}

// How close two PNG pictures of the same size are: the share of pixels whose colour channels all
// differ by at most 24, and the mean channel difference. Compared in the page (it decodes PNG).
async function comparePng(page, a, b) {
  return page.evaluate(async (a, b) => {
    const load = async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height);
    };
    const [x, y] = [await load(a), await load(b)];
    if (x.width !== y.width || x.height !== y.height) return {sizes: [x.width, x.height, y.width, y.height]};
    let close = 0, sum = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(x.data[i + k] - y.data[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst <= 24) ++close;
    }
    const n = x.data.length / 4;
    return {close: close / n, mean: sum / (n * 3)};
  }, a.toString('base64'), b.toString('base64'));
}

test('the dealt table of seed 7 looks as on the desktop', {skip: !process.env.OKEY_NATIVE_SHOT && 'no desktop screenshot'}, async () => {
  const browser = await launch();
  try {
    const page = await open(browser, '?scene=game&seed=7&size=1280x720&nosw=1');
    await sleep(6000);  // the deal's animation, then the table waits for the first move
    const shot = await page.screenshot({type: 'png'});
    const result = await comparePng(page, shot, readFileSync(process.env.OKEY_NATIVE_SHOT));
    console.log(`dealt table vs desktop: ${(result.close * 100).toFixed(2)} % similar pixels, mean difference ${result.mean.toFixed(2)}`);
    assert.ok(result.close > 0.97, JSON.stringify(result));
  } finally {
    await browser.okeyClose();
  }
});

// The game in progress as the page stored it (the desktop's game_in_progress.json).
const savedGame = (page) => page.evaluate(() => {
  try {
    return JSON.parse(new TextDecoder().decode(FS.readFile('/persist/okey101/game_in_progress.json')));
  } catch (e) {
    return null;
  }
});

// Mean brightness of a part of the page (the table's message box is dark on the green table).
async function brightness(page, x, y, w, h) {
  const png = await page.screenshot({type: 'png', clip: {x, y, width: w, height: h}});
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height).data;
    let sum = 0;
    for (let i = 0; i < d.length; i += 4) sum += (d[i] + d[i + 1] + d[i + 2]) / 3;
    return sum / (d.length / 4);
  }, png.toString('base64'));
}

// The table of seed 7 at 1280x720 (the user starts, with 22 tiles): where things are on the screen.
// The message box stands over the table's lowest empty rows (all of them are empty at the deal);
// `message` is the band of the box above its line of text.
const at = {hint: [640, 320], openSeries: [318, 550], stock: [665, 500], discard: [1165, 640],
  rackFirst: [298, 618], rackGap: [890, 618], rackLast: [982, 680], rackFree: [982, 618],
  message: [330, 366, 620, 12]};

async function pointer(page, mode) {
  const sleep2 = (ms) => new Promise((r) => setTimeout(r, ms));
  if (mode === 'mouse') {
    const m = page.mouse;
    return {
      tap: async ([x, y]) => { await m.click(x, y); await sleep2(400); },
      drag: async ([x0, y0], [x1, y1]) => {
        await m.move(x0, y0);
        await sleep2(100);
        await m.down();
        await sleep2(100);
        for (let i = 1; i <= 12; ++i) { await m.move(x0 + (x1 - x0) * i / 12, y0 + (y1 - y0) * i / 12); await sleep2(25); }
        await m.up();
        await sleep2(500);
      },
    };
  }
  const t = page.touchscreen;
  return {
    tap: async ([x, y]) => { await t.tap(x, y); await sleep2(400); },
    drag: async ([x0, y0], [x1, y1]) => {
      await t.touchStart(x0, y0);
      for (let i = 1; i <= 12; ++i) { await t.touchMove(x0 + (x1 - x0) * i / 12, y0 + (y1 - y0) * i / 12); await sleep2(25); }
      await t.touchEnd();
      await sleep2(500);
    },
  };
}

async function waitForState(page, test, what, timeout = 45000) {
  const end = Date.now() + timeout;
  let g = null;
  while (Date.now() < end) {
    g = await savedGame(page);
    if (g && test(g)) return g;
    await sleep(250);
  }
  throw new Error(`no saved game where ${what}: ${JSON.stringify(g && g.round && g.round.state && {turn: g.round.state.turn, seat: g.round.state.seats[0].discards})}`);
}

for (const mode of ['mouse', 'touch']) {
  test(`a turn played by ${mode}: refused opening, rack arranged, discard, draw from the stock, discard`, async () => {
    const browser = await launch();
    try {
      const touch = mode === 'touch';
      const page = await open(browser, '?scene=game&seed=7&size=1280x720&nosw=1', {touch});
      const input = await pointer(page, mode);
      await waitForState(page, (g) => g.round.state.seats[0].discards.length === 0, 'the deal is saved');
      await sleep(800);
      await input.tap(at.hint);
      // With nothing moving the page runs no frames (the loop rests); the tap below wakes it.
      await sleep(1000);
      const framesBefore = await page.evaluate(() => Module._okey_frames_run());
      await sleep(2500);
      const idleFrames = (await page.evaluate(() => Module._okey_frames_run())) - framesBefore;
      assert.ok(idleFrames < 10, `${idleFrames} frames ran at the still table`);
      // Opening with series below 101 points is refused with its message over the table.
      const before = await brightness(page, ...at.message);
      await input.tap(at.openSeries);
      let during = before;
      for (let i = 0; i < 12; ++i) during = Math.min(during, await brightness(page, ...at.message));  // it fades in and out
      assert.ok(during < before - 15, `no refusal message (brightness ${before} -> ${during})`);
      assert.equal((await savedGame(page)).round.state.seats[0].opened, 0);
      // The first tile of the rack moved into the gap, then the last tile discarded: the turn passes.
      await input.drag(at.rackFirst, at.rackGap);
      await input.drag(at.rackLast, at.discard);
      let g = await waitForState(page, (s) => s.round.state.seats[0].discards.length === 1, 'the user discarded');
      assert.deepEqual(g.round.state.seats[0].discards, ['B13']);
      // The three computer players play; then the user draws from the stock and discards the drawn tile.
      g = await waitForState(page, (s) => s.round.state.turn === 0 && s.round.state.seats[3].discards.length === 1, 'the user is to play again');
      await sleep(2500);  // the last discard's flight, then the stock is offered
      const stockBefore = g.round.state.stock.length;
      // (a turn is saved when it ends: the draw shows in the save with the discard)
      await input.drag(at.stock, at.rackFree);
      await page.screenshot({path: path.join(tmpdir(), `okey-web-drawn-${mode}.png`)});
      await input.drag(at.rackFree, at.discard);
      g = await waitForState(page, (s) => s.round.state.seats[0].discards.length === 2, 'the user discarded again');
      assert.ok(g.round.state.stock.length < stockBefore, 'nothing was drawn from the stock');
      assert.equal(g.round.state.seats[0].rack.flat().filter((t) => t).length, 21);
    } finally {
      await browser.okeyClose();
    }
  });
}

test('a reload continues the game in progress (IndexedDB)', async () => {
  const browser = await launch();
  try {
    // The computer plays the user's seat for a while: the game is saved after every turn.
    const page = await open(browser, '?scene=game&seed=7&size=1280x720&autoplay=1&nosw=1');
    const g = await waitForState(page, (s) => s.round.state.seats[0].discards.length >= 2, 'two turns were played');
    const profile = await page.evaluate(() => Array.from(FS.readFile('/persist/okey101/playerInfo.dat')));
    await sleep(500);
    page.okeyLog = [];
    await page.goto(base + '?resume=1&size=1280x720&nosw=1', {waitUntil: 'load'});
    await waitFirstFrame(page);
    await waitLog(page, /resumed the game in room 0: round 1 of 3/);
    const after = await page.evaluate(() => Array.from(FS.readFile('/persist/okey101/playerInfo.dat')));
    assert.ok(after.length > 0 && profile.length > 0);
    assert.ok(!logHas(page, /game scene entered without the menu/), 'a new game was dealt instead');
    const resumed = await savedGame(page);
    assert.ok(resumed.round.state.seats[0].discards.length >= g.round.state.seats[0].discards.length);
  } finally {
    await browser.okeyClose();
  }
});

test('after one visit the game starts with the network cut (service worker)', async () => {
  const browser = await launch();
  try {
    const page = await open(browser, '?scene=game&seed=3&size=1280x720');
    await page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.ready;
      return !!r.active && (await caches.keys()).some((k) => k.startsWith('okey101-'));
    }, {timeout: 30000});
    await page.setOfflineMode(true);
    await page.evaluate(() => performance.clearMarks());
    await page.reload({waitUntil: 'load'});
    await waitFirstFrame(page);
    assert.equal(await page.evaluate(() => navigator.onLine), false);
  } finally {
    await browser.okeyClose();
  }
});

test('a phone: the canvas fills the landscape screen, portrait asks to turn it, the first tap goes full screen', async () => {
  const browser = await launch();
  try {
    const page = await open(browser, '?scene=game&seed=7&lang=tr-TR&nosw=1', {width: 844, height: 390, touch: true});
    const look = () => page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      const turn = document.getElementById('turn');
      return {w: r.width, h: r.height, vw: innerWidth, vh: innerHeight, turn: getComputedStyle(turn).display,
        text: turn.textContent, fullscreen: !!document.fullscreenElement,
        viewport: document.querySelector('meta[name=viewport]').content};
    });
    let s = await look();
    assert.deepEqual([s.w, s.h], [s.vw, s.vh]);
    assert.equal(s.turn, 'none');
    assert.match(s.viewport, /user-scalable=no/);
    // The drawing buffer has the screen's shape (SDL follows the page's size).
    const buffer = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.ok(Math.abs(buffer[0] / buffer[1] - 844 / 390) < 0.02, String(buffer));
    await page.screenshot({path: path.join(tmpdir(), 'okey-web-phone.png')});
    await page.touchscreen.tap(640, 320);
    await sleep(500);
    s = await look();
    assert.equal(s.fullscreen, true);
    await page.setViewport({width: 390, height: 844, hasTouch: true, isMobile: true});
    await sleep(300);
    s = await look();
    assert.equal(s.turn, 'flex');
    assert.equal(s.text, 'Oynamak için telefonunu yan çevir');
  } finally {
    await browser.okeyClose();
  }
});

// The menu at 1280x720: the settings button, the settings screen's cloud section, and in the cloud
// panel the Export and Import buttons and the Yes of the question before a replacement.
const menuAt = {settings: [1132, 56], openCloud: [944, 539], exportProfile: [525, 410], importProfile: [755, 410],
  yes: [525, 425], gift: [490, 672], collectGold: [640, 475]};

test('the cloud panel exports the stored profile byte for byte and imports only what reads as a profile', async () => {
  const browser = await launch();
  try {
    const downloads = mkdtempSync(path.join(scratch, 'downloads-'));
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    const page = await open(browser, '?scene=menu&size=1280x720&nosw=1', {seed: returningPlayer({CurrentGold: 4321, GamePlayed: 7})});
    await page.mouse.click(...menuAt.settings);
    await sleep(500);
    await page.mouse.click(...menuAt.openCloud);
    await sleep(500);
    // Export: the download is the profile as IndexedDB holds it.
    await page.mouse.click(...menuAt.exportProfile);
    const downloaded = path.join(downloads, 'playerInfo.dat');
    for (let i = 0; i < 100 && !existsSync(downloaded); ++i) await sleep(100);
    const before = await storedProfile(page);
    assert.ok(before && before.length > 100, 'IndexedDB holds no profile');
    assert.deepEqual(Array.from(readFileSync(downloaded)), before);
    assert.equal(readProfile(before).CurrentGold, 4321);
    // Import by the button (the file picker opens in the frame after the press): a damaged file
    // is refused and changes nothing.
    const importFile = async (file) => {
      // (the browser's picker is answered by the test once puppeteer has asked to intercept it;
      // a picker opened before that closes at once, as a cancelled one)
      const chooser = page.waitForFileChooser({timeout: 5000});
      await sleep(200);
      await page.mouse.click(...menuAt.importProfile);
      await (await chooser).accept([file]);
    };
    const damages = {cut: (b) => b.subarray(0, b.length / 2), header: (b) => Buffer.concat([Buffer.from([b[0] ^ 0xff]), b.subarray(1)]),
      zeros: (b) => Buffer.alloc(b.length)};
    let refusals = 0;
    for (const [name, damage] of Object.entries(damages)) {
      await importFile(scratchFile(damage(Buffer.from(before))));
      ++refusals;
      const refused = () => page.okeyLog.filter((l) => /the imported profile is refused/.test(l)).length;
      for (let i = 0; i < 50 && refused() < refusals; ++i) await sleep(100);
      assert.equal(refused(), refusals, `the ${name} profile was not refused`);
      if (name === 'cut') await page.screenshot({path: path.join(tmpdir(), 'okey-web-import-refused.png')});
      await sleep(300);
    }
    assert.deepEqual(await storedProfile(page), before);
    // A profile written by .NET's BinaryFormatter is taken once the player says yes; the replaced
    // one is kept beside it.
    await importFile(path.join(root, 'tests/data/nrbf/fixtures/rich.bin'));
    await sleep(800);
    await page.mouse.click(...menuAt.yes);
    await waitLog(page, /an imported profile \(\d+ bytes\) is the live profile now/, 5000);
    await storedProfile(page);
    const files = await storedFiles(page);
    const adopted = readProfile(files['playerInfo.dat']);
    assert.equal(adopted.PlayerName, 'Çağrı Şükrü İı');
    assert.equal(adopted.GamePlayed, 300);
    assert.equal(adopted.userId, 'u-7f3a9c21');
    const kept = Object.keys(files).filter((n) => n.startsWith('playerInfo.dat.replaced-'));
    assert.equal(kept.length, 1, Object.keys(files).join(' '));
    assert.deepEqual(files[kept[0]], before);
    assert.deepEqual(errorsIn(page), []);
  } finally {
    await browser.okeyClose();
  }
});

test('the profile a finished game left is the one a reload starts with', async () => {
  const browser = await launch();
  try {
    // One round, played by the computer at fifty times the speed.
    const page = await open(browser, '?scene=game&seed=7&autoplay=1&time-scale=50&size=1280x720&nosw=1',
      {seed: returningPlayer({CurrentGold: 5000, GamePlayed: 4, CurrentRoundCount: 1})});
    await waitLog(page, /game over: totals/, 30000);
    const gold = Number(/game over: totals [-\d ]+; gold (-?\d+)/.exec(page.okeyLog.find((l) => /game over/.test(l)))[1]);
    assert.notEqual(gold, 5000, 'the game changed no gold');
    let stored = null;
    for (let i = 0; i < 50; ++i) {
      stored = readProfile(await storedProfile(page));
      if (stored.GamePlayed === 5) break;
      await sleep(100);
    }
    assert.deepEqual([stored.CurrentGold, stored.GamePlayed], [gold, 5]);
    page.okeyLog = [];
    await page.goto(base + '?scene=menu&size=1280x720&nosw=1', {waitUntil: 'load'});
    await waitFirstFrame(page);
    await waitLog(page, /USER FILE EXIST/);
    const loaded = readProfile(await page.evaluate(() => Array.from(FS.readFile('/persist/okey101/playerInfo.dat'))));
    assert.deepEqual([loaded.CurrentGold, loaded.GamePlayed], [gold, 5]);
    assert.deepEqual(errorsIn(page), []);
  } finally {
    await browser.okeyClose();
  }
});

// The page's own server (build/web as scripts/web-serve.py serves it), whose answer to the hourly
// gift's time request (a GET of the page's folder, "./" without the page's query) the test chooses:
// `answer.date` as the Date header, no Date header, or (`answer.hang`) no answer at all.
async function giftTimeServer() {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png'};
  const state = {answer: {}, asked: 0, hanging: []};
  const server = http.createServer((req, res) => {
    if (req.url === '/') {
      ++state.asked;
      if (state.answer.hang) {
        state.hanging.push(res);
        return;
      }
      res.sendDate = false;
      if (state.answer.date) res.setHeader('Date', state.answer.date);
      res.end();
      return;
    }
    const name = new URL(req.url, 'http://page').pathname.slice(1) || 'index.html';
    const file = path.join(webDir, path.normalize(name));
    if (!file.startsWith(webDir + path.sep) || !existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    res.end(readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  state.base = `http://127.0.0.1:${server.address().port}/`;
  state.close = () => {
    for (const r of state.hanging) r.destroy();
    server.closeAllConnections();
    server.close();
  };
  return state;
}

test("the hourly gift takes the time of the page's own server; without one it fails as on the desktop", async () => {
  const server = await giftTimeServer();
  const browser = await launch();
  try {
    // The server says 2020-01-01 00:00 UTC, years before this machine's clock.
    server.answer = {date: 'Wed, 01 Jan 2020 00:00:00 GMT'};
    const page = await open(browser, '?scene=menu&size=1280x720&nosw=1', {seed: returningPlayer({CurrentGold: 1000}), at: server.base});
    const ticks = (iso) => (BigInt(Date.parse(iso)) + 62135596800000n) * 10000n;
    const profile = async () => readProfile(await storedProfile(page));
    // The first visit's gift is due at once; the press collects it at the server's time.
    for (let i = 0; i < 50 && !(await profile()).HasGift; ++i) await sleep(100);
    assert.equal((await profile()).HasGift, true, 'no gift is waiting');
    await page.mouse.click(...menuAt.gift);
    await waitLog(page, /gift: \d+ gold collected/, 5000);
    let p = await profile();
    assert.equal(p.ticks.GiftTime, ticks('2020-01-01T00:00:00Z'));
    assert.equal(p.HasGift, false);
    assert.ok(p.CurrentGold > 1000, String(p.CurrentGold));
    await page.keyboard.press('Escape');  // the gold pop-up
    await sleep(400);
    // Half an hour later by the server: the next gift is not due (by this machine's clock it would be).
    const collected = p;
    server.answer = {date: 'Wed, 01 Jan 2020 00:30:00 GMT'};
    const asked = server.asked;
    await page.mouse.click(...menuAt.gift);
    for (let i = 0; i < 50 && server.asked === asked; ++i) await sleep(100);
    await sleep(500);
    await page.screenshot({path: path.join(tmpdir(), 'okey-web-gift-wait.png')});
    await page.keyboard.press('Escape');
    await sleep(300);
    // No Date header, then no answer at all: the desktop's failures (-2: "no internet" shown; -3:
    // nothing shown), the gift's state unchanged.
    server.answer = {};
    await page.mouse.click(...menuAt.gift);
    await waitLog(page, /internet time: the answer of \.\/ has no Date header/, 5000);
    await sleep(300);
    await page.screenshot({path: path.join(tmpdir(), 'okey-web-gift-no-date.png')});
    await page.keyboard.press('Escape');
    await sleep(300);
    server.answer = {hang: true};
    await page.mouse.click(...menuAt.gift);
    await waitLog(page, /internet time: no answer within 2 s/, 6000);
    p = await profile();
    assert.deepEqual([p.ticks.GiftTime, p.HasGift, p.CurrentGold], [collected.ticks.GiftTime, false, collected.CurrentGold]);
    assert.equal(page.okeyLog.filter((l) => /gold collected/.test(l)).length, 1);
    assert.deepEqual(errorsIn(page), []);
  } finally {
    await browser.okeyClose();
    server.close();
  }
});

test('a pinch over the rack and over the table zooms nothing and leaves the round playable', async () => {
  // (pinch zoom as a desktop Chromium does it, so that a page that allows zoom does zoom here)
  const browser = await launch(['--enable-pinch']);
  try {
    const page = await open(browser, '?scene=game&seed=7&size=1280x720&nosw=1', {touch: true});
    const dealt = await waitForState(page, (g) => g.round.state.seats[0].discards.length === 0, 'the deal is saved');
    const tiles = (g) => g.round.state.seats[0].rack.flat().filter((t) => t).sort();
    await sleep(800);
    const cdp = await page.target().createCDPSession();
    // Two fingers down side by side, moving apart, lifted together (the first one down is the
    // game's pointer: over the rack it may drag a tile along the rack, nothing else).
    const pinch = async ([x, y]) => {
      const fingers = (d) => [{x: x - d, y, id: 1}, {x: x + d, y, id: 2}];
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers(30)});
      for (let d = 50; d <= 250; d += 25) {
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingers(d)});
        await sleep(20);
      }
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      await sleep(800);
    };
    // The browser's own pinch gesture first (headless, a full-screen page takes synthetic gestures
    // only inside the window's first 800x600), then the fingers.
    const spots = [[640, 650], [640, 250]];
    for (const [x, y] of spots) await cdp.send('Input.synthesizePinchGesture', {x, y, scaleFactor: 2, gestureSourceType: 'mouse'});
    for (const where of spots) {
      await pinch(where);
      assert.equal(await page.evaluate(() => visualViewport.scale), 1, `the page zoomed at ${where}`);
      const g = await savedGame(page);
      assert.deepEqual(tiles(g), tiles(dealt), `the rack changed at ${where}`);
      assert.deepEqual([g.round.state.turn, g.round.state.seats.map((s) => s.discards.length)], [0, [0, 0, 0, 0]]);
    }
    assert.deepEqual(errorsIn(page), []);
    // One finger plays on as before: the last tile dragged onto the discard pile.
    const input = await pointer(page, 'touch');
    await input.drag(at.rackLast, at.discard);
    await waitForState(page, (s) => s.round.state.seats[0].discards.length === 1, 'the user discarded after the pinch', 10000);
    // The same gesture does zoom a page that allows it, so the check above can see a zoom.
    const plain = await browser.newPage();
    await plain.setViewport({width: 1280, height: 720, hasTouch: true, isMobile: true});
    await plain.setContent('<meta name="viewport" content="width=device-width, initial-scale=1"><div style="height:2000px">zoom</div>');
    const plainCdp = await plain.target().createCDPSession();
    await plainCdp.send('Input.synthesizePinchGesture', {x: 640, y: 250, scaleFactor: 2, gestureSourceType: 'mouse'});
    assert.ok((await plain.evaluate(() => visualViewport.scale)) > 1.5, 'the pinch gesture zooms no page here');
  } finally {
    await browser.okeyClose();
  }
});
