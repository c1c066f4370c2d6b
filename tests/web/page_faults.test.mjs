// What a phone player meets around the game itself: a bad address, a hidden tab, the
// vibration switch, the keyboard and an input method, a second tab, and storage that fails.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { findShown, phonePage, startBrowser, startServer, tap, waitShown } from './harness.mjs';

let server, browser, closeBrowser;

before(async () => {
  server = await startServer();
  ({ browser, close: closeBrowser } = await startBrowser());
});
after(async () => {
  await closeBrowser?.();
  server?.stop();
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(what, check, timeout = 30000) {
  const until = Date.now() + timeout;
  for (;;) {
    const v = await check();
    if (v) return v;
    if (Date.now() > until) throw new Error(`${what}: not within ${timeout} ms`);
    await sleep(100);
  }
}

async function problemText(page, timeout = 60000) {
  await page.waitForSelector('#problem:not([hidden])', { timeout });
  return page.$eval('#problem-text', (e) => e.textContent);
}

async function openHome(p, query = '') {
  await p.page.goto(server.url + query, { waitUntil: 'load' });
  p.home = await waitShown(p.page, 'btn_game', 60000);
  return p;
}

// Pretends the tab is hidden or shown again, as a phone's app switcher does.
function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const audioState = (page) => page.evaluate(() => Module.SDL2?.audioContext?.state || 'none');

describe('a bad address parameter', () => {
  // The game's own message for the same bad option on the desktop, under the page's title.
  const cases = [
    ['?lang=xx', /--lang expects zh or en, got "xx"/],
    ['?seed=abc', /--seed expects a whole number, got "abc"/],
    ['?autoplay=-1', /--autoplay expects a whole number, got "-1"/],
    ['?autoplay=0', /--autoplay expects at least 1/],
    ['?prefs-set=garbage', /--prefs-set expects KEY:TYPE=VALUE, got "garbage"/],
    ['?prefs-set=Player_level:int=abc', /--prefs-set Player_level: "abc" is not an int/],
    ['?frames=0', /--frames expects at least 1/],
    ['?frames=' + '7'.repeat(10000), /--frames expects a whole number, got "7{100,}…/],
  ];
  test('shows the game\'s message instead of loading for ever', async () => {
    for (const [query, says] of cases) {
      const { page, context } = await phonePage(browser);
      await page.goto(server.url + query, { waitUntil: 'load' });
      const text = await problemText(page);
      assert.match(text, says, query.slice(0, 40));
      assert.match(text, /The page address has a setting the game does not take/, query.slice(0, 40));
      assert.ok(text.length < 800, `a long value is cut (${text.length} characters)`);
      assert.equal(await page.$eval('#loading', (e) => e.hidden), true, 'no loading bar behind it');
      await context.close();
    }
  });

  test('is explained in Chinese on a Chinese page', async () => {
    const { page, context } = await phonePage(browser);
    await page.goto(server.url + '?lang=zh&seed=abc', { waitUntil: 'load' });
    const text = await problemText(page);
    assert.match(text, /网页地址里有游戏不认识的设置/);
    assert.match(text, /--seed expects a whole number, got "abc"/);
    assert.equal(await page.$eval('#problem-title', (e) => e.textContent), '无法开始游戏');
    await context.close();
  });
});

describe('the sound context', () => {
  test('the game plays through the one sound context the page made while downloading', async () => {
    const p = await phonePage(browser);
    await p.page.evaluateOnNewDocument(() => {
      window.soundContextsMade = [];
      const Made = window.AudioContext;
      window.AudioContext = class extends Made {
        constructor(...args) {
          super(...args);
          window.soundContextsMade.push({ context: this, beforeTheProgram: !window.Module?.calledRun });
        }
      };
    });
    await openHome(p);
    const seen = await p.page.evaluate(() => ({
      made: window.soundContextsMade.length,
      beforeTheProgram: window.soundContextsMade[0]?.beforeTheProgram,
      used: Module.SDL2.audio.scriptProcessorNode.context === window.soundContextsMade[0]?.context,
    }));
    assert.deepEqual(seen, { made: 1, beforeTheProgram: true, used: true });
    await p.context.close();
  });
});

describe('sound in a hidden tab', () => {
  test('stops while the tab is hidden and comes back with it', async () => {
    const p = await openHome(await phonePage(browser));
    await waitFor('sound running', async () => (await audioState(p.page)) === 'running');
    await setHidden(p.page, true);
    await waitFor('sound suspended while hidden', async () => (await audioState(p.page)) === 'suspended');
    await sleep(500);
    assert.equal(await audioState(p.page), 'suspended', 'still silent');
    await setHidden(p.page, false);
    await waitFor('sound back when shown', async () => (await audioState(p.page)) === 'running');
    await p.context.close();
  });

  test('never starts in a tab that opened hidden, not even at a touch', async () => {
    const p = await phonePage(browser);
    await p.page.evaluateOnNewDocument(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    });
    await p.page.goto(server.url, { waitUntil: 'load' });
    await p.page.waitForFunction(() => window.tuoluoTimings?.started, { timeout: 60000 });
    await sleep(500);
    assert.notEqual(await audioState(p.page), 'running');
    await tap(p.cdp, 180, 400);
    await sleep(300);
    assert.notEqual(await audioState(p.page), 'running', 'a touch does not start it either');
    await setHidden(p.page, false);
    await waitFor('sound once shown', async () => (await audioState(p.page)) === 'running');
    await p.context.close();
  });
});

describe('the vibration switch', () => {
  // Hits in a battle vibrate; the stub records what the page asks of the phone.
  async function battleVibrations(query, seconds) {
    const p = await phonePage(browser);
    await p.page.evaluateOnNewDocument(() => {
      window.vibrations = [];
      Object.defineProperty(navigator, 'vibrate', {
        configurable: true, value: (ms) => { window.vibrations.push(ms); return true; },
      });
    });
    await openHome(p, query);
    await tap(p.cdp, p.home.cx, p.home.cy);
    await waitShown(p.page, 'txt_duishou', 40000);
    const until = Date.now() + seconds * 1000;
    let got = [];
    while (Date.now() < until && got.length === 0) {
      await sleep(250);
      got = await p.page.evaluate(() => window.vibrations);
    }
    await p.context.close();
    return got;
  }

  test('on (the default) vibrates briefly at hits; off never calls the phone', async () => {
    const on = await battleVibrations('', 60);
    assert.ok(on.length > 0, 'a battle vibrates');
    for (const ms of on) assert.ok(ms > 0 && ms <= 200, `a short vibration (${ms} ms)`);
    const off = await battleVibrations('?prefs-set=data_vibration_state:int=0', 25);
    assert.deepEqual(off, [], 'the switch off: never called');
  });
});

describe('the phone keyboard', () => {
  test('opens at the first tap on the name field, and keeps a word still being composed', async () => {
    const p = await phonePage(browser);
    // As iOS Safari: a focus outside a user's touch opens no keyboard (it is refused here).
    await p.page.evaluateOnNewDocument(() => {
      window.refusedFocus = 0;
      const real = HTMLElement.prototype.focus;
      HTMLElement.prototype.focus = function (...args) {
        const inTouch = window.event && /^(touchstart|touchend|click|mousedown|mouseup)$/.test(window.event.type);
        if (this.id === 'keyboard' && !inTouch) { window.refusedFocus++; return; }
        return real.apply(this, args);
      };
    });
    await openHome(p);
    const pencil = await waitShown(p.page, 'btn_name');
    await tap(p.cdp, pencil.cx, pencil.cy);
    const field = await waitShown(p.page, 'name_panel/txt_name');
    await tap(p.cdp, field.cx, field.cy);
    await p.page.waitForFunction(() => document.activeElement?.id === 'keyboard', { timeout: 5000 });
    await p.page.keyboard.type('Tu');
    await p.cdp.send('Input.imeSetComposition', { text: 'li', selectionStart: 2, selectionEnd: 2 });
    const shown = await waitFor('the composed word in the field', async () => {
      const f = await findShown(p.page, 'name_panel/txt_name');
      return f && f.composing === 'li' ? f : null;
    }, 5000);
    assert.equal(shown.text, 'Tu', 'not part of the name yet');
    // The keyboard closed while composing (the page's input loses focus): the word is kept.
    await p.page.evaluate(() => document.getElementById('keyboard').blur());
    await waitFor('the word committed at the blur', async () => {
      const f = await findShown(p.page, 'name_panel/txt_name');
      return f && f.text === 'Tuli' && f.composing === '';
    }, 5000);
    await tap(p.cdp, field.cx, field.cy);
    await p.page.waitForFunction(() => document.activeElement?.id === 'keyboard', { timeout: 5000 });
    await p.cdp.send('Input.imeSetComposition', { text: 'wei', selectionStart: 3, selectionEnd: 3 });
    await waitFor('the second word in the field', async () => (await findShown(p.page, 'name_panel/txt_name'))?.composing === 'wei', 5000);
    const sure = await waitShown(p.page, 'name_panel/btn_sure');
    await tap(p.cdp, sure.cx, sure.cy);
    await waitFor('the panel closed', async () => !(await findShown(p.page, 'name_panel')), 5000);
    assert.equal((await waitShown(p.page, 'txt_name')).text, 'Tuliwei', 'OK took the word being composed');
    await p.context.close();
  });
});

describe('two tabs of the game', () => {
  // With Web Locks, and as a browser without them (a page over plain http from another
  // machine) that asks the other tabs instead.
  for (const [name, withoutLocks] of [['with Web Locks', false], ['without Web Locks', true]]) {
    test(`${name}: the second says the game is open elsewhere and leaves the first alone`, async () => {
      const context = await browser.createBrowserContext();
      const page = async () => {
        const pg = await context.newPage();
        await pg.setViewport({ width: 360, height: 780, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
        if (withoutLocks) await pg.evaluateOnNewDocument(() => Object.defineProperty(navigator, 'locks', { value: undefined }));
        return pg;
      };
      const first = await page();
      await first.goto(server.url, { waitUntil: 'load' });
      await waitShown(first, 'btn_game', 60000);
      const second = await page();
      await second.goto(server.url, { waitUntil: 'load' });
      const text = await problemText(second, 20000);
      assert.match(text, /另一个标签页/);
      assert.match(text, /already open in another tab/);
      assert.equal(await second.evaluate(() => !!window.tuoluoTimings.started), false, 'the second never started');
      assert.ok(await findShown(first, 'btn_game'), 'the first plays on');
      // Once the first is closed, the game opens here.
      await first.close();
      await second.reload({ waitUntil: 'load' });
      await waitShown(second, 'btn_game', 60000);
      // A reload of the one open tab is not a second tab.
      await second.reload({ waitUntil: 'load' });
      await waitShown(second, 'btn_game', 60000);
      await context.close();
    });
  }
});

describe('browser storage', () => {
  test('a failing save shows the game\'s notice, is retried, and the game says when it works again', async () => {
    const p = await phonePage(browser);
    await p.page.evaluateOnNewDocument(() => {
      window.failPuts = false;
      const real = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.failPuts) throw new DOMException('the quota is used up', 'QuotaExceededError');
        return real.apply(this, args);
      };
    });
    await openHome(p);
    assert.equal(await findShown(p.page, 'txt_save_notice'), null, 'no notice while saving works');
    await p.page.evaluate(() => {
      window.failPuts = true;
      Module.FS.writeFile('/save/probe.txt', 'kept');
    });
    const notice = await waitShown(p.page, 'txt_save_notice', 10000);
    assert.match(notice.text, /Cannot save right now, trying again/);
    await sleep(1500);
    assert.ok(await findShown(p.page, 'txt_save_notice'), 'shown for as long as it fails');
    await p.page.evaluate(() => { window.failPuts = false; });
    await waitFor('the game saying so', async () => /Saving works again/.test((await findShown(p.page, 'txt_save_notice'))?.text), 10000);
    await waitFor('the notice gone', async () => !(await findShown(p.page, 'txt_save_notice')), 10000);
    assert.ok(p.lines.some((l) => /saving to the browser works again/.test(l)));
    await p.page.reload({ waitUntil: 'load' });
    await waitShown(p.page, 'btn_game', 60000);
    assert.equal(await p.page.evaluate(() => Module.FS.readFile('/save/probe.txt', { encoding: 'utf8' })), 'kept',
      'the retried copy reached IndexedDB');
    await p.context.close();
  });

  test('asks the browser to keep the saves, and says when it will not', async () => {
    const p = await phonePage(browser);
    await p.page.evaluateOnNewDocument(() => {
      window.persistAsked = 0;
      navigator.storage.persisted = async () => false;
      navigator.storage.persist = async () => { window.persistAsked++; return false; };
    });
    await openHome(p);
    await waitFor('the outcome logged', async () => p.lines.some((l) => /did not promise to keep the saved game/.test(l)), 10000);
    assert.equal(await p.page.evaluate(() => window.persistAsked), 1);
    await p.context.close();
  });
});
