'use strict';
// The site's service worker, and what the page does when a new build's
// worker takes it over: before the program has started, the page loads
// again, all of it from the new build; once it runs, the page says that a
// new version is ready and leaves the program as it is. The loader starts
// it once it has found the page to be of one build, and registers the
// worker once the page's files have come.
const QuilUpdate = (() => {
  let reloading = false;
  const available = () => 'serviceWorker' in navigator && location.protocol !== 'file:';

  function showReady() {
    if (document.getElementById('quil-update')) return;
    const bar = document.createElement('div');
    bar.id = 'quil-update';
    bar.className = 'update';
    bar.setAttribute('role', 'status');
    const reload = document.createElement('button');
    reload.type = 'button';
    reload.className = 'page-control';
    reload.textContent = 'reload';
    reload.addEventListener('click', () => location.reload());
    bar.append('A new version is ready: ', reload);
    document.body.append(bar);
  }

  function start() {
    if (!available()) return;
    const workers = navigator.serviceWorker;
    // The first worker taking over the page it was installed from changes
    // nothing: the page came from the network, and the worker checked its
    // files against the same build.
    let controlled = !!workers.controller;
    workers.addEventListener('controllerchange', () => {
      const updated = controlled;
      controlled = true;
      if (!updated || reloading) return;
      if (QuilLoader.started()) {
        showReady();
      } else {
        reloading = true;
        location.reload();
      }
    });
  }

  // The files the page fetched from the server, each [name, bytes,
  // Content-Type] and checked to be of build, go into the cache the build's
  // worker keeps its files in (named as the worker names it, for the build
  // and the worker's scope), before the worker is registered: its install
  // takes them from there rather than from the server again. A page that a
  // worker served has nothing new to keep.
  async function register(build, fetched) {
    if (!available()) return;
    const workers = navigator.serviceWorker;
    const name = `quil-${build} ${new URL('./', location.href).href}`;
    if (!workers.controller) {
      try {
        const cache = await caches.open(name);
        await Promise.all(fetched.map(([file, bytes, type]) =>
            cache.put(file, new Response(bytes, {headers: type ? {'Content-Type': type} : {}}))));
      } catch {
        // The worker fetches what is not there.
      }
    }
    // Without a worker, nothing keeps the cache.
    workers.register('quil_service_worker.js').catch(() => caches.delete(name).catch(() => {}));
  }

  return {start, register};
})();
