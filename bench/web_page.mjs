// The browser version's figures, in headless chromium over loopback (not a test: it prints).
//   node bench/web_page.mjs [runs]
// Cold load to the first home frame (fresh profile and cache each run), bytes on the wire for
// each file (gzip as served), and frames per second in a battle with 20 enemies beside the
// peer pages (bench/web_fps.mjs).
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const { phonePage, startBrowser, startServer, tap, waitShown } =
  await import(path.join(here, '../tests/web/harness.mjs'));

const runs = Number(process.argv[2] || 5);
const server = await startServer();
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const loads = [];
let wire = {};
for (let i = 0; i < runs; ++i) {
  const { browser, close } = await startBrowser();  // a new profile: a cold cache
  const p = await phonePage(browser);
  const bytes = {};
  p.cdp.send('Network.enable');
  p.cdp.on('Network.loadingFinished', (e) => { bytes[e.requestId] = e.encodedDataLength; });
  const names = {};
  p.cdp.on('Network.responseReceived', (e) => { names[e.requestId] = new URL(e.response.url).pathname.slice(1) || 'index.html'; });
  const t = Date.now();
  await p.page.goto(server.url, { waitUntil: 'load' });
  await waitShown(p.page, 'btn_game', 60000);
  // The first home frame: the game's start, then the frame after it is on the screen.
  const ms = await p.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r(performance.now()))));
  loads.push(ms);
  wire = {};
  for (const [id, n] of Object.entries(bytes)) wire[names[id] || id] = n;
  console.log(`run ${i + 1}: first home frame ${ms.toFixed(0)} ms after navigation (${Date.now() - t} ms wall)`);
  await close();
}
const total = Object.values(wire).reduce((a, b) => a + b, 0);
console.log('bytes on the wire (cold):');
for (const [n, b] of Object.entries(wire).sort((a, b) => b[1] - a[1])) console.log(`  ${n.padEnd(14)} ${(b / 1024).toFixed(0).padStart(6)} KiB`);
console.log(`  total          ${(total / 1024 / 1024).toFixed(2)} MiB`);
console.log(`first home frame, median of ${runs}: ${median(loads).toFixed(0)} ms`);

// Frames per second in a battle with 20 enemies beside the peer pages, at DPR 1 and 3.
const { measureFps } = await import(path.join(here, 'web_fps.mjs'));
server.stop();
await measureFps(Math.max(3, Math.min(runs, 5)));
