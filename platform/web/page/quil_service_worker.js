'use strict';
// Keeps the site's files once the page has been visited, so that it plays
// again without the network. The cache is named for the build (its version
// and the digest of its files) and for the worker's scope, so that two
// copies of the site on one server keep their own. The worker takes a file
// only if it is this build's (its SHA-256 as the build made it), and asks
// the server for it only when no copy at hand is: first as a cache of this
// scope holds it (what the page fetched on its first visit and put in this
// build's cache before it registered the worker; an older build's copy of a
// file this build kept), then as the browser's HTTP cache has it, however
// old (the page's own scripts and styles), else fetched again past that
// cache. A server caught half way through an upload fails the install, and
// the old worker stays.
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

// The response if it is the file of that digest, else null.
async function checked(name, digest, response) {
  if (!response || !response.ok) return null;
  return (await hexDigest(await readCapped(name, response.clone()))) === digest ? response : null;
}

// The first copy at hand of the file known by names that is this build's:
// under one of its names in one of kept (open caches), else in the HTTP
// cache; or null.
async function copyAtHand(names, digest, kept) {
  for (const cache of kept)
    for (const name of names) {
      const response = await checked(name, digest, await cache.match(name));
      if (response) return response;
    }
  const cached = await fetch(new Request(names[0], {cache: 'force-cache'})).catch(() => null);
  return checked(names[0], digest, cached);
}

async function download(name, digest) {
  const response = await fetch(new Request(name, {cache: 'reload'}));
  if (!response.ok) throw new Error(`${name}: the server answered ${response.status}`);
  const good = await checked(name, digest, response);
  if (!good) throw new Error(`${name} is not build ${kBuild}'s`);
  return good;
}

const ofScope = (name) => name.startsWith('quil-') && name.endsWith(' ' + kScope);

async function fill() {
  const older = (await caches.keys()).filter((name) => ofScope(name) && name !== kCache);
  const cache = await caches.open(kCache);
  const kept = [cache, ...(await Promise.all(older.map((name) => caches.open(name))))];
  // The names of one content (the site's folder and its index.html) take
  // one copy.
  const names = new Map();
  for (const [name, digest] of kFiles) names.set(digest, [...(names.get(digest) || []), name]);
  try {
    await Promise.all(Array.from(names, async ([digest, known]) => {
      const response = (await copyAtHand(known, digest, kept)) || (await download(known[0], digest));
      await Promise.all(known.map((name) => cache.put(name, response.clone())));
    }));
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
  const replaced = (name) => ofScope(name) && name !== kCache;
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
