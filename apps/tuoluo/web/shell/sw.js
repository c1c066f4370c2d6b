// Keeps the game's files so that it starts offline and from the phone itself on later
// visits. The build writes its file list over BUILD; a new build is a new worker, which
// installs beside the running game and takes over at the next visit.
'use strict';
const BUILD = /*BUILD*/ { version: 'dev', precache: [] };
const CACHE = 'tuoluo-' + BUILD.version;

self.addEventListener('install', (event) => {
  // Fetched by the page moments ago: these come from the browser's cache, not the network.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(BUILD.precache)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('tuoluo-') && name !== CACHE) await caches.delete(name);
    // The first visit's page fetches its music and fonts through this worker, into its cache.
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== location.origin) return;
  const page = request.mode === 'navigate';
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page is this build's, whatever the query (?lang=en, ?dev=1).
    const kept = await cache.match(page ? './' : request, { ignoreSearch: page });
    if (kept) return kept;
    const response = await fetch(request);
    // Files named by their content never change: keep what arrives after the start
    // (music, fonts) for the next visit.
    if (response.ok && /\.[0-9a-f]{10}\.\w+$/.test(url.pathname)) cache.put(request, response.clone());
    return response;
  })());
});
