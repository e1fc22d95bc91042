// Figures of the web build in headless Chromium on loopback (bench/web.sh runs it):
//   first visit: the bytes of every file the page and its service worker fetch, gzip-compressed
//     as a server would send them (level 6), each file counted once;
//   start: navigation to the first drawn table frame with ?scene=game (median of 10 fresh visits);
//   idle: main-thread busy time (Chromium's TaskDuration) over 10 s at the dealt table;
//   drag: frame intervals while a rack tile is dragged (requestAnimationFrame, median and 95th).
// usage: node bench/web_measure.mjs BASE_URL WEB_DIR
import {createRequire} from 'node:module';
import {readFileSync} from 'node:fs';
import {gzipSync} from 'node:zlib';
import path from 'node:path';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const [base, webDir] = process.argv.slice(2);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };

const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: 'new',
  args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio']});
const firstFrame = (page) => page.waitForFunction(() => performance.getEntriesByName('okey-first-frame').length > 0,
  {timeout: 30000, polling: 20});

// --- first visit ---
{
  const context = await browser.createIncognitoBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 1280, height: 720});
  const paths = new Set();
  const note = (url) => { const u = new URL(url); if (u.origin === new URL(base).origin) paths.add(u.pathname.endsWith('/') ? u.pathname + 'index.html' : u.pathname); };
  page.on('request', (r) => note(r.url()));
  context.on('targetcreated', async (t) => {
    if (t.type() === 'service_worker') {
      const w = await t.worker();
      if (w) w.client.send('Network.enable').then(() => w.client.on('Network.requestWillBeSent', (e) => note(e.request.url))).catch(() => {});
    }
  });
  await page.goto(base + '?scene=game&seed=7', {waitUntil: 'load'});
  await firstFrame(page);
  await page.waitForFunction(async () => (await caches.keys()).length > 0, {timeout: 30000});
  await sleep(1000);
  // The service worker fetches every file of its list at install (into its cache), the other
  // language's texts and the large icon included.
  const sw = readFileSync(path.join(webDir, 'sw.js'), 'utf8');
  paths.add('/sw.js');
  for (const f of JSON.parse('[' + /const FILES = \[(.*)\];/.exec(sw)[1] + ']')) paths.add(f === './' ? '/index.html' : '/' + f);
  let raw = 0, gz = 0;
  const rows = [];
  for (const p of [...paths].sort()) {
    const file = path.join(webDir, p);
    try {
      const bytes = readFileSync(file);
      const z = gzipSync(bytes, {level: 6}).length;
      raw += bytes.length;
      gz += z;
      rows.push(`${p} ${bytes.length} -> ${z}`);
    } catch (e) { rows.push(`${p} (not a file)`); }
  }
  console.log('first visit files:\n  ' + rows.join('\n  '));
  console.log(`first visit: ${(gz / 1048576).toFixed(2)} MiB gzip (${(raw / 1048576).toFixed(2)} MiB raw), each file once`);
  await context.close();
}

// --- navigation to the first table frame ---
{
  const times = [];
  for (let i = 0; i < 10; ++i) {
    const context = await browser.createIncognitoBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 1280, height: 720});
    await page.goto(base + `?scene=game&seed=${7 + i}&size=1280x720&nosw=1`, {waitUntil: 'load'});
    await firstFrame(page);
    times.push(await page.evaluate(() => performance.getEntriesByName('okey-first-frame')[0].startTime));
    await context.close();
  }
  console.log(`navigation to first table frame: median ${median(times).toFixed(0)} ms (min ${Math.min(...times).toFixed(0)}, max ${Math.max(...times).toFixed(0)}) over 10`);
}

// --- idle at the dealt table, then a drag ---
{
  const context = await browser.createIncognitoBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 1280, height: 720});
  await page.goto(base + '?scene=game&seed=7&size=1280x720&nosw=1', {waitUntil: 'load'});
  await firstFrame(page);
  await sleep(3000);
  await page.mouse.click(640, 320);  // the newcomer's hint
  await sleep(2000);
  const cdp = await page.target().createCDPSession();
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const b0 = await busy();
  const t0 = Date.now();
  await sleep(10000);
  const idle = (await busy()) - b0;
  const span = (Date.now() - t0) / 1000;
  console.log(`idle at the table: main thread busy ${(idle * 1000).toFixed(0)} ms in ${span.toFixed(1)} s = ${(100 * idle / span).toFixed(2)} %`);

  await page.evaluate(() => {
    window.okeyIntervals = [];
    let last = performance.now();
    const tick = (t) => { window.okeyIntervals.push(t - last); last = t; if (window.okeyIntervals.length < 2000) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const d0 = await busy();
  const m = page.mouse;
  await m.move(298, 618);
  await sleep(100);
  await m.down();
  const steps = 120;
  const start = await page.evaluate(() => window.okeyIntervals.length);
  for (let i = 1; i <= steps; ++i) { await m.move(298 + 600 * i / steps, 618 - 80 * Math.sin(Math.PI * i / steps)); await sleep(16); }
  const end = await page.evaluate(() => window.okeyIntervals.length);
  await m.up();
  const dragBusy = (await busy()) - d0;
  const intervals = (await page.evaluate(() => window.okeyIntervals)).slice(start, end);
  console.log(`drag: ${intervals.length} frames, interval median ${median(intervals).toFixed(1)} ms, 95th ${pct(intervals, 0.95).toFixed(1)} ms, main thread ${(1000 * dragBusy / intervals.length).toFixed(1)} ms busy per frame`);
  await context.close();
}
await browser.close();
