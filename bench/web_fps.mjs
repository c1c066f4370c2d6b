// Frames per second of the battle (20 enemies) beside the two peer pages (the same arena scene
// in three.js + Rapier and in Babylon.js + Havok, bench/web), in headless chromium over loopback.
// Not a test: it prints a table. Every page gets a fresh browser, pages and scales interleaved.
//   node bench/web_fps.mjs [rounds]
//   node bench/web_fps.mjs calls [scale]   WebGL calls per frame of the game's pages instead
// TUOLUO_WEB_DIR: the game's build (build/web); TUOLUO_WEB_BEFORE: a second build measured in
// the same rounds (an earlier version); TUOLUO_PEER_DIR: the peers' build (build/bench-web).
import path from 'node:path';
import { existsSync } from 'node:fs';
import os from 'node:os';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const { phonePage, repo, startBrowser, startServer, tap, waitShown, webDir } =
  await import(path.join(here, '../tests/web/harness.mjs'));

export const viewport = { width: 390, height: 844 };
export const peerDir = process.env.TUOLUO_PEER_DIR || path.join(repo, 'build/bench-web');

// Level 54 brings 20 enemies.
async function openGame(p, url) {
  await p.page.goto(url + '?prefs-set=Player_level:int=54', { waitUntil: 'load' });
  const home = await waitShown(p.page, 'btn_game', 60000);
  await tap(p.cdp, home.cx, home.cy);
  await waitShown(p.page, 'txt_duishou', 60000);
}

async function openPeer(p, url) {
  await p.page.goto(url, { waitUntil: 'load' });
  await p.page.waitForFunction(() => window.peerReady === true, { timeout: 60000 });
}

// Frames the page's animation loop gets through in `ms`, after `settleMs` to settle.
export async function countFrames(page, ms = 10000, settleMs = 2000) {
  await new Promise((r) => setTimeout(r, settleMs));
  return page.evaluate((ms) => new Promise((r) => {
    let n = 0; const t0 = performance.now();
    const f = () => { ++n; if (performance.now() - t0 < ms) requestAnimationFrame(f); else r(n * 1000 / (performance.now() - t0)); };
    requestAnimationFrame(f);
  }), ms);
}

// The pages to measure; each opens its scene in a phone page and resolves once it draws.
export async function benchPages() {
  const pages = [];
  const stops = [];
  const serve = async (dir) => { const s = await startServer({ dir }); stops.push(s.stop); return s.url; };
  pages.push({ name: 'game', open: openGame, url: await serve(webDir) });
  if (process.env.TUOLUO_WEB_BEFORE)
    pages.push({ name: 'game before', open: openGame, url: await serve(process.env.TUOLUO_WEB_BEFORE) });
  if (existsSync(path.join(peerDir, 'three/index.html'))) {
    const url = await serve(peerDir);
    pages.push({ name: 'three.js + Rapier', open: openPeer, url: url + 'three/' });
    pages.push({ name: 'Babylon + Havok', open: openPeer, url: url + 'babylon/' });
  } else {
    console.log(`(no peer pages in ${peerDir}: bench/web/build.sh builds them)`);
  }
  return { pages, stop: () => stops.forEach((s) => s()) };
}

export async function measureFps(rounds = 3) {
  const { pages, stop } = await benchPages();
  const scales = [1, 3];
  const fps = new Map();
  // The machine's load beside the figures: other work on it lowers every page's rate.
  const load = () => os.loadavg().map((l) => l.toFixed(1)).join(' ');
  const loadBefore = load();
  for (let r = 0; r < rounds; ++r) {
    for (const scale of scales) {
      // A different page first in every round, so none always gets the machine's quiet moment.
      for (let k = 0; k < pages.length; ++k) {
        const page = pages[(k + r) % pages.length];
        const { browser, close } = await startBrowser();
        try {
          const p = await phonePage(browser, { ...viewport, scale });
          await page.open(p, page.url);
          const f = await countFrames(p.page);
          const key = `${page.name}@${scale}`;
          fps.set(key, [...(fps.get(key) || []), f]);
          console.log(`round ${r + 1}: ${page.name} at ${scale}x: ${f.toFixed(1)} fps`);
        } finally {
          await close();
        }
      }
    }
  }
  stop();
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  console.log(`frames per second, ${viewport.width}x${viewport.height} CSS px, median of ${rounds} interleaved rounds` +
              ` (load average ${loadBefore} before, ${load()} after):`);
  console.log(`  ${'page'.padEnd(20)} ${scales.map((s) => `DPR ${s}`.padStart(8)).join(' ')}`);
  for (const page of pages)
    console.log(`  ${page.name.padEnd(20)} ${scales.map((s) => median(fps.get(`${page.name}@${s}`)).toFixed(1).padStart(8)).join(' ')}`);
  return fps;
}

// Installed before the page's scripts: wraps the WebGL 2 context's methods to count calls, and
// the indices drawn, split by whether the scissor is on (the 2D layers) or off (the 3D view).
function countGlCalls() {
  const counts = (window.__glCalls = {});
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attrs) {
    const gl = getContext.call(this, type, attrs);
    if (type !== 'webgl2' || !gl || gl.__counted) return gl;
    gl.__counted = true;
    for (const name of Object.getOwnPropertyNames(Object.getPrototypeOf(gl))) {
      if (typeof gl[name] !== 'function') continue;
      const call = gl[name].bind(gl);
      const draws = name.startsWith('draw');
      gl[name] = (...a) => {
        counts[name] = (counts[name] || 0) + 1;
        if (draws) {
          const n = name.startsWith('drawElements') ? a[1] : a[2];
          const instances = name.endsWith('Instanced') ? a[a.length - 1] : 1;
          const key = gl.isEnabled(gl.SCISSOR_TEST) ? 'indices, 2D' : 'indices, 3D';
          counts[key] = (counts[key] || 0) + n * instances;
        }
        return call(...a);
      };
    }
    return gl;
  };
}

// Calls per frame over 5 s of the battle, for the game (and the build before, when given).
export async function countCalls(scale = 3) {
  const { pages, stop } = await benchPages();
  for (const page of pages.filter((p) => p.open === openGame)) {
    const { browser, close } = await startBrowser();
    try {
      const p = await phonePage(browser, { ...viewport, scale });
      await p.page.evaluateOnNewDocument(countGlCalls);
      await page.open(p, page.url);
      await new Promise((r) => setTimeout(r, 2000));
      const before = await p.page.evaluate(() => ({ ...window.__glCalls }));
      const fps = await countFrames(p.page, 5000, 0);
      const after = await p.page.evaluate(() => ({ ...window.__glCalls }));
      const frames = fps * 5;
      const per = Object.entries(after).map(([k, n]) => [k, (n - (before[k] || 0)) / frames])
        .filter(([, n]) => n >= 0.5).sort((a, b) => b[1] - a[1]);
      console.log(`${page.name} at ${scale}x, per frame (${fps.toFixed(1)} fps):`);
      for (const [k, n] of per) console.log(`  ${k.padEnd(24)} ${n.toFixed(1).padStart(10)}`);
    } finally {
      await close();
    }
  }
  stop();
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  if (process.argv[2] === 'calls') await countCalls(Number(process.argv[3] || 3));
  else await measureFps(Number(process.argv[2] || 3));
}
