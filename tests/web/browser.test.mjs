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

test('a game in progress survives a reload (IndexedDB)', async () => {
  const browser = await launch();
  try {
    const page = await open(browser, '?scene=game&seed=7&size=1280x720&nosw=1');
    // The game is saved after the deal; the page stores it in IndexedDB.
    await page.waitForFunction(() => (Module.okeySyncs || 0) > 0, {timeout: 20000});
    const saved = await page.evaluate(() => FS.readdir('/persist/okey101'));
    await page.reload({waitUntil: 'load'});
    await waitFirstFrame(page);
    const after = await page.evaluate(() => FS.readdir('/persist/okey101'));
    for (const name of saved.filter((n) => n.endsWith('.dat') || n.endsWith('.json')))
      assert.ok(after.includes(name), `${name} is gone after the reload: ${after}`);
    const profile = await page.evaluate(() => Array.from(FS.readFile('/persist/okey101/playerInfo.dat')).length);
    assert.ok(profile > 0);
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
