// The page around the game: checks WebGL 2, loads the program and its data with a progress
// bar, keeps the saves in IndexedDB, gives the game a phone keyboard and sizes the canvas.
(function () {
  'use strict';
  const params = new URLSearchParams(location.search);
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const barFill = document.getElementById('bar-fill');
  const percent = document.getElementById('percent');
  const keyboard = document.getElementById('keyboard');
  const SAVE_DIR = '/save';
  const FULL_FONT = '/fonts/full.ttc';
  const t0 = performance.now();
  window.tuoluoTimings = { start: t0 };
  // Before the game runs (and can read the player's choice) the page speaks as the game
  // would for a new player: ?lang, else the browser's first language.
  const languages = navigator.languages || [navigator.language || ''];
  const pageLang = params.get('lang') || (/^zh([-_]|$)/i.test(languages[0] || 'zh') ? 'zh' : 'en');
  if (pageLang === 'en') {
    document.documentElement.lang = 'en';
    document.getElementById('problem-title').textContent = 'The game cannot start';
  }

  function problem(text) {
    loading.hidden = true;
    document.getElementById('problem-text').textContent = text;
    document.getElementById('problem').hidden = false;
    console.error('tuoluo: ' + text.replace(/\n/g, ' '));
  }

  // The game fills the window in any shape: it has a landscape arrangement for a phone
  // turned on its side or a wide desktop window, so there are no side bars where a drag
  // would miss the canvas.
  function layout() {
    stage.style.width = window.innerWidth + 'px';
  }
  window.addEventListener('resize', layout);
  layout();

  // Arguments the desktop program takes on its command line come from the URL.
  const args = ['--data-dir', SAVE_DIR, '--font', '/fonts/ui-subset.ttf'];
  const headless = params.has('autoplay') || params.has('prefs-dump');
  if (params.has('autoplay')) args.push('--headless', '--autoplay', params.get('autoplay'));
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  if (params.has('frames')) args.push('--frames', params.get('frames'));
  if (params.get('prefs-dump') === '1') args.push('--prefs-dump');
  if (params.get('dev') === '1') args.push('--dev');
  // The browser's languages are the system's; ?lang=zh|en picks one for this visit.
  args.push('--locales', languages.join(','));
  if (params.has('lang')) args.push('--lang', params.get('lang'));
  for (const set of params.getAll('prefs-set')) args.push('--prefs-set', set);

  if (!headless && !document.createElement('canvas').getContext('webgl2')) {
    problem('这个浏览器不支持 WebGL 2，无法运行游戏。\n请用最新版的 Chrome、Safari、Firefox 或 Edge 打开。\n' +
            'This browser has no WebGL 2. Please open the game in a current Chrome, Safari, Firefox or Edge.');
    return;
  }

  // Downloads with progress. Sizes are the files' own (a gzip transfer reports less).
  async function loadAll(names, sizes) {
    const got = {};
    const total = names.reduce((n, f) => n + (sizes[f] || 0), 0);
    const show = () => {
      const done = Object.values(got).reduce((a, b) => a + b, 0);
      const p = total ? Math.min(100, Math.floor(done * 100 / total)) : 0;
      barFill.style.width = p + '%';
      percent.textContent = p + '%';
    };
    return Promise.all(names.map(async (name) => {
      const res = await fetch(name);
      if (!res.ok) throw new Error(name + ': HTTP ' + res.status);
      const reader = res.body.getReader();
      const chunks = [];
      got[name] = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        got[name] += value.length;
        show();
      }
      const out = new Uint8Array(got[name]);
      let at = 0;
      for (const c of chunks) { out.set(c, at); at += c.length; }
      return out.buffer;
    }));
  }

  // Saves: IndexedDB behind the save folder, loaded before the game starts and written
  // back within half a second of any change, and at once when the page goes away.
  let syncing = false, syncAgain = false, lastStamp = '';
  function saveStamp(FS) {
    let stamp = '';
    try {
      for (const name of FS.readdir(SAVE_DIR)) {
        if (name === '.' || name === '..') continue;
        const st = FS.stat(SAVE_DIR + '/' + name);
        stamp += name + ':' + st.size + ':' + (+st.mtime) + ';';
      }
    } catch (e) { /* not mounted yet */ }
    return stamp;
  }
  function syncSaves(force) {
    const FS = Module.FS;
    if (!FS) return;
    const stamp = saveStamp(FS);
    if (!force && stamp === lastStamp) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    lastStamp = stamp;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error('tuoluo: saving to the browser failed: ' + err);
      if (syncAgain) { syncAgain = false; syncSaves(false); }
    });
  }

  // The phone keyboard: an input element that takes focus while a text field has it. A space
  // stays in it so that a backspace on an empty field still arrives as an edit.
  const SENTINEL = ' ';
  let keyboardWanted = false;
  function resetKeyboard() { keyboard.value = SENTINEL; keyboard.setSelectionRange(1, 1); }
  function focusKeyboard() {
    if (document.activeElement === keyboard) return;
    resetKeyboard();
    keyboard.focus({ preventScroll: true });
  }
  const KEYS = { Backspace: 8, Enter: 13, Escape: 27 };
  for (const type of ['keydown', 'keypress', 'keyup']) {
    keyboard.addEventListener(type, (e) => {
      e.stopPropagation();  // typed keys reach the game once, as text, not also as SDL keys
      if (type === 'keydown' && KEYS[e.key]) {
        e.preventDefault();
        Module._tuoluo_key(KEYS[e.key]);
      }
    });
  }
  keyboard.addEventListener('input', (e) => {
    if (e.isComposing) return;
    if (e.inputType === 'deleteContentBackward') Module._tuoluo_key(KEYS.Backspace);
    else if (e.inputType === 'insertLineBreak') Module._tuoluo_key(KEYS.Enter);
    else {
      const text = e.data != null ? e.data : keyboard.value.slice(SENTINEL.length);
      if (text) Module.ccall('tuoluo_text', null, ['string'], [text]);
    }
    resetKeyboard();
  });
  keyboard.addEventListener('compositionend', (e) => {
    if (e.data) Module.ccall('tuoluo_text', null, ['string'], [e.data]);
    resetKeyboard();
  });
  // Phones open the keyboard only inside a touch: try again at the next one.
  canvas.addEventListener('touchend', () => { if (keyboardWanted) focusKeyboard(); });

  // Browsers start sound only after a gesture.
  function resumeAudio() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  for (const type of ['touchend', 'pointerup', 'mousedown', 'keydown'])
    document.addEventListener(type, resumeAudio, true);

  // No scroll, pinch or double-tap zoom over the game.
  for (const type of ['touchmove', 'gesturestart', 'gesturechange', 'dblclick'])
    document.addEventListener(type, (e) => { if (e.target !== keyboard) e.preventDefault(); }, { passive: false });

  let fontAsked = false;
  function fetchFullFont() {
    if (fontAsked) return;
    fontAsked = true;
    fetch('font-full.ttc').then((r) => {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    }).then((buf) => {
      Module.FS.writeFile(FULL_FONT, new Uint8Array(buf));
      Module.ccall('tuoluo_font_ready', 'number', ['string'], [FULL_FONT]);
    }).catch((e) => console.error('tuoluo: the full font did not load: ' + e));
  }

  function safeAreaInsets() {
    const s = getComputedStyle(document.getElementById('safe-area-probe'));
    const px = (v) => Math.round((parseFloat(v) || 0) * (window.devicePixelRatio || 1));
    return [px(s.paddingTop), px(s.paddingRight), px(s.paddingBottom), px(s.paddingLeft)];
  }

  const Module = window.Module = {
    arguments: args,
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    preRun: [() => {
      const FS = Module.FS;
      FS.mkdir(SAVE_DIR);
      FS.mount(FS.filesystems.IDBFS, {}, SAVE_DIR);
      Module.addRunDependency('saves');
      FS.syncfs(true, (err) => {
        if (err) console.error('tuoluo: the saved game could not be read from the browser: ' + err);
        lastStamp = saveStamp(FS);
        Module.removeRunDependency('saves');
      });
    }],
    setKeyboard: (on) => {
      keyboardWanted = on;
      if (on) { focusKeyboard(); fetchFullFont(); } else keyboard.blur();
    },
    fetchFullFont: fetchFullFont,
    safeAreaInsets: safeAreaInsets,
    onGameStarted: () => {
      window.tuoluoTimings.started = performance.now() - t0;
      loading.hidden = true;
      // The game keeps its bars clear of a notch; the insets change with the orientation.
      const insets = () => Module._tuoluo_safe_area(...safeAreaInsets());
      window.addEventListener('resize', insets);
      insets();
      // SDL reads the canvas's size at a resize; the page sized it before the game began.
      window.dispatchEvent(new Event('resize'));
      setInterval(() => syncSaves(false), 500);
      document.addEventListener('visibilitychange', () => { if (document.hidden) syncSaves(true); });
      window.addEventListener('pagehide', () => syncSaves(true));
    },
    onExit: () => syncSaves(true),
    onGameOver: () => syncSaves(true),
  };
  window.tuoluoSync = () => syncSaves(true);

  fetch('files.json').then((r) => r.ok ? r.json() : {}).catch(() => ({})).then((sizes) =>
    loadAll(['index.wasm', 'index.data'], sizes)
  ).then(([wasm, data]) => {
    Module.wasmBinary = wasm;
    Module.getPreloadedPackage = () => data;
    const script = document.createElement('script');
    script.src = 'index.js';
    script.onerror = () => problem('游戏程序没有加载成功，请刷新页面。\nThe game did not load; please reload the page.');
    document.body.appendChild(script);
  }).catch((e) => problem('游戏文件没有下载成功，请检查网络后刷新页面。\nThe game files did not download (' + e.message + '); please reload.'));
})();
