'use strict';
// Over the full-screen picture while it fills the page but not the screen:
// a full-screen button, shown while the pointer moves and hidden when it
// rests (Tab reaches it too), and after the browser's own Esc has left its
// full screen a line saying how to go on.
(() => {
  if (new URLSearchParams(location.search).has('test')) return;
  const kIdleMs = 2500;
  const screen = document.getElementById('quil-screen');

  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'screen-control fullscreen-button page-control';
  button.setAttribute('aria-label', 'Full screen');
  const kSvg = 'http://www.w3.org/2000/svg';
  const icon = document.createElementNS(kSvg, 'svg');
  icon.setAttribute('viewBox', '0 0 24 24');
  icon.setAttribute('aria-hidden', 'true');
  const corners = document.createElementNS(kSvg, 'path');
  corners.setAttribute('d', 'M3 9V3h6M15 3h6v6M21 15v6h-6M9 21H3v-6');
  icon.append(corners);
  button.append(icon);
  button.addEventListener('click', () => QuilPage.resume());

  const hint = document.createElement('p');
  hint.className = 'screen-hint';
  hint.setAttribute('role', 'status');
  hint.textContent = 'Click or press a key to go on';
  hint.hidden = true;
  screen.append(button, hint);

  let idle = 0;
  screen.addEventListener('pointermove', () => {
    screen.classList.add('pointer-moved');
    clearTimeout(idle);
    idle = setTimeout(() => screen.classList.remove('pointer-moved'), kIdleMs);
  });

  // The browser left its full screen while the picture still fills the
  // page: the program waits for the next key or click.
  document.addEventListener('fullscreenchange', () => {
    hint.hidden = !!document.fullscreenElement || screen.hidden;
  });
  for (const type of ['keydown', 'mousedown', 'touchstart'])
    document.addEventListener(type, () => {
      hint.hidden = true;
    }, {capture: true, passive: true});
})();
