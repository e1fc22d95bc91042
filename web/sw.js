// The offline copy of the game: every file the page needs is cached at install, and requests for
// them are answered from the cache first. A request that must reach the server (the hourly gift's
// clock asks with cache: 'no-store') always goes to the network. A new build has a new version:
// its worker caches the new files and drops the old cache.
'use strict';
const VERSION = 'okey101-@VERSION@';
const FILES = [@FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(VERSION).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('okey101-') && k !== VERSION).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || request.cache === 'no-store') return;
  const url = new URL(request.url);
  if (url.origin !== location.origin) return;
  // The page with any query (?scene=game...) is the same page.
  const key = url.pathname.endsWith('/') || url.pathname.endsWith('/index.html') ? 'index.html' : request;
  event.respondWith(caches.open(VERSION).then((cache) =>
    cache.match(key, {ignoreSearch: true}).then((hit) => hit || fetch(request))));
});
