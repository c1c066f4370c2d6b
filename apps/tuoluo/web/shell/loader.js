// How the page gets the game's files: the build's file names (named by content, so browsers
// keep them), the service worker, and what comes after the first frame (the rest of the game's
// own characters, the sounds, the common Chinese characters, the music, the whole font when a
// name needs it).
(function () {
  'use strict';
  const BUILD = JSON.parse(document.getElementById('build').textContent);
  const UI_FONT = '/fonts/ui.ttf';
  const COMMON_FONT = '/fonts/common.ttf';
  const FULL_FONT = '/fonts/full.ttc';
  const LATE_CLIPS = '/page/late-clips.txt';

  async function download(name) {
    const res = await fetch(name);
    if (!res.ok) throw new Error(name + ': HTTP ' + res.status);
    return new Uint8Array(await res.arrayBuffer());
  }

  // A worker that is not there (http on another host, a private window) only means no
  // offline start; the game runs the same.
  function registerWorker() {
    if (!('serviceWorker' in navigator)) return Promise.resolve(false);
    return navigator.serviceWorker.register('sw.js').then(() => {
      if (navigator.serviceWorker.controller) return true;
      // The first visit: wait (a little) for the worker to take the page, so the files
      // fetched next land in its cache.
      return new Promise((resolve) => {
        const done = () => resolve(!!navigator.serviceWorker.controller);
        navigator.serviceWorker.addEventListener('controllerchange', done, { once: true });
        setTimeout(done, 5000);
      });
    }).catch((e) => {
      console.warn('tuoluo: no offline start (' + e.message + ')');
      return false;
    });
  }

  // What has arrived, for the page's tests.
  const state = { uiFontIn: false, commonFontIn: false, fullFontIn: false, lateDone: false, clipsIn: [] };
  let commonFont = null;
  // `last`: the game asks for the whole font only for what the parts so far all lack.
  function fontReady(Module, path, bytes, last) {
    Module.FS.writeFile(path, bytes);
    Module.ccall('tuoluo_font_ready', 'number', ['string', 'number'], [path, last ? 1 : 0]);
  }

  async function clipReady(Module, clip) {
    try {
      const bytes = await download(clip.file);
      Module.FS.writeFile('/assets/' + clip.path + clip.ext, bytes);
      if (Module.ccall('tuoluo_clip_ready', 'number', ['string'], [clip.path])) state.clipsIn.push(clip.path);
    } catch (e) {
      console.error('tuoluo: ' + clip.path + ' did not load: ' + e.message);
    }
  }

  // In order of need: the rest of the game's own texts (the first frame has the home
  // screen's), the sounds, the characters of names, then the music.
  async function afterFirstFrame(Module) {
    linkManifest();
    await registerWorker();
    await download(BUILD.uiFont).then((bytes) => {
      fontReady(Module, UI_FONT, bytes, false);
      state.uiFontIn = true;
    }).catch((e) => console.error('tuoluo: the texts\' characters did not load: ' + e.message));
    const sounds = BUILD.lateClips.filter((c) => c.length), music = BUILD.lateClips.filter((c) => !c.length);
    for (const clip of sounds) await clipReady(Module, clip);
    commonFont = download(BUILD.commonFont).then((bytes) => {
      fontReady(Module, COMMON_FONT, bytes, true);
      state.commonFontIn = true;
    }).catch((e) => console.error('tuoluo: the common characters did not load: ' + e.message));
    await commonFont;
    for (const clip of music) await clipReady(Module, clip);
    state.lateDone = true;
  }

  // The game asks for it when a text has a character the common set lacks; once per page,
  // and from the worker's cache after the first time.
  let fullAsked = false;
  function fetchFullFont(Module) {
    if (fullAsked) return;
    fullAsked = true;
    Promise.resolve(commonFont).then(() => download(BUILD.fullFont))
      .then((bytes) => {
        fontReady(Module, FULL_FONT, bytes, true);
        state.fullFontIn = true;
      }).catch((e) => console.error('tuoluo: the full font did not load: ' + e.message));
  }

  // The program compiles while it downloads, and a later visit takes the compiled code from
  // the browser's cache. `response` is a copy for the loading bar to count.
  function compileProgram() {
    const fetched = fetch(BUILD.files.wasm).then((res) => {
      if (!res.ok) throw new Error(BUILD.files.wasm + ': HTTP ' + res.status);
      return res;
    });
    const module = fetched.then((res) => WebAssembly.compileStreaming(res.clone()));
    module.catch(() => {});  // not a page error: the page then compiles the downloaded bytes
    return { response: fetched, module };
  }

  // The manifest (and with it the icons) once the home screen is up: nothing the first frame
  // waits for.
  function linkManifest() {
    const link = document.createElement('link');
    link.rel = 'manifest';
    link.href = 'manifest.webmanifest';
    document.head.appendChild(link);
    const icon = document.createElement('link');  // Safari's home-screen icon
    icon.rel = 'apple-touch-icon';
    icon.href = BUILD.icon;
    document.head.appendChild(icon);
  }

  // Before the program runs: where the late files will go, and which clips to wait for.
  function prepareFiles(FS) {
    FS.mkdirTree('/page');
    FS.mkdirTree('/fonts');
    for (const clip of BUILD.lateClips) FS.mkdirTree('/assets/' + clip.path.replace(/\/[^/]*$/, ''));
    FS.writeFile(LATE_CLIPS, BUILD.lateClips.map((c) => c.path + (c.length ? '\t' + c.length : '')).join('\n') + '\n');
  }

  window.tuoluoLoader = Object.assign(state, {
    build: BUILD, files: BUILD.files, sizes: BUILD.sizes,
    prepareFiles, afterFirstFrame, fetchFullFont, compileProgram,
  });
})();
