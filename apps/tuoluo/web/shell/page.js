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
  const loader = window.tuoluoLoader;
  const t0 = performance.now();
  window.tuoluoTimings = { start: t0 };
  // The steps of a start, in ms from the page's own start, for the bench's timeline.
  const stamp = (what) => { window.tuoluoTimings[what] = performance.now() - t0; };
  // Before the game runs (and can read the player's choice) the page speaks as the game
  // would for a new player: ?lang, else the browser's first language.
  const languages = navigator.languages || [navigator.language || ''];
  const askedLang = params.get('lang');
  const pageLang = askedLang === 'zh' || askedLang === 'en' ? askedLang
    : (/^zh([-_]|$)/i.test(languages[0] || 'zh') ? 'zh' : 'en');
  if (pageLang === 'en') {
    document.documentElement.lang = 'en';
    document.getElementById('problem-title').textContent = 'The game cannot start';
  }

  let problemShown = false;
  function problem(text) {
    if (problemShown) return;  // the first one says why; later ones follow from it
    problemShown = true;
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
  const args = ['--data-dir', SAVE_DIR, '--font', '/fonts/home.ttf'];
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
  // `responses`: files already being fetched by someone else, counted here. One promise of
  // bytes per file, so that each can be used the moment it is in.
  function loadAll(names, sizes, responses = {}) {
    const got = {};
    const total = names.reduce((n, f) => n + (sizes[f] || 0), 0);
    const show = () => {
      const done = Object.values(got).reduce((a, b) => a + b, 0);
      const p = total ? Math.min(100, Math.floor(done * 100 / total)) : 0;
      barFill.style.width = p + '%';
      percent.textContent = p + '%';
    };
    return names.map(async (name) => {
      const res = await (responses[name] || fetch(name));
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
      stamp(name.replace(/\.[0-9a-f]{10}\./, '.') + ' in');
      return out.buffer;
    });
  }

  // Saves: IndexedDB behind the save folder, loaded before the game starts and written
  // back within half a second of any change, and at once when the page goes away.
  let syncing = false, syncAgain = false, lastStamp = '', syncFailing = false;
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
      savesSynced(err);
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
    if (e.isComposing || composing !== null) return;
    if (e.inputType === 'deleteContentBackward') Module._tuoluo_key(KEYS.Backspace);
    else if (e.inputType === 'insertLineBreak') Module._tuoluo_key(KEYS.Enter);
    else {
      const text = e.data != null ? e.data : keyboard.value.slice(SENTINEL.length);
      if (text) Module.ccall('tuoluo_text', null, ['string'], [text]);
    }
    resetKeyboard();
  });
  // A word an input method is still composing shows in the game's field as it grows, and
  // is committed before the game sees the next touch (an OK button reads the field at once).
  let composing = null;
  function showComposition(text) {
    if (window.tuoluoTimings.started) Module.ccall('tuoluo_text_editing', null, ['string'], [text]);
  }
  function commitComposition() {
    if (composing === null) return;
    const text = composing;
    composing = null;
    showComposition('');
    if (text) Module.ccall('tuoluo_text', null, ['string'], [text]);
    resetKeyboard();
  }
  keyboard.addEventListener('compositionstart', () => { composing = ''; });
  keyboard.addEventListener('compositionupdate', (e) => {
    if (composing === null) return;  // committed already; the browser is catching up
    composing = e.data || '';
    showComposition(composing);
  });
  keyboard.addEventListener('compositionend', (e) => {
    if (composing === null) return;
    composing = e.data != null ? e.data : composing;
    commitComposition();
  });
  keyboard.addEventListener('blur', commitComposition);
  for (const type of ['touchstart', 'mousedown'])
    document.addEventListener(type, (e) => { if (e.target !== keyboard) commitComposition(); }, true);

  // Phones open the keyboard only for a focus made inside a touch handler: the page asks the
  // game whether the touch lands on a text field, and focuses its input right here.
  function textFieldUnder(touch) {
    if (!touch || !window.tuoluoTimings.started) return false;
    const box = canvas.getBoundingClientRect();
    if (!box.width || !box.height) return false;
    const x = (touch.clientX - box.left) * canvas.width / box.width;
    const y = (touch.clientY - box.top) * canvas.height / box.height;
    return Module._tuoluo_text_input_at(x, y) === 1;
  }
  canvas.addEventListener('touchend', (e) => {
    if (keyboardWanted || textFieldUnder(e.changedTouches && e.changedTouches[0])) focusKeyboard();
  });

  // Browsers start sound only after a gesture.
  function resumeAudio() {
    if (document.hidden) return;
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && (ctx.state === 'suspended' || ctx.state === 'interrupted')) ctx.resume();
  }
  for (const type of ['touchstart', 'touchend', 'pointerup', 'mousedown', 'keydown'])
    document.addEventListener(type, resumeAudio, true);

  // No scroll, pinch or double-tap zoom over the game.
  for (const type of ['touchmove', 'gesturestart', 'gesturechange', 'dblclick'])
    document.addEventListener(type, (e) => { if (e.target !== keyboard) e.preventDefault(); }, { passive: false });

  function safeAreaInsets() {
    const s = getComputedStyle(document.getElementById('safe-area-probe'));
    const px = (v) => Math.round((parseFloat(v) || 0) * (window.devicePixelRatio || 1));
    return [px(s.paddingTop), px(s.paddingRight), px(s.paddingBottom), px(s.paddingLeft)];
  }

  // ---- a game that ends before its first frame ----
  // A bad address parameter or a store in use: the problem box shows the game's own words
  // (what the desktop program prints), not a loading bar forever. Long values are cut.
  const errorLines = [];
  function noteErrorLine(text) {
    errorLines.push(String(text));
    if (errorLines.length > 40) errorLines.shift();
  }
  function cut(text, most) {
    return text.length > most ? text.slice(0, most) + '…' : text;
  }
  function gameEnded(code) {
    if (window.tuoluoTimings.started) return;
    if (code === 0) { loading.hidden = true; return; }  // a headless run that is over
    const said = errorLines.filter((l) => /^(tuoluo: |error: )/.test(l));
    const lines = (said.length ? said : errorLines.slice(-3)).slice(-4).map((l) => cut(l, 200));
    const lead = code !== 2 ? ''
      : pageLang === 'en' ? 'The page address has a setting the game does not take:'
      : '网页地址里有游戏不认识的设置：';
    problem([lead, ...lines].filter(Boolean).join('\n') || 'exit ' + code);
  }

  // ---- one game per origin ----
  // Two tabs of the game would each write their progress over the other's. The first holds a
  // lock for as long as it lives; a tab that finds it held says so and never starts.
  const writesSaves = !(params.get('prefs-dump') === '1' && !params.has('prefs-set'));
  const claimed = claimTheGame();
  function claimTheGame() {
    if (!writesSaves) return Promise.resolve(true);
    if (!navigator.locks || !navigator.locks.request) return claimByAsking().then(refuseIfHeld);
    const attempt = () => new Promise((resolve) => {
      navigator.locks.request('tuoluo-game', { ifAvailable: true }, (lock) => {
        resolve(!!lock);
        return lock ? new Promise(() => {}) : undefined;  // held until the page goes away
      }).catch((e) => {
        console.warn('tuoluo: the one-tab lock is not available (' + e + ')');
        resolve(true);
      });
    });
    // A reloaded page may ask before the page it replaces has let go: a few tries first.
    const tries = (left) => attempt().then((ok) =>
      ok || left === 0 ? ok : new Promise((r) => setTimeout(r, 300)).then(() => tries(left - 1)));
    return tries(6).then(refuseIfHeld);
  }
  function refuseIfHeld(ok) {
    if (!ok) {
      problem('陀螺大作战已经在这个浏览器的另一个标签页或窗口里打开了。\n' +
              '请回到那里继续玩；要在这里玩，请先关掉那个标签页，再刷新本页。\n' +
              'TuoLuo is already open in another tab or window of this browser.\n' +
              'Please play on there; to play here, close that tab first, then reload this page.');
    }
    return ok;
  }
  // Without Web Locks (older browsers, a page over plain http from another machine) the tabs
  // ask each other over a broadcast channel: an open game answers. Two tabs opened in the
  // same instant may both start; the lock has no such gap.
  function claimByAsking() {
    if (!window.BroadcastChannel) {
      console.warn('tuoluo: this browser cannot tell tabs apart; a second tab of the game goes unnoticed');
      return Promise.resolve(true);
    }
    const channel = new BroadcastChannel('tuoluo-game');
    let ours = false, answered = false;
    channel.onmessage = (e) => {
      if (e.data === 'open?' && ours) channel.postMessage('open');
      if (e.data === 'open') answered = true;
    };
    channel.postMessage('open?');
    return new Promise((resolve) => setTimeout(() => {
      ours = !answered;
      if (!ours) channel.close();
      resolve(ours);
    }, 500));
  }
  function holdStartForTheClaim() {
    Module.addRunDependency('one-game');
    claimed.then((ok) => { if (ok) Module.removeRunDependency('one-game'); });
  }

  // ---- saves that did not reach the browser's storage ----
  // The game shows its "cannot save" line as for any failed write, the page tries again
  // (every change and every tick while failing), and the game is told when it works again.
  function savesSynced(err) {
    if (err) {
      lastStamp = '';  // not stored: the next tick tries again
      const why = cut(String((err && (err.name || err.message)) || err), 200);
      if (!syncFailing) console.error('tuoluo: saving to the browser failed: ' + why);
      syncFailing = true;
      if (window.tuoluoTimings.started) Module.ccall('tuoluo_save_synced', null, ['number', 'string'], [0, why]);
    } else if (syncFailing) {
      syncFailing = false;
      console.log('tuoluo: saving to the browser works again');
      if (window.tuoluoTimings.started) Module.ccall('tuoluo_save_synced', null, ['number', 'string'], [1, '']);
    }
  }

  // A phone under storage pressure may clear a site's data unless asked to keep it.
  function askToKeepSaves() {
    const storage = navigator.storage;
    if (!storage || !storage.persist) {
      console.log('tuoluo: this browser cannot be asked to keep the saved game');
      return;
    }
    (storage.persisted ? storage.persisted() : Promise.resolve(false))
      .then((already) => already || storage.persist())
      .then((kept) => console.log(kept
        ? 'tuoluo: the browser keeps the saved game'
        : 'tuoluo: the browser did not promise to keep the saved game; it may clear it when space runs short'))
      .catch((e) => console.log('tuoluo: asking the browser to keep the saved game failed: ' + e));
  }

  // ---- no music from a hidden tab ----
  // A hidden page gets no frames, so the game cannot pause itself; its sound keeps playing
  // unless the page stops the audio context, and starts it again only when shown.
  function silenceWhileHidden() {
    const apply = () => {
      const ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (!ctx) return;
      if (document.hidden) {
        if (ctx.state === 'running') ctx.suspend();
      } else if (ctx.state === 'suspended' || ctx.state === 'interrupted') {  // iOS: interrupted
        ctx.resume();  // without a gesture yet, a phone keeps it suspended: no harm
      }
    };
    document.addEventListener('visibilitychange', apply);
    // Whoever starts it while hidden (the runtime's own resume at a gesture), it stops again.
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx) ctx.addEventListener('statechange', () => { if (document.hidden) apply(); });
    apply();
  }

  const Module = window.Module = {
    arguments: args,
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => { noteErrorLine(text); console.error(text); },
    preRun: [() => {
      stamp('runtime runs');
      holdStartForTheClaim();
      const FS = Module.FS;
      loader.prepareFiles(FS);
      FS.mkdir(SAVE_DIR);
      FS.mount(FS.filesystems.IDBFS, {}, SAVE_DIR);
      Module.addRunDependency('saves');
      FS.syncfs(true, (err) => {
        if (err) console.error('tuoluo: the saved game could not be read from the browser: ' + err);
        lastStamp = saveStamp(FS);
        stamp('saves read');
        Module.removeRunDependency('saves');
      });
    }],
    setKeyboard: (on) => {
      keyboardWanted = on;
      if (on) focusKeyboard(); else keyboard.blur();
    },
    fetchFullFont: () => loader.fetchFullFont(Module),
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
      silenceWhileHidden();
      askToKeepSaves();
      document.addEventListener('visibilitychange', () => { if (document.hidden) syncSaves(true); });
      window.addEventListener('pagehide', () => syncSaves(true));
      // The rest of the files once the home screen is up.
      requestAnimationFrame(() => requestAnimationFrame(() => {
        stamp('first frame');
        loader.afterFirstFrame(Module);
      }));
    },
    onRuntimeInitialized: () => stamp('main begins'),
    onExit: () => syncSaves(true),
    onGameEnded: gameEnded,
    onGameOver: () => syncSaves(true),
  };
  window.tuoluoSync = () => syncSaves(true);

  // The sound's context is made now, while the program downloads: SDL takes the one it finds,
  // and making it at the start holds up the first frame by some tens of milliseconds. It
  // stays suspended until a gesture, as one made by SDL would.
  const AudioContextType = window.AudioContext || window.webkitAudioContext;
  if (!headless && AudioContextType) {
    try {
      Module.SDL2 = { audioContext: new AudioContextType() };
    } catch (e) {
      console.warn('tuoluo: no sound context yet (' + e.message + ')');  // SDL tries again
    }
  }

  // The program's runtime runs as soon as it and the data are in, while the program itself
  // still downloads and compiles: the data is unpacked and the saves are read meanwhile. The
  // runtime's script comes along with the rest and is then run from the browser's cache.
  const files = loader.files;
  const program = loader.compileProgram();
  const counted = { [files.wasm]: program.response.then((r) => r.clone()) };
  const [wasm, data, js] = loadAll([files.wasm, files.data, files.js], loader.sizes, counted);
  const downloadFailed = (e) => problem('游戏文件没有下载成功，请检查网络后刷新页面。\nThe game files did not download (' + e.message + '); please reload.');
  wasm.catch(downloadFailed);
  Promise.all([data, js]).then(([data]) => {
    Module.instantiateWasm = (imports, receive) => {
      const ready = (instance, module) => { stamp('program instantiated'); receive(instance, module); };
      // Without a streaming compile (a server that does not say application/wasm), from the
      // downloaded bytes once they are all in.
      program.module.then((module) => WebAssembly.instantiate(module, imports)
        .then((instance) => ready(instance, module)))
        .catch((e) => {
          console.warn('tuoluo: the program is compiled from its downloaded bytes (' + e.message + ')');
          return wasm.then((bytes) => WebAssembly.instantiate(bytes, imports)).then((r) => ready(r.instance, r.module));
        })
        .catch((e) => problem('游戏程序没有加载成功，请刷新页面。\nThe game did not load (' + e.message + '); please reload.'));
      return {};
    };
    Module.getPreloadedPackage = () => data;
    const script = document.createElement('script');
    script.src = files.js;
    script.onerror = () => problem('游戏程序没有加载成功，请刷新页面。\nThe game did not load; please reload the page.');
    document.body.appendChild(script);
  }).catch(downloadFailed);
})();
