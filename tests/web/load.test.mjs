// How the page loads on a phone: a web app that installs, starts from its own cache on later
// visits and with the server gone, takes a new build at the next visit, and fetches what the
// first frame does not need (the other screens' characters, the sounds, the music, the common
// Chinese characters, the whole font) once.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readdirSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { findShown, phonePageIn, startBrowser, startServer, tap, waitShown, webDir } from './harness.mjs';

let browser, closeBrowser;
before(async () => { ({ browser, close: closeBrowser } = await startBrowser()); });
after(async () => { await closeBrowser?.(); });

// A visit: a page of `context` at `url`, until the home screen is up.
async function visit(context, url) {
  const p = await phonePageIn(context);
  await p.page.goto(url, { waitUntil: 'load' });
  p.home = await waitShown(p.page, 'btn_game', 60000);
  return p;
}

// Until the worker controls the page and the late files are in (the music has started).
async function settled(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 30000 });
  await page.waitForFunction(() => window.tuoluoLoader.lateDone, { timeout: 60000 });
}

const isProgram = (r) => /\.(wasm|data)$/.test(r.path) || /^index\.[0-9a-f]{10}\.js$/.test(r.path);

describe('a web app', () => {
  test('installable: a manifest with name, icons, portrait and full screen', async () => {
    const server = await startServer();
    // A browser of its own: a phone installs from its normal profile, not a private one.
    const own = await startBrowser();
    const context = own.browser.defaultBrowserContext();
    try {
      const { page } = await visit(context, server.url);
      await settled(page);
      const manifest = await page.evaluate(async () => {
        const href = document.querySelector('link[rel=manifest]').href;
        return (await fetch(href)).json();
      });
      assert.equal(manifest.display, 'fullscreen');
      assert.equal(manifest.orientation, 'portrait');
      assert.match(manifest.name, /陀螺大作战/);
      assert.match(manifest.theme_color, /^#[0-9A-Fa-f]{6}$/);
      const sizes = manifest.icons.map((i) => i.sizes);
      assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), sizes.join());
      for (const icon of manifest.icons) {
        const ok = await page.evaluate(async (src) => {
          const img = new Image();
          img.src = src;
          await img.decode();
          return img.naturalWidth + 'x' + img.naturalHeight;
        }, icon.src);
        assert.equal(ok, icon.sizes, icon.src);
      }
      const cdp = await page.createCDPSession();
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
    } finally {
      await own.close();
      await server.stop();
    }
  });

  test('a second visit starts from the phone: no program bytes on the wire, nothing twice', async () => {
    const server = await startServer({ log: true });
    const context = await browser.createBrowserContext();
    try {
      const first = await visit(context, server.url);
      // The page's HTML asks for the program, its runtime and its data (they do not wait for
      // its scripts), and the loader takes those very responses: no second request.
      const programAsked = await first.page.evaluate(() => performance.getEntriesByType('resource')
        .filter((e) => /\/index\.[0-9a-f]{10}\.(wasm|data|js)$/.test(e.name))
        .map((e) => e.name.split('.').pop() + ' ' + e.initiatorType + (e.transferSize ? '' : ' cached')).sort());
      assert.deepEqual(programAsked, ['data link', 'js link', 'js script cached', 'wasm link']);
      await settled(first.page);
      first.clipsIn = first.page.evaluate(() => [...window.tuoluoLoader.clipsIn].sort());
      await first.clipsIn;
      await first.page.close();
      const firstRequests = server.requests();
      const counts = {};
      for (const r of firstRequests) if (r.bytes) counts[r.path] = (counts[r.path] || 0) + 1;
      // The page itself is asked again by the worker as it installs (a kilobyte).
      const twice = Object.entries(counts).filter(([p, n]) => n > 1 && p !== 'index.html');
      assert.deepEqual(twice, [], 'each file goes out once');
      assert.ok(firstRequests.some((r) => /\.ogg$/.test(r.path) && r.bytes), 'the music came');
      const clips = await first.clipsIn;
      assert.deepEqual(clips, ['Audio/battle', 'Audio/music_battle', 'Audio/music_home', 'UI/Button'],
                       'the game took the sounds and both streams');

      const second = await visit(context, server.url);
      await settled(second.page);
      const again = server.requests().slice(firstRequests.length);
      assert.deepEqual(again.filter((r) => r.bytes && !/^(sw\.js|index\.html|manifest\.webmanifest)$/.test(r.path)), [],
                       'only the page and its worker are asked again');
      assert.deepEqual(again.filter(isProgram), []);
      await second.page.close();
    } finally {
      await context.close();
      await server.stop();
    }
  });

  test('starts offline, from the worker, once the server is gone', async () => {
    const server = await startServer();
    const context = await browser.createBrowserContext();
    try {
      const first = await visit(context, server.url);
      await settled(first.page);
      await first.page.close();
      await server.stop();
      const offline = await visit(context, server.url + '?lang=en');
      assert.ok(offline.home.w > 0, 'the home screen is up');
      const errors = offline.lines.filter((l) => l.startsWith('pageerror'));
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('a new build takes over at the next visit, and the old one is dropped', async () => {
    const dir = mkdtempSync(path.join(tmpdir(), 'tuoluo-web-'));
    cpSync(webDir, dir, { recursive: true });
    const server = await startServer({ dir });
    const context = await browser.createBrowserContext();
    const stylesheet = (page) => page.$eval('link[rel=stylesheet]', (l) => new URL(l.href).pathname.slice(1));
    try {
      const first = await visit(context, server.url);
      await settled(first.page);
      const oldCss = await stylesheet(first.page);
      await first.page.close();

      // The next build: another stylesheet, so other names in the page and the worker.
      const newCss = oldCss.replace(/\.[0-9a-f]{10}\./, '.0123456789.');
      renameSync(path.join(dir, oldCss), path.join(dir, newCss));
      const unpacked = (name) => ['.gz', '.br'].forEach((x) => rmSync(path.join(dir, name + x), { force: true }));
      unpacked(oldCss);
      for (const name of ['index.html', 'sw.js']) {
        let text = readFileSync(path.join(dir, name), 'utf8').replaceAll(oldCss, newCss);
        if (name === 'sw.js') text = text.replace(/"version": "([0-9a-f]+)"/, '"version": "$1-next"');
        writeFileSync(path.join(dir, name), text);
        unpacked(name);
      }

      // This visit still plays the build it has; the new one installs beside it.
      const second = await visit(context, server.url);
      assert.equal(await stylesheet(second.page), oldCss);
      await second.page.waitForFunction(async () => {
        const reg = await navigator.serviceWorker.getRegistration();
        return reg && reg.waiting;
      }, { timeout: 30000, polling: 200 });
      await second.page.close();

      const third = await visit(context, server.url);
      assert.equal(await stylesheet(third.page), newCss);
      const caches = await third.page.evaluate(() => caches.keys());
      assert.equal(caches.length, 1, caches.join());
      assert.match(caches[0], /-next$/);
    } finally {
      await context.close();
      await server.stop();
      rmSync(dir, { recursive: true, force: true });
    }
  });
});

describe('a server that calls the program something else', () => {
  test('the game starts from the downloaded bytes when the program is not served as wasm', async () => {
    const server = await startServer();
    const context = await browser.createBrowserContext();
    try {
      const p = await phonePageIn(context);
      const wasmName = readdirSync(webDir).find((n) => /^index\.[0-9a-f]{10}\.wasm$/.test(n));
      const wasm = readFileSync(path.join(webDir, wasmName));
      let served = 0;
      await p.page.setRequestInterception(true);
      p.page.on('request', (req) => {
        if (!req.url().endsWith('/' + wasmName)) return req.continue();
        ++served;
        req.respond({ status: 200, contentType: 'application/octet-stream', body: wasm });
      });
      await p.page.goto(server.url, { waitUntil: 'load' });
      await waitShown(p.page, 'btn_game', 60000);
      assert.equal(served, 1, 'the program is asked for once');
      assert.ok(p.lines.some((l) => /compiled from its downloaded bytes/.test(l)), 'the other way was taken');
      assert.deepEqual(p.lines.filter((l) => /^pageerror|did not load/.test(l)), []);
    } finally {
      await context.close();
      await server.stop();
    }
  });
});

describe("the first frame's characters", () => {
  // A page whose file of the other screens' characters is held back until `release()`.
  async function homeWithoutTheRest(server, query) {
    const context = await browser.createBrowserContext();
    const p = await phonePageIn(context);
    await p.page.setBypassServiceWorker(true);  // the worker's own fetches are out of reach
    await p.page.setRequestInterception(true);
    let release, asked;
    const held = new Promise((r) => { release = r; });
    const wasAsked = new Promise((r) => { asked = r; });
    p.page.on('request', (req) => {
      if (!/\/font-ui\.[0-9a-f]{10}\.ttf$/.test(req.url())) return req.continue();
      asked();
      held.then(() => req.continue());
    });
    await p.page.goto(server.url + query, { waitUntil: 'load' });
    await waitShown(p.page, 'btn_game', 60000);
    await wasAsked;
    return { ...p, context, release };
  }
  const missing = async (page, uiPath) => (await waitShown(page, uiPath)).missing;

  test('the home screen is whole in either language before the rest of the characters land', async () => {
    const server = await startServer();
    try {
      for (const lang of ['zh', 'en']) {
        const p = await homeWithoutTheRest(server, '?lang=' + lang);
        for (const uiPath of ['btn_game', 'txt_name', 'txt_dengji', 'txt_gold'])
          assert.equal(await missing(p.page, uiPath), 0, `${lang}: ${uiPath}`);
        assert.equal(await p.page.evaluate(() => window.tuoluoLoader.uiFontIn), false, 'still held');
        p.release();
        await p.context.close();
      }
    } finally {
      await server.stop();
    }
  });

  test('a name typed before the rest of the characters land is drawn whole once they do', async () => {
    const server = await startServer({ log: true });
    try {
      const p = await homeWithoutTheRest(server, '?lang=zh');
      const pencil = await waitShown(p.page, 'btn_name');
      await tap(p.cdp, pencil.cx, pencil.cy);
      const field = await waitShown(p.page, 'name_panel/txt_name');
      await tap(p.cdp, field.cx, field.cy);
      await p.page.waitForFunction(() => document.activeElement?.id === 'keyboard', { timeout: 10000 });
      const name = '胜利';  // the victory window's characters: not the home screen's
      await p.page.keyboard.type(name);
      let typed;
      for (let i = 0; i < 50 && !(typed && typed.text === name); ++i) {
        typed = await findShown(p.page, 'name_panel/txt_name');
        await new Promise((r) => setTimeout(r, 100));
      }
      assert.deepEqual({ text: typed.text, missing: typed.missing }, { text: name, missing: 2 }, 'blank before');
      p.release();
      await p.page.waitForFunction(() => window.tuoluoLoader.uiFontIn, { timeout: 30000 });
      for (let i = 0; i < 50 && typed.missing; ++i) {
        await new Promise((r) => setTimeout(r, 100));
        typed = await findShown(p.page, 'name_panel/txt_name');
      }
      assert.deepEqual({ text: typed.text, missing: typed.missing }, { text: name, missing: 0 }, 'whole after');
      await p.page.waitForFunction(() => window.tuoluoLoader.commonFontIn, { timeout: 30000 });
      await new Promise((r) => setTimeout(r, 500));
      const full = server.requests().filter((r) => /^font-full\./.test(r.path));
      assert.deepEqual(full, [], 'the whole font is not asked for what the parts have');
      await p.context.close();
    } finally {
      await server.stop();
    }
  });
});

describe('names in Chinese', () => {
  // Text as the home screen and the head bar show it, with the count of blanks in it.
  const nameShown = async (page) => {
    const home = await findShown(page, 'txt_name');
    return home && { text: home.text, missing: home.missing };
  };

  test('a name in common characters and a mixed one show whole after a reload', async () => {
    const server = await startServer({ log: true });
    try {
      for (const name of ['张伟', 'Ann李']) {
        const context = await browser.createBrowserContext();
        const url = server.url + '?prefs-set=' + encodeURIComponent('Player_Name:text=' + name);
        const first = await visit(context, url);
        await settled(first.page);
        await first.page.evaluate(() => window.tuoluoSync());
        await new Promise((r) => setTimeout(r, 1000));  // into IndexedDB
        await first.page.close();
        const again = await visit(context, server.url);
        await again.page.waitForFunction(() => window.tuoluoLoader.commonFontIn, { timeout: 30000 });
        let shown;
        for (let i = 0; i < 50; ++i) {
          shown = await nameShown(again.page);
          if (shown && shown.missing === 0) break;
          await new Promise((r) => setTimeout(r, 100));
        }
        assert.deepEqual(shown, { text: name, missing: 0 }, name);
        await context.close();
      }
      const full = server.requests().filter((r) => /^font-full\./.test(r.path));
      assert.deepEqual(full, [], 'the common characters cover them: the whole font is never fetched');
    } finally {
      await server.stop();
    }
  });

  test('a rare character fetches the whole font once, and a reload keeps it', async () => {
    const server = await startServer({ log: true });
    const context = await browser.createBrowserContext();
    const name = '龘龘';  // outside the common set
    try {
      const url = server.url + '?prefs-set=' + encodeURIComponent('Player_Name:text=' + name);
      for (let visitNo = 0; visitNo < 2; ++visitNo) {
        const p = await visit(context, visitNo ? server.url : url);
        await p.page.waitForFunction(() => window.tuoluoLoader.fullFontIn, { timeout: 90000 });
        if (!visitNo) {
          await p.page.evaluate(() => window.tuoluoSync());
          await new Promise((r) => setTimeout(r, 1000));
        }
        let shown;
        for (let i = 0; i < 50; ++i) {
          shown = await nameShown(p.page);
          if (shown && shown.missing === 0) break;
          await new Promise((r) => setTimeout(r, 100));
        }
        assert.deepEqual(shown, { text: name, missing: 0 }, `visit ${visitNo + 1}`);
        await p.page.close();
      }
      const full = server.requests().filter((r) => /^font-full\./.test(r.path) && r.bytes);
      assert.equal(full.length, 1, 'the whole font goes out once');
    } finally {
      await context.close();
      await server.stop();
    }
  });
});
