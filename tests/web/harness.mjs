// Shared by the browser tests and the page benchmark: serves build/web on a free loopback
// port, starts Debian's chromium with WebGL 2 on SwiftShader, and reads the game's state.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '../..');
export const webDir = process.env.TUOLUO_WEB_DIR || path.join(repo, 'build/web');

// Serves `dir` (build/web) on a free loopback port. With `log`, requests() lists what went
// out: { t (seconds), path, bytes } per response, as the server sent it.
export async function startServer({ dir = webDir, log = false } = {}) {
  const logFile = log ? path.join(mkdtempSync(path.join(tmpdir(), 'tuoluo-serve-')), 'requests.jsonl') : null;
  const proc = spawn('/usr/bin/python3',
    [path.join(repo, 'scripts/web/serve.py'), '--port', '0', '--dir', dir, '--quiet',
     ...(logFile ? ['--log', logFile] : [])],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => proc.on('exit', resolve));
  const url = await new Promise((resolve, reject) => {
    let text = '';
    proc.stdout.on('data', (d) => {
      text += d;
      const m = text.match(/http:\/\/[\d.]+:(\d+)\//);
      if (m) resolve(`http://127.0.0.1:${m[1]}/`);
    });
    proc.on('exit', (code) => reject(new Error('server exited ' + code)));
  });
  const requests = () => {
    if (!logFile || !existsSync(logFile)) return [];
    return readFileSync(logFile, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
  };
  // Resolves once the server is gone (its port refuses connections).
  const stop = () => { proc.kill(); return exited; };
  return { url, stop, requests };
}

export function chromiumPath() {
  return process.env.CHROMIUM || '/usr/bin/chromium';
}

export async function startBrowser() {
  const profile = mkdtempSync(path.join(tmpdir(), 'tuoluo-chromium-'));
  const args = [
    '--headless=new', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--disable-features=Translate,MediaRouter',
    '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), args, userDataDir: profile, protocolTimeout: 180000,
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// A phone-shaped page in its own browser context (its own IndexedDB), touch on.
export async function phonePage(browser, size = {}) {
  return phonePageIn(await browser.createBrowserContext(), size);
}

// The same in a given context: a later visit of the same phone (its caches, its worker).
export async function phonePageIn(context, { width = 360, height = 780, scale = 3 } = {}) {
  const page = await context.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: true, isMobile: true });
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  return { context, page, cdp, lines };
}

// A shown UI object's rectangle in CSS pixels of the page, with its text (and a text input's
// word still being composed); null when hidden.
export async function findShown(page, uiPath) {
  return page.evaluate((p) => {
    if (!window.Module || !Module.ccall || !window.tuoluoTimings.started) return null;
    const r = JSON.parse(Module.ccall('tuoluo_find_shown', 'string', ['string'], [p]));
    if (!r.shown) return null;
    const c = document.getElementById('canvas');
    const box = c.getBoundingClientRect();
    const k = box.width / c.width;
    return { x: box.left + r.x * k, y: box.top + r.y * k, w: r.w * k, h: r.h * k, text: r.text,
             composing: r.composing, missing: r.missing,
             cx: box.left + (r.x + r.w / 2) * k, cy: box.top + (r.y + r.h / 2) * k };
  }, uiPath);
}

// The world position of the first object with a tag ("Player"), or null.
export async function findTagged(page, tag) {
  return page.evaluate((t) => {
    if (!window.Module || !Module.ccall || !window.tuoluoTimings.started) return null;
    const r = JSON.parse(Module.ccall('tuoluo_find_tagged', 'string', ['string'], [t]));
    return r.found ? r : null;
  }, tag);
}

export async function waitShown(page, uiPath, timeout = 30000) {
  const until = Date.now() + timeout;
  for (;;) {
    const r = await findShown(page, uiPath);
    if (r) return r;
    if (Date.now() > until) throw new Error(`"${uiPath}" not shown after ${timeout} ms`);
    await new Promise((res) => setTimeout(res, 100));
  }
}

export async function tap(cdp, x, y) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await new Promise((r) => setTimeout(r, 80));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

export async function drag(cdp, from, to, steps = 12, stepMs = 30) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [from] });
  for (let i = 1; i <= steps; ++i) {
    const x = from.x + (to.x - from.x) * i / steps, y = from.y + (to.y - from.y) * i / steps;
    await new Promise((r) => setTimeout(r, stepMs));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
  }
  await new Promise((r) => setTimeout(r, 400));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Colour statistics of a PNG, decoded by the browser itself.
export async function pngStats(browser, png, probes = []) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (b64, probes) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const colours = new Set();
      for (let i = 0; i < d.length; i += 4 * 97) colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | d[i + 2] >> 3);
      const at = probes.map(([x, y]) => {
        const i = (Math.round(y) * c.width + Math.round(x)) * 4;
        return [d[i], d[i + 1], d[i + 2]];
      });
      return { width: c.width, height: c.height, colours: colours.size, at };
    }, Buffer.from(png).toString('base64'), probes);
  } finally {
    await page.close();
  }
}
