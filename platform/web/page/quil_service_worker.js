'use strict';
// Keeps the site's files once the page has been visited, so that it plays
// again without the network. The cache is named for the build (its version
// and the digest of its files): a new build fills a new cache and removes
// the old one.
const kCache = 'quil-@QUIL_SITE_BUILD@';
const kFiles = [@QUIL_SITE_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter((name) => name.startsWith('quil-') && name !== kCache)
                                                       .map((name) => caches.delete(name))))
                      .then(() => self.clients.claim()));
});

// The page's query (?test, ?scale) does not change the files it loads.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(kCache)
                        .then((cache) => cache.match(event.request, {ignoreSearch: true}))
                        .then((hit) => hit || fetch(event.request)));
});
