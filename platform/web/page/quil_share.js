'use strict';
// A share button beside the full-screen one: the browser's own sharing
// where it has it, else the page's address copied for pasting. The address
// is the page's without its query.
(() => {
  if (new URLSearchParams(location.search).has('test')) return;
  const kLabel = 'Share';
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'screen-control share-button page-control';
  button.textContent = kLabel;
  const address = () => location.origin + location.pathname;
  const say = (text) => {
    button.textContent = text;
    setTimeout(() => {
      button.textContent = kLabel;
    }, 2000);
  };
  button.addEventListener('click', () => {
    if (navigator.share) {
      navigator.share({title: 'Quil', url: address()}).catch(() => {});
      return;
    }
    if (!navigator.clipboard) {
      say(address());
      return;
    }
    navigator.clipboard.writeText(address()).then(() => say('Address copied'), () => say(address()));
  });
  document.getElementById('quil-screen').append(button);
})();
