// The page's service worker: every file of the page is kept in the browser's cache as it is
// fetched, so a page opened once starts again with its server gone. The network comes first
// (a page that changed on the server is the one shown) and the cache answers when there is
// none.
'use strict';

const CACHE = 'daubster-page';
const PAGE_FILES = ['./', 'index.html', 'page.js', 'page.css', 'daubster.js', 'daubster.wasm',
  'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(PAGE_FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request, copy)));
    }
    return response;
  }, () => caches.match(request, {ignoreSearch: true}).then((cached) =>
    cached || Response.error())));
});
