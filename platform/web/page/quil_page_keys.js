  // ---- Keys and activation ----

  const kModifierShift = 1;
  const kModifierControl = 2;
  const kModifierAlt = 4;

  // Windows virtual-key codes of the page's names of keys without a
  // character (KeyboardEvent.code). The keypad's keys have them when Num Lock
  // is off; with it on they give digits.
  const kVirtualKeys = {
    Backspace: 0x08, Tab: 0x09, Enter: 0x0d, NumpadEnter: 0x0d, ShiftLeft: 0x10, ShiftRight: 0x10,
    ControlLeft: 0x11, ControlRight: 0x11, AltLeft: 0x12, AltRight: 0x12, Pause: 0x13,
    CapsLock: 0x14, KanaMode: 0x15, Escape: 0x1b, Space: 0x20, PageUp: 0x21, PageDown: 0x22,
    End: 0x23, Home: 0x24, ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28,
    Insert: 0x2d, Delete: 0x2e, NumLock: 0x90, ScrollLock: 0x91,
    Numpad9: 0x21, Numpad3: 0x22, Numpad1: 0x23, Numpad7: 0x24, Numpad4: 0x25, Numpad8: 0x26,
    Numpad6: 0x27, Numpad2: 0x28, Numpad0: 0x2d, NumpadDecimal: 0x2e,
  };
  // Keys the browser would use for itself (help, its own full screen,
  // scrolling, stopping): here they belong to the program. Tab moves the
  // focus to the page's own controls as well; F5 and Ctrl+R reload the page
  // unless a dialog is open.
  const kKeptFromBrowser = new Set([
    'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'F11', 'Space', 'Escape',
    'Enter', 'NumpadEnter', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown',
  ]);
  // Of those, the keys a focused control of a dialog or box acts on itself.
  const kControlKeys = new Set(['Space', 'Enter', 'NumpadEnter']);
  const isReload = (event) => event.code === 'F5' || (event.ctrlKey && event.code === 'KeyR');
  // The page's own buttons (start again, try again, full screen, share)
  // take clicks and the keys a button acts on, as any page's do; other keys
  // (Esc, the program's letters and function keys) go on to the program.
  const kPageControlKeys = new Set(['Enter', 'NumpadEnter', 'Space', 'Tab']);
  const forPage = (event) => !modal && event.target.closest && !!event.target.closest('.page-control') &&
      (event.type === 'click' || kPageControlKeys.has(event.code));

  // The virtual key of a key as the viewer's layout names it: a letter or
  // digit by the character it gives (key: P on a Dvorak keyboard lies where
  // QWERTY has R), a key without a character by its name (code); a key that
  // gives another character has none, as on the desktop.
  function virtualKey(code, key) {
    if (/^[A-Za-z0-9]$/.test(key)) return key.toUpperCase().charCodeAt(0);
    if (code in kVirtualKeys) return kVirtualKeys[code];
    const match = /^F([1-9]|1[0-9]|2[0-4])$/.exec(code);
    return match ? 0x6f + Number(match[1]) : 0;
  }

  // Caps Lock and Num Lock (host_window.h's kLock* bits) as the latest key or
  // pointer event found them; the program asks when it updates its status
  // line.
  let lockedKeys = 0;
  function takeLocks(event) {
    if (!event.getModifierState) return;
    const state = (name) => event.getModifierState(name);
    lockedKeys = (state('CapsLock') ? 1 : 0) | (state('NumLock') ? 2 : 0);
  }
  for (const type of ['keydown', 'keyup', 'mousedown', 'mousemove'])
    document.addEventListener(type, takeLocks, {capture: true});

  function modifiersOf(event) {
    return (event.shiftKey ? kModifierShift : 0) | (event.ctrlKey ? kModifierControl : 0) |
           (event.altKey ? kModifierAlt : 0);
  }

  // The whole page goes full screen, so that a box or dialog opened in the
  // display mode shows over the picture.
  function requestRealFullscreen() {
    if (!wantFullscreen || document.fullscreenElement) return;
    const page = document.documentElement;
    if (page.requestFullscreen) page.requestFullscreen().catch(() => {});
  }

  // Whether the program's window has the page's focus. Leaving the
  // browser's full screen takes it away; the next key or click gives it back.
  let pageActive = true;
  let fullscreenLost = false;  // the browser left its full screen on its own
  let returnKey = null;  // the key that brought the page back, until it goes up
  function activate(active) {
    if (testMode || pageActive === active) return;
    pageActive = active;
    events.push([kEventActivate, active ? 1 : 0, 0]);
  }

  // The program takes keys from when it runs until it ends: keys typed while
  // the page loads (or after it failed to) are dropped, as keys typed before
  // a desktop program's window opens go to another window. On a touch screen
  // the loader's box stays, saying how to start, while the program runs.
  const programRuns = () => {
    const loading = byId('quil-loading');
    return (loading.hidden || loading.classList.contains('tap-to-start')) && !byId('quil-ended');
  };
  // Whether the key is one that the focused control of the open dialog or
  // box acts on itself (Space ticks a check box or presses a button).
  const forFocusedControl = (event) => kControlKeys.has(event.code) &&
      event.target instanceof Element && !!event.target.closest('#quil-modal button, #quil-modal input');
  const keptFromBrowser = (event) =>
      (kKeptFromBrowser.has(event.code) || event.altKey) && !forFocusedControl(event);

  document.addEventListener('keydown', (event) => {
    if (!programRuns() || forPage(event)) return;
    if (!modal && isReload(event)) {
      location.reload();
      return;
    }
    if (keptFromBrowser(event)) event.preventDefault();
    if (testMode) return;
    if (modal) {
      modal.keydown(event);
      return;
    }
    // The browser gives its full screen back only inside a key's or a
    // click's handler: the key that brings the page back in the display
    // mode is how the viewer activates it, and nothing of the program's.
    // Esc asks for no full screen: it goes on to the program, whose end the
    // page shows out of full screen.
    if (fullscreenLost && wantFullscreen) {
      fullscreenLost = false;
      activate(true);
      if (event.code !== 'Escape') {
        requestRealFullscreen();
        returnKey = event.code;
        return;
      }
    }
    activate(true);
    // Esc may end the program, whose end the page shows out of full
    // screen; Tab moves the focus.
    if (event.code !== 'Escape' && event.code !== 'Tab') requestRealFullscreen();
    const key = virtualKey(event.code, event.key);
    if (key !== 0) events.push([kEventKeyDown, key, modifiersOf(event)]);
  });
  document.addEventListener('keyup', (event) => {
    if (!programRuns() || forPage(event)) return;
    if (keptFromBrowser(event) || event.key === 'Alt') event.preventDefault();
    if (event.code === returnKey) {
      returnKey = null;
      return;
    }
    const key = virtualKey(event.code, event.key);
    if (!testMode && !modal && key !== 0) events.push([kEventKeyUp, key, modifiersOf(event)]);
  });
  document.addEventListener('click', (event) => {
    if (forPage(event)) return;
    fullscreenLost = false;
    activate(true);
    requestRealFullscreen();
  });
  // The browser's own Esc leaves its full screen: for the program that is a
  // loss of activation, as switching away from an exclusive mode was.
  document.addEventListener('fullscreenchange', () => {
    if (document.fullscreenElement || !wantFullscreen) return;
    fullscreenLost = true;
    activate(false);
  });
  window.addEventListener('blur', () => activate(false));
  window.addEventListener('focus', () => activate(true));
