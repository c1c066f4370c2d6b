// The game in a real browser: the page loads, plays by touch, and keeps its saves.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  drag, findShown, findTagged, phonePage, pngStats, repo, startBrowser, startServer, tap, waitShown,
} from './harness.mjs';

const shots = process.env.TUOLUO_WEB_SHOTS || path.join(repo, 'build/web-test');
mkdirSync(shots, { recursive: true });
let server, browser, closeBrowser;

before(async () => {
  server = await startServer();
  ({ browser, close: closeBrowser } = await startBrowser());
});
after(async () => {
  await closeBrowser?.();
  server?.stop();
});

async function openHome(size) {
  const p = await phonePage(browser, size);
  await p.page.goto(server.url, { waitUntil: 'load' });
  p.home = await waitShown(p.page, 'btn_game', 60000);
  // A few frames so that the home screen is fully drawn.
  await new Promise((r) => setTimeout(r, 700));
  return p;
}

describe('the page', () => {
  test('without WebGL 2 says so instead of starting', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
      };
    });
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForSelector('#problem:not([hidden])', { timeout: 10000 });
    const text = await page.$eval('#problem-text', (e) => e.textContent);
    assert.match(text, /WebGL 2/);
    assert.equal(await page.$eval('#loading', (e) => e.hidden), true);
    await context.close();
  });
});

describe('home screen', () => {
  test('draws, with the start button low and centred in the portrait layout', async () => {
    const { page, context, home, lines } = await openHome();
    const png = await page.screenshot({ path: path.join(shots, 'home-1080x2340.png') });
    const vw = 360, vh = 780, k = 3;
    assert.ok(Math.abs(home.cx - vw / 2) < vw * 0.05, `start button centred (${home.cx})`);
    assert.ok(home.cy > vh * 0.6 && home.y + home.h <= vh, `start button low (${home.cy})`);
    const stats = await pngStats(browser, png, [[home.cx * k, (home.y + home.h * 0.3) * k]]);
    assert.ok(stats.colours > 40, `a drawn frame, not a blank one (${stats.colours} colours)`);
    const [r, g, b] = stats.at[0];
    assert.ok(r > 200 && g > 150 && b < 140, `the start button's yellow under it (${r},${g},${b})`);
    assert.deepEqual(lines.filter((l) => l.startsWith('pageerror')), []);
    await context.close();
  });
});

