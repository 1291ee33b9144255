'use strict';
// Touch on the picture, for a device without keys: a tap is Space (start,
// skip), a long press or a tap of two fingers is P then F4 (pause and back
// to the window, whose menus and toolbar answer taps). The tap's click
// enters the browser's full screen as a click does.
(() => {
  if (new URLSearchParams(location.search).has('test')) return;
  const kLongPressMs = 600;
  // A finger that moves further than this is not tapping.
  const kTapSlop = 24;
  const press = (...codes) => {
    for (const code of codes) QuilPage.pressKey(code);
  };
  const onPicture = (event) => event.target.closest && event.target.closest('#quil-screen, #quil-picture') &&
      !event.target.closest('.page-control');

  // The gesture under way: where it started, its long-press timer, and
  // whether two fingers touched or it was already answered.
  let gesture = null;
  document.addEventListener('touchstart', (event) => {
    if (!onPicture(event)) return;
    if (gesture) {
      if (event.touches.length === 2) gesture.twoFingers = true;
      return;
    }
    const touch = event.touches[0];
    gesture = {x: touch.clientX, y: touch.clientY, twoFingers: event.touches.length > 1, done: false};
    gesture.timer = setTimeout(() => {
      gesture.done = true;
      press('KeyP', 'F4');
    }, kLongPressMs);
  }, {passive: true});
  document.addEventListener('touchmove', (event) => {
    if (!gesture) return;
    const touch = event.touches[0];
    if (Math.hypot(touch.clientX - gesture.x, touch.clientY - gesture.y) > kTapSlop) {
      clearTimeout(gesture.timer);
      gesture.done = true;
    }
  }, {passive: true});
  const end = (event) => {
    if (!gesture || event.touches.length > 0) return;
    clearTimeout(gesture.timer);
    if (!gesture.done && event.type === 'touchend')
      press(...(gesture.twoFingers ? ['KeyP', 'F4'] : ['Space']));
    gesture = null;
  };
  document.addEventListener('touchend', end, {passive: true});
  document.addEventListener('touchcancel', end, {passive: true});
  // A long press is the program's, not the browser's menu.
  document.addEventListener('contextmenu', (event) => {
    if (onPicture(event)) event.preventDefault();
  });
})();
