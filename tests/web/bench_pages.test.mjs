// The frame-rate bench's pages load and draw: the battle of 20 enemies and the two peer pages
// of the same arena (bench/web, built by bench/web/build.sh). Frame rates are the bench's job.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { findTagged, phonePage, pngStats, repo, startBrowser } from './harness.mjs';
import { benchPages, peerDir, viewport } from '../../bench/web_fps.mjs';

const shots = process.env.TUOLUO_WEB_SHOTS || path.join(repo, 'build/web-test');
mkdirSync(shots, { recursive: true });
let pages, stop, browser, closeBrowser;

before(async () => {
  assert.ok(existsSync(path.join(peerDir, 'three/index.html')),
    `no peer pages in ${peerDir}: run bench/web/build.sh`);
  ({ pages, stop } = await benchPages());
  ({ browser, close: closeBrowser } = await startBrowser());
});
after(async () => {
  await closeBrowser?.();
  stop?.();
});

// Frames the page's loop got through, to tell a drawing page from a stuck one.
const framesIn = (page, ms) => page.evaluate((ms) => new Promise((r) => {
  let n = 0; const t0 = performance.now();
  const f = () => { ++n; if (performance.now() - t0 < ms) requestAnimationFrame(f); else r(n); };
  requestAnimationFrame(f);
}), ms);

describe('frame-rate bench pages', () => {
  for (const name of ['game', 'three.js + Rapier', 'Babylon + Havok']) {
    test(`${name}: the arena is drawn at DPR 3 and the page keeps drawing`, async () => {
      const bench = pages.find((p) => p.name === name);
      assert.ok(bench, `the bench has a page "${name}"`);
      const p = await phonePage(browser, { ...viewport, scale: 3 });
      try {
        await bench.open(p, bench.url);
        assert.ok(await framesIn(p.page, 1500) >= 2, 'the page keeps drawing');
        if (name === 'game') assert.ok(await findTagged(p.page, 'Player'), 'a player top in the arena');
        const file = path.join(shots, `bench-${name.split(' ')[0].replace(/\W/g, '').toLowerCase()}.png`);
        const png = await p.page.screenshot({ path: file });
        const { width, height, colours, at } = await pngStats(browser, png, [[viewport.width * 1.5, viewport.height * 1.5]]);
        assert.equal(width, viewport.width * 3);
        assert.equal(height, viewport.height * 3);
        // Sky, floor, walls and bodies in several colours, lit and shaded.
        assert.ok(colours > 40, `${colours} colours`);
        const [r, g, b] = at[0];
        assert.ok(!(r < 8 && g < 8 && b < 8), `the middle of the screen is drawn (${at[0]})`);
        assert.deepEqual(p.lines.filter((l) => l.startsWith('pageerror')), []);
      } finally {
        await p.context.close();
      }
    });
  }
});
