// The browser version's figures, in headless chromium over loopback (not a test: it prints).
//   node bench/web_page.mjs [runs] [load]  (TUOLUO_WEB_DIR: another build, e.g. an older one;
//                                          "load": without the frame rates)
// The first home frame on slow 4G, cold (fresh profile and cache each run) and on the second
// visit, bytes on the wire before and after it (as served), and frames per second in a
// battle with 20 enemies beside the peer pages (bench/web_fps.mjs).
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const { phonePageIn, startBrowser, startServer } =
  await import(path.join(here, '../tests/web/harness.mjs'));

const runs = Number(process.argv[2] || 3);
const server = await startServer({ log: true });
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kib = (b) => (b / 1024).toFixed(0).padStart(6) + ' KiB';

// A phone on slow 4G: 1.6 Mbit/s down, 150 ms.
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 200000, uploadThroughput: 93750 };

// One visit: navigation to the first home frame (the frame after the game's start is on the
// screen), then until the page has fetched nothing for 3 s. Bytes are the server's, as sent
// (brotli or gzip), split at the game's start.
async function visit(context, throttle) {
  const p = await phonePageIn(context);
  await p.cdp.send('Network.enable');
  if (throttle) await p.cdp.send('Network.emulateNetworkConditions', throttle);
  // Looked for in the page at every frame from its very start (a poll from here, every 100 ms
  // over the debugging protocol, came up to a poll late): the time of the frame after the
  // first that had it.
  await p.page.evaluateOnNewDocument(() => {
    window.benchFirstHome = new Promise((resolve) => {
      const shown = () => window.tuoluoTimings && window.tuoluoTimings.started &&
        JSON.parse(Module.ccall('tuoluo_find_shown', 'string', ['string'], ['btn_game'])).shown;
      const look = () => requestAnimationFrame(() => {
        if (shown()) requestAnimationFrame(() => resolve(performance.now()));
        else look();
      });
      look();
    });
  });
  const from = server.requests().length;
  await p.page.goto(server.url, { waitUntil: 'load', timeout: 120000 });
  const ms = await p.page.evaluate(() => window.benchFirstHome);
  // The split: what the page asked for before the game's start (it waited for all of it).
  // By name, not by the clocks of the page and the server, which differ by some milliseconds.
  const askedFirst = new Set(await p.page.evaluate(() => {
    const started = window.tuoluoTimings.start + window.tuoluoTimings.started;
    return ['index.html', ...performance.getEntriesByType('resource')
      .filter((e) => e.startTime <= started).map((e) => new URL(e.name).pathname.slice(1))];
  }));
  let seen = server.requests().length, quietSince = Date.now();
  for (const until = Date.now() + 120000; Date.now() - quietSince < 3000 && Date.now() < until;) {
    await new Promise((r) => setTimeout(r, 250));
    const n = server.requests().length;
    if (n !== seen) { seen = n; quietSince = Date.now(); }
  }
  const sent = server.requests().slice(from);
  // When each file started and ended, and the page's own steps, in ms from navigation.
  const timeline = await p.page.evaluate(() => {
    const t = window.tuoluoTimings, rows = [];
    for (const e of performance.getEntriesByType('resource'))
      rows.push([e.startTime, e.responseEnd, e.name.replace(location.origin + '/', '')]);
    for (const [k, v] of Object.entries(t)) if (k !== 'start') rows.push([t.start + v, null, k]);
    return rows.sort((a, b) => a[0] - b[0]);
  });
  await p.page.close();
  const sum = (rs) => rs.reduce((a, r) => a + r.bytes, 0);
  // A name's first response only: the worker asks for the page again, after the start.
  const before = sent.filter((r) => askedFirst.delete(r.path));
  return { ms, sent, timeline, before: sum(before), after: sum(sent) - sum(before) };
}

const results = { cold: [], again: [] };
let coldSent = [];
for (let i = 0; i < runs; ++i) {
  // A new profile: a cold cache; its normal (not private) context keeps a service worker.
  const { browser, close } = await startBrowser();
  const context = browser.defaultBrowserContext();
  const cold = await visit(context, SLOW_4G);
  const again = await visit(context, SLOW_4G);
  results.cold.push(cold);
  results.again.push(again);
  coldSent = cold.sent;
  console.log(`run ${i + 1}: first home frame on slow 4G ${cold.ms.toFixed(0)} ms cold, ` +
              `${again.ms.toFixed(0)} ms on the second visit`);
  await close();
}
console.log('timeline of the last cold start (ms from navigation):');
for (const [from, to, what] of results.cold[runs - 1].timeline) {
  if (from > results.cold[runs - 1].ms + 500) break;
  console.log(`  ${from.toFixed(0).padStart(6)}${to === null ? '       ' : ' ' + to.toFixed(0).padStart(6)}  ${what}`);
}
const perFile = {};
for (const r of coldSent) perFile[r.path] = (perFile[r.path] || 0) + r.bytes;
console.log('bytes on the wire, cold start (as sent: brotli or gzip where the build has them):');
for (const [n, b] of Object.entries(perFile).sort((a, b) => b[1] - a[1])) if (b) console.log(`  ${n.padEnd(32)} ${kib(b)}`);
for (const [label, rs] of [['cold', results.cold], ['second visit', results.again]]) {
  const m = (f) => median(rs.map(f));
  console.log(`${label.padEnd(12)}: first home frame ${m((r) => r.ms).toFixed(0)} ms (median of ${runs}); ` +
              `on the wire ${kib(m((r) => r.before))} before it, ${kib(m((r) => r.after))} after`);
}

// Frames per second in a battle with 20 enemies beside the peer pages, at DPR 1 and 3.
if (process.argv[3] === 'load') { server.stop(); process.exit(0); }
const { measureFps } = await import(path.join(here, 'web_fps.mjs'));
server.stop();
await measureFps(Math.max(3, Math.min(runs, 5)));