describe('touch', () => {
  test('a tap on start reaches the battle HUD and a drag steers the top', async () => {
    const { page, context, cdp, home } = await openHome();
    await tap(cdp, home.cx, home.cy);
    const hud = await waitShown(page, 'txt_duishou', 40000);
    assert.ok(hud.y < 780 * 0.3, 'the HUD strip is at the top');
    await new Promise((r) => setTimeout(r, 1500));  // the camera's flight into battle
    const before = await findTagged(page, 'Player');
    await drag(cdp, { x: 180, y: 500 }, { x: 240, y: 440 }, 8, 30);
    const after = await findTagged(page, 'Player');
    await page.screenshot({ path: path.join(shots, 'battle-1080x2340.png') });
    assert.ok(before && after, 'the player top is there');
    const moved = Math.hypot(after.x - before.x, after.z - before.z);
    assert.ok(moved > 0.05, `the drag moved the top (${moved.toFixed(3)} units)`);
    await context.close();
  });

  test('a whole match by touch: steer into the wall, lose, and go home', async () => {
    const { page, context, cdp, home } = await openHome();
    await tap(cdp, home.cx, home.cy);
    await waitShown(page, 'txt_duishou', 40000);
    await new Promise((r) => setTimeout(r, 1500));
    // Hold a drag towards the top of the screen until a result window shows.
    let x = 180, y = 600;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    let result = null;
    for (let i = 0; i < 300 && !result; ++i) {
      y = Math.max(80, y - 4);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
      await new Promise((r) => setTimeout(r, 60));
      result = (await findShown(page, 'btn_exit')) || (await findShown(page, 'btn_jixu'));
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    assert.ok(result, 'the match ended with a result window');
    await new Promise((r) => setTimeout(r, 800));
    const leave = (await findShown(page, 'btn_exit')) || (await findShown(page, 'btn_jixu'));
    await tap(cdp, leave.cx, leave.cy);
    const until = Date.now() + 20000;
    while ((await findShown(page, 'txt_duishou')) && Date.now() < until) await new Promise((r) => setTimeout(r, 100));
    assert.equal(await findShown(page, 'txt_duishou'), null, 'the battle HUD is gone');
    await waitShown(page, 'btn_game', 20000);
    await context.close();
  });

  test('the rename panel opens the keyboard, and the name survives a reload', async () => {
    const { page, context, cdp, lines } = await openHome();
    const pencil = await waitShown(page, 'btn_name');
    await tap(cdp, pencil.cx, pencil.cy);
    const field = await waitShown(page, 'name_panel/txt_name');
    await tap(cdp, field.cx, field.cy);
    await page.waitForFunction(() => document.activeElement?.id === 'keyboard', { timeout: 10000 });
    await page.keyboard.type('Tuo7');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('8');
    const sure = await waitShown(page, 'name_panel/btn_sure');
    await tap(cdp, sure.cx, sure.cy);
    await page.waitForFunction(() => document.activeElement?.id !== 'keyboard', { timeout: 10000 });
    // The click lands at the release, a frame after the touch ends.
    const closeBy = Date.now() + 5000;
    while (await findShown(page, 'name_panel') && Date.now() < closeBy) await new Promise((r) => setTimeout(r, 50));
    assert.equal(await findShown(page, 'name_panel'), null, 'the panel closed');
    assert.equal((await waitShown(page, 'txt_name')).text, 'Tuo8');
    await new Promise((r) => setTimeout(r, 1200));  // writes reach IndexedDB within half a second
    await page.reload({ waitUntil: 'load' });
    await waitShown(page, 'btn_game', 60000);
    assert.equal((await waitShown(page, 'txt_name')).text, 'Tuo8', 'the name came back after a reload');
    assert.deepEqual(lines.filter((l) => l.startsWith('pageerror')), []);

    const dump = await context.newPage();
    const out = [];
    dump.on('console', (m) => out.push(m.text()));
    await dump.goto(server.url + '?prefs-dump=1', { waitUntil: 'load' });
    await dump.waitForFunction(() => true);
    const until = Date.now() + 30000;
    const whole = () => out.findIndex((l) => l.startsWith('{')) >= 0 && out.some((l) => l.trimEnd().endsWith('}'));
    while (!whole() && Date.now() < until) await new Promise((r) => setTimeout(r, 100));
    const json = JSON.parse(out.slice(out.findIndex((l) => l.startsWith('{'))).join('\n'));
    assert.equal(json.Player_Name, 'Tuo8', '?prefs-dump=1 prints the saved settings');
    await context.close();
  });
});

describe('a hidden page', () => {
  test('stops game time while hidden and goes on when shown', async () => {
    const { page, context } = await openHome();
    const clock = () => page.evaluate(() => JSON.parse(Module.ccall('tuoluo_game_clock', 'string', [], [])));
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await new Promise((r) => setTimeout(r, 300));
    const a = await clock();
    await new Promise((r) => setTimeout(r, 1000));
    const b = await clock();
    assert.ok(a.suspended && b.suspended, 'suspended while hidden');
    assert.equal(b.time, a.time, 'no game time passes while hidden');
    await setHidden(false);
    await new Promise((r) => setTimeout(r, 1000));
    const c = await clock();
    assert.ok(!c.suspended && c.time > b.time, 'time goes on when shown again');
    await context.close();
  });
});

describe('screen shapes', () => {
  test('a tablet (1536x2048) shows the whole home screen', async () => {
    const { page, context, home } = await openHome({ width: 768, height: 1024, scale: 2 });  // 1536x2048
    const png = await page.screenshot({ path: path.join(shots, 'home-1536x2048.png') });
    assert.ok(home.y + home.h <= 1024 && home.y > 0, 'the start button is on the screen');
    const stats = await pngStats(browser, png);
    assert.ok(stats.colours > 40);
    await tap((await page.createCDPSession()), home.cx, home.cy);
    await waitShown(page, 'txt_duishou', 40000);
    await new Promise((r) => setTimeout(r, 2000));
    await page.screenshot({ path: path.join(shots, 'battle-1536x2048.png') });
    await context.close();
  });
});

// The bot in the page against the bot on the desktop: the same seed must give the same
// matches, so that a replay or a bug report travels between the platforms.
describe('saves', () => {
  // A victory whose window was closed with the page leaves its claim in the store; the next
  // start pays it from IndexedDB, and the start after it finds nothing left to pay.
  test('a victory left on its window is paid at the next start, once', async () => {
    const { page, context } = await phonePage(browser);
    const claim = ['Victory_uncollected_gold:int=321', 'Victory_uncollected_kills:int=2']
      .map((s) => 'prefs-set=' + encodeURIComponent(s)).join('&');
    await page.goto(server.url + '?' + claim, { waitUntil: 'load' });
    await waitShown(page, 'btn_game', 60000);
    assert.equal((await waitShown(page, 'txt_gold')).text, '321', 'paid at the start');
    assert.match((await waitShown(page, 'txt_dengji')).text, /\D2$/, 'and the level it won');
    await new Promise((r) => setTimeout(r, 1200));  // writes reach IndexedDB within half a second
    for (let start = 0; start < 2; ++start) {
      await page.goto(server.url, { waitUntil: 'load' });
      await waitShown(page, 'btn_game', 60000);
      assert.equal((await waitShown(page, 'txt_gold')).text, '321', 'not paid again');
      assert.match((await waitShown(page, 'txt_dengji')).text, /\D2$/, 'and the level it won');
      await new Promise((r) => setTimeout(r, 1200));
    }
    await context.close();
  });
});

describe('autoplay', () => {
  test('?autoplay=3&seed=1 prints the match lines and summary of the desktop bot', async () => {
    const p = await phonePage(browser);
    await p.page.goto(server.url + '?autoplay=3&seed=1', { waitUntil: 'load' });
    const until = Date.now() + 120000;
    while (!p.lines.some((l) => l.startsWith('{"')) && Date.now() < until) await new Promise((r) => setTimeout(r, 200));
    await p.context.close();
    const web = p.lines.filter((l) => /^match \d+/.test(l) || l.startsWith('{"'));
    assert.ok(web.some((l) => l.startsWith('{"')), 'the summary arrived: ' + p.lines.slice(-5).join(' | '));
    writeFileSync(path.join(shots, 'autoplay-web.txt'), web.join('\n') + '\n');

    // Without the desktop's lines there is nothing to compare: a failure, not a quiet pass.
    const desktop = process.env.TUOLUO_DESKTOP_BIN;
    assert.ok(desktop, 'TUOLUO_DESKTOP_BIN must name a desktop build to compare with (scripts/web/test.sh DESKTOP_BINARY)');
    const data = mkdtempSync(path.join(tmpdir(), 'tuoluo-desktop-'));
    try {
      const out = execFileSync(desktop, ['--headless', '--autoplay', '3', '--seed', '1', '--data-dir', data],
        { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
      const native = out.split('\n').filter((l) => /^match \d+/.test(l) || l.startsWith('{"'));
      writeFileSync(path.join(shots, 'autoplay-desktop.txt'), native.join('\n') + '\n');
      const strip = (l) => l.replace(/"wall_seconds":[\d.e+-]+/, '').replace(/,?"sim_speed":[\d.e+-]+/, '');
      const webMatches = web.filter((l) => l.startsWith('match'));
      const nativeMatches = native.filter((l) => l.startsWith('match'));
      // Same seed, same matches, frame for frame: wasm and the desktop compute alike.
      assert.deepEqual(webMatches, nativeMatches);
      assert.equal(strip(web.at(-1)), strip(native.at(-1)));
    } finally {
      rmSync(data, { recursive: true, force: true });
    }
  });
});

describe('language', () => {
  test("the browser's languages pick English, and ?lang=zh keeps the Chinese", async () => {
    for (const [query, languages, want] of [['', ['en-GB', 'en'], 'Play'],
                                            ['?lang=zh', ['en-GB', 'en'], '开始游戏']]) {
      const { page, context } = await phonePage(browser);
      await page.evaluateOnNewDocument((l) => {
        Object.defineProperty(navigator, 'languages', { get: () => l });
        Object.defineProperty(navigator, 'language', { get: () => l[0] });
      }, languages);
      await page.goto(server.url + query, { waitUntil: 'load' });
      const start = await waitShown(page, 'btn_game', 60000);
      assert.equal(start.text, want, `${languages} ${query}`);
      await context.close();
    }
  });
});
