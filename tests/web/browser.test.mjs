// The web build in Debian's Chromium, driven by puppeteer-core: the page is served on loopback by
// scripts/web-serve.py from build/web (OKEY_WEB_DIR). Each test has a browser of its own (a fresh
// profile: empty IndexedDB, no service worker) unless it says otherwise.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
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

async function launch() {
  const profile = mkdtempSync(path.join(tmpdir(), 'okey-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: 'new', userDataDir: profile,
    args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
  browser.okeyClose = async () => { await browser.close(); rmSync(profile, {recursive: true, force: true}); };
  return browser;
}

// Opens the page; resolves once the game has run its first frame. The page's log lines are kept.
async function open(browser, query, {width = 1280, height = 720, touch = false} = {}) {
  const page = await browser.newPage();
  page.okeyLog = [];
  page.on('console', (m) => page.okeyLog.push(m.text()));
  page.on('pageerror', (e) => page.okeyLog.push('pageerror: ' + e.message));
  await page.setViewport({width, height, hasTouch: touch, isMobile: touch});
  await page.goto(base + query, {waitUntil: 'load'});
  await waitFirstFrame(page);
  return page;
}

async function waitFirstFrame(page, timeout = 30000) {
  await page.waitForFunction(() => performance.getEntriesByName('okey-first-frame').length > 0, {timeout, polling: 50});
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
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

test('export gives the stored profile byte for byte; a damaged import is refused and changes nothing', async () => {
  const browser = await launch();
  try {
    const page = await open(browser, '?scene=game&seed=7&size=1280x720&nosw=1');
    await page.waitForFunction(() => (Module.okeySyncs || 0) > 0, {timeout: 20000});
    // What IndexedDB itself holds for the profile (not the page's in-memory copy).
    const stored = () => page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/persist');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/persist/okey101/playerInfo.dat');
        // (IDBFS keeps the bytes as an Int8Array: read them unsigned)
        get.onsuccess = () => {
          if (!get.result) {
            reject(new Error('IndexedDB holds no profile'));
            return;
          }
          const c = get.result.contents;
          resolve(Array.from(new Uint8Array(c.buffer, c.byteOffset, c.length)));
        };
        get.onerror = () => reject(get.error);
      };
    }));
    await sleep(1500);
    await page.waitForFunction(() => !Module.okeySyncing, {timeout: 10000});  // the last save has reached IndexedDB
    const inDb = await stored();
    const exported = await page.evaluate(() => Array.from(Module.okeyExportProfile()));
    assert.ok(inDb.length > 100);
    const firstDiff = exported.findIndex((b, i) => b !== inDb[i]);
    assert.deepEqual(exported, inDb, `lengths ${exported.length} / ${inDb.length}, first difference at ${firstDiff}`);
    // A damaged copy (cut short, its header changed, zeros) is refused.
    const damages = {cut: (b) => b.slice(0, b.length / 2), header: (b) => [b[0] ^ 0xff, ...b.slice(1)], zeros: (b) => b.map(() => 0)};
    for (const [name, damage] of Object.entries(damages)) {
      const result = await page.evaluate(async (bytes) => Module.okeyImportProfile(new Blob([new Uint8Array(bytes)])), damage(inDb));
      assert.equal(result.ok, false, `a damaged profile (${name}) was adopted`);
      assert.ok(result.error.length > 0);
    }
    await sleep(500);
    assert.deepEqual(await stored(), inDb);
    assert.ok(logHas(page, /the imported profile is refused/));
  } finally {
    await browser.okeyClose();
  }
});
