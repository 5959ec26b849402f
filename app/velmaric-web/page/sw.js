// Keeps the game playable offline: everything the page fetches is cached at install, under a
// name that changes with every build, so a new build replaces the old files whole.
'use strict';
const CACHE = 'velmaric-@VELMARIC_WEB_VERSION@';
const FILES = ['./', 'index.html', 'velmaric.js', 'velmaric.wasm', 'velmaric.data',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

// Each file is checked with the server ('no-cache'), not taken from the browser's HTTP cache
// as it is: a copy left there by an older build would mix two builds' script and wasm offline.
// A file the page has just downloaded comes back as a short "not modified".
self.addEventListener('install', (event) => {
  const fresh = FILES.map((name) => new Request(name, {cache: 'no-cache'}));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('velmaric-') && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// Cache first, the network for anything else (and for a cache that was cleared).
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.match(event.request, {ignoreSearch: true})
    .then((hit) => hit || fetch(event.request)));
});
