'use strict';
// The site's service worker, and what the page does when a new build's
// worker takes it over: before the program has started, the page loads
// again, all of it from the new build; once it runs, the page says that a
// new version is ready and leaves the program as it is. The loader starts
// it once it has found the page to be of one build.
const QuilUpdate = (() => {
  let reloading = false;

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
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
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
    workers.register('quil_service_worker.js').catch(() => {});
  }

  return {start};
})();
