'use strict';
// Keeps the site's files once the page has been visited, so that it plays
// again without the network. The cache is named for the build (its version
// and the digest of its files) and for the worker's scope, so that two
// copies of the site on one server keep their own. The worker takes a file
// only if it is this build's (its SHA-256 as the build made it): first as
// the browser's HTTP cache has it (on a first visit, what the page has just
// fetched), else fetched again past that cache (an older build's copy). A
// server caught half way through an upload fails the install, and the old
// worker stays.
const kBuild = '@QUIL_SITE_BUILD@';
// [name, SHA-256 in hex] of every file the site has.
const kFiles = [@QUIL_SITE_FILES@];
const kScope = self.registration.scope;
const kCache = `quil-${kBuild} ${kScope}`;

async function hexDigest(bytes) {
  const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(hash, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// No file of the site is larger than the pack the program takes at most
// (32 MiB); a larger one is not read further.
const kMaxFileBytes = 32 * 1024 * 1024;

async function readCapped(name, response) {
  if (Number(response.headers.get('Content-Length')) > kMaxFileBytes) throw new Error(`${name} is too large`);
  const reader = response.body.getReader();
  const chunks = [];
  let length = 0;
  for (;;) {
    const {done, value} = await reader.read();
    if (done) break;
    length += value.length;
    if (length > kMaxFileBytes) {
      reader.cancel().catch(() => {});
      throw new Error(`${name} is too large`);
    }
    chunks.push(value);
  }
  return new Blob(chunks).arrayBuffer();
}

async function fetchAs(name, digest, cacheMode) {
  const response = await fetch(new Request(name, {cache: cacheMode}));
  if (!response.ok) throw new Error(`${name}: the server answered ${response.status}`);
  const good = (await hexDigest(await readCapped(name, response.clone()))) === digest;
  return good ? response : null;
}

async function fetchChecked(name, digest) {
  const response = (await fetchAs(name, digest, 'default')) || (await fetchAs(name, digest, 'reload'));
  if (!response) throw new Error(`${name} is not build ${kBuild}'s`);
  return response;
}

async function fill() {
  const cache = await caches.open(kCache);
  try {
    await Promise.all(kFiles.map(async ([name, digest]) => cache.put(name, await fetchChecked(name, digest))));
  } catch (error) {
    await caches.delete(kCache);
    throw error;
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(fill().then(() => self.skipWaiting()));
});

// Only the caches of this scope's other builds go.
self.addEventListener('activate', (event) => {
  const replaced = (name) => name.startsWith('quil-') && name.endsWith(' ' + kScope) && name !== kCache;
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter(replaced).map((name) => caches.delete(name))))
                      .then(() => self.clients.claim()));
});

// The page's query (?test, ?scale) does not change the files it loads.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(kCache)
                        .then((cache) => cache.match(event.request, {ignoreSearch: true}))
                        .then((hit) => hit || fetch(event.request)));
});
