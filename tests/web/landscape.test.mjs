// A phone turned on its side: the game fills the screen with its landscape arrangement at the
// size the upright one has, and a drag from anywhere on the glass steers.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  drag, findShown, findTagged, phonePage, repo, startBrowser, startServer, tap, waitShown,
} from './harness.mjs';

const shots = process.env.TUOLUO_WEB_SHOTS || path.join(repo, 'build/web-test');
mkdirSync(shots, { recursive: true });
const turned = { width: 844, height: 390, scale: 3 };
let server, browser, closeBrowser;

before(async () => {
  server = await startServer();
  ({ browser, close: closeBrowser } = await startBrowser());
});
after(async () => {
  await closeBrowser?.();
  server?.stop();
});

describe('a phone turned on its side', () => {
  test('fills the screen, taps start and steers by a drag from near the left edge', async () => {
    const { page, context, cdp, lines } = await phonePage(browser, turned);
    await page.goto(server.url, { waitUntil: 'load' });
    const home = await waitShown(page, 'btn_game', 60000);
    await new Promise((r) => setTimeout(r, 700));
    await page.screenshot({ path: path.join(shots, 'home-844x390.png') });
    const canvas = await page.$eval('#canvas', (c) => {
      const b = c.getBoundingClientRect();
      return { x: b.left, w: b.width, h: b.height };
    });
    assert.ok(canvas.x <= 0.5 && canvas.w >= turned.width - 0.5, `no side bars (${JSON.stringify(canvas)})`);
    // Upright on this phone the start button is 632 x 200 design units at 390 / 1080 of a
    // CSS pixel each; turned it keeps that size.
    assert.ok(home.h >= 44 && home.w >= 150, `a start button a thumb can hit (${home.w} x ${home.h})`);
    const name = await waitShown(page, 'main/txt_name');
    assert.ok(name.h >= 40, `the name bar at a readable size (${name.h})`);
    assert.ok(home.cy > turned.height * 0.6 && home.y + home.h <= turned.height, `start low (${home.cy})`);

    await tap(cdp, home.cx, home.cy);
    const hud = await waitShown(page, 'txt_duishou', 40000);
    assert.ok(hud.y < turned.height * 0.3, 'the HUD strip is at the top');
    await new Promise((r) => setTimeout(r, 1500));  // the camera's flight into battle
    await page.screenshot({ path: path.join(shots, 'battle-844x390.png') });
    const start = await findTagged(page, 'Player');
    // Where the side bar was: the left eighth of the screen.
    await drag(cdp, { x: 20, y: 250 }, { x: 90, y: 180 }, 10, 30);
    const end = await findTagged(page, 'Player');
    assert.ok(start && end, 'the player top is there');
    const moved = Math.hypot(end.x - start.x, end.z - start.z);
    assert.ok(moved > 0.05, `the drag from the left edge moved the top (${moved.toFixed(3)} units)`);
    assert.deepEqual(lines.filter((l) => l.startsWith('pageerror')), []);
    await context.close();
  });

  test('shows the shop and the settings in their landscape arrangement', async () => {
    const { page, context, cdp } = await phonePage(browser, turned);
    await page.goto(server.url, { waitUntil: 'load' });
    await waitShown(page, 'btn_game', 60000);
    const shop = await waitShown(page, 'main/btn_select');
    await tap(cdp, shop.cx, shop.cy);
    // The first top is the player's own: its button says use, not buy.
    const use = await waitShown(page, 'btn_use', 20000);
    const list = await waitShown(page, 'list_shop');
    await new Promise((r) => setTimeout(r, 700));
    await page.screenshot({ path: path.join(shots, 'shop-844x390.png') });
    // The shop's picture and its buttons side by side, the strip of tops below both.
    assert.ok(use.x > turned.width / 2 - 20, `the use button in the right half (${use.x})`);
    assert.ok(use.y + use.h <= list.y + 1, 'the use button above the strip');
    assert.ok(use.h >= 44, `the use button a finger can hit (${use.h})`);
    const back = await waitShown(page, 'btn_back');
    await tap(cdp, back.cx, back.cy);
    const until = Date.now() + 20000;
    while ((await findShown(page, 'list_shop')) && Date.now() < until) await new Promise((r) => setTimeout(r, 100));
    assert.equal(await findShown(page, 'list_shop'), null, 'the shop closed');
    const set = await waitShown(page, 'main/btn_set', 20000);
    await tap(cdp, set.cx, set.cy);
    const close = await waitShown(page, 'btn_back', 20000);
    await new Promise((r) => setTimeout(r, 500));
    await page.screenshot({ path: path.join(shots, 'settings-844x390.png') });
    assert.ok(close.y >= 0 && close.y + close.h <= turned.height, `settings fit the height (${close.y})`);
    assert.ok(close.h >= 40, `the close button a finger can hit (${close.h})`);
    await context.close();
  });
});
