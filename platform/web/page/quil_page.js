'use strict';
// The page half of the browser host. The program calls these functions
// through the host's C++ half; what the viewer does (keys, clicks, the
// browser leaving full screen) waits in a queue until the program's event
// pump takes it, as messages wait in a window's queue.
const QuilPage = (() => {
  const query = new URLSearchParams(location.search);
  // In the test mode only the query drives the program: what the viewer
  // does (keys, focus) is not passed on.
  const testMode = query.has('test');
  const byId = (id) => document.getElementById(id);

  // Messages for the program: [kind, a, b], the fields of page_bridge.h's
  // PageEvent with its numbers (a test holds the two equal); one left out
  // is 0. A dialog's events, [kind, a, b, c], wait for the dialog.
  const kEventKeyDown = 1;
  const kEventKeyUp = 2;
  const kEventCommand = 3;
  const kEventActivate = 4;
  const kEventPrompt = 5;
  const kEventScreenResized = 6;
  const kEventMenuTitle = 7;
  const kEventMenuItem = 8;
  const kEventMenuDismissed = 9;
  const kEventDialogClick = 10;
  const kEventDialogKey = 11;
  const kEventDialogClose = 12;
  const events = [];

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

  let modal = null;          // the open dialog or box: {keydown(event)}
  let wantFullscreen = false; // full screen asked for and not yet granted
  const statusPanes = [];     // the panes' own texts

  // ---- Keys and activation ----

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

  // ---- Menus, toolbar, status line ----

  // "&Start\tF2": the text with its mnemonic underlined, and the key.
  function labelOf(text) {
    const [name, shortcut] = text.split('\t');
    const label = document.createElement('span');
    for (let i = 0; i < name.length; ++i) {
      if (name[i] === '&' && i + 1 < name.length) {
        ++i;
        if (name[i] !== '&') {
          const mnemonic = document.createElement('span');
          mnemonic.className = 'mnemonic';
          mnemonic.textContent = name[i];
          label.append(mnemonic);
          continue;
        }
      }
      label.append(name[i]);
    }
    return {label, shortcut: shortcut || ''};
  }

  function showStatus() {
    const pane = byId('quil-statusbar').firstChild;
    if (pane) pane.textContent = statusPanes[0] || '';
  }

  // The pointer on a command's toolbar button: the program hears of it and
  // says what the status line shows.
  function hoverPrompt(element, id) {
    element.addEventListener('mouseenter', () => events.push([kEventPrompt, id, 1]));
    element.addEventListener('mouseleave', () => events.push([kEventPrompt, id, 0]));
  }

  // The menu bar shows what the program decides: the pointer's presses and
  // moves on titles and items go to it, and it answers with showMenu.
  let menuShown = false;
  function showMenu(title, open, item) {
    menuShown = title >= 0;
    Array.from(byId('quil-menubar').children).forEach((element, index) => {
      const menu = element.querySelector('.menu');
      element.classList.toggle('open', index === title && open);
      element.classList.toggle('lit', index === title && !open);
      element.setAttribute('aria-expanded', String(index === title && open));
      menu.hidden = !(index === title && open);
      Array.from(menu.children).forEach((entry, n) => entry.classList.toggle('lit', index === title && n === item));
    });
  }
  document.addEventListener('mousedown', (event) => {
    if (menuShown && !event.target.closest('.menubar')) events.push([kEventMenuDismissed, 0, 0]);
  });

  function addPopup(text) {
    const title = document.createElement('div');
    title.className = 'popup-title';
    title.setAttribute('role', 'menuitem');
    title.setAttribute('aria-haspopup', 'menu');
    title.setAttribute('aria-expanded', 'false');
    title.append(labelOf(text).label);
    const menu = document.createElement('div');
    menu.className = 'menu';
    menu.setAttribute('role', 'menu');
    menu.hidden = true;
    title.append(menu);
    const popup = byId('quil-menubar').children.length;
    title.addEventListener('mousedown', (event) => {
      if (!event.target.closest('.menu')) events.push([kEventMenuTitle, popup, 1]);
    });
    title.addEventListener('mouseenter', () => events.push([kEventMenuTitle, popup, 0]));
    byId('quil-menubar').append(title);
    return popup;
  }

  function make(tag, className, text) {
    const element = document.createElement(tag);
    element.className = className;
    if (text !== undefined) element.textContent = text;
    return element;
  }

  function addMenuItem(popup, id, text) {
    const menu = byId('quil-menubar').children[popup].querySelector('.menu');
    if (!text) {
      const separator = make('div', 'menu-separator');
      separator.setAttribute('role', 'separator');
      menu.append(separator);
      return;
    }
    const item = make('div', 'menu-item');
    item.setAttribute('role', 'menuitem');
    const {label, shortcut} = labelOf(text);
    item.append(label, make('span', 'shortcut', shortcut));
    itemNames.set(id, label.textContent);
    nameButton(id);
    const index = menu.children.length;
    item.addEventListener('mouseenter', () => events.push([kEventMenuItem, index, 0]));
    item.addEventListener('mouseleave', () => events.push([kEventMenuItem, -1, 0]));
    item.addEventListener('mouseup', () => events.push([kEventMenuItem, index, 1]));
    menu.append(item);
  }

  // An RGBA image of width x height from the program's memory, as a canvas.
  function canvasOf(rgba, width, height) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
    return canvas;
  }

  function addToolButton(id, rgba, width, height) {
    const toolbar = byId('quil-toolbar');
    if (id === 0) {
      toolbar.append(make('div', 'tool-gap'));
      return;
    }
    const button = make('button', 'tool-button');
    button.tabIndex = -1;
    button.dataset.command = id;
    button.append(canvasOf(rgba, width, height));
    button.addEventListener('click', () => events.push([kEventCommand, id, 0]));
    hoverPrompt(button, id);
    toolbar.append(button);
    nameButton(id);
  }

  // A command's prompt names its toolbar button for a screen reader, or
  // its menu item where it has none.
  const prompts = new Map();
  const itemNames = new Map();
  function nameButton(id) {
    const button = byId('quil-toolbar').querySelector(`[data-command="${id}"]`);
    const name = prompts.get(id) || itemNames.get(id);
    if (button && name) button.setAttribute('aria-label', name);
  }
  function nameToolButton(id, text) {
    prompts.set(id, text);
    nameButton(id);
  }

  // The status line's panes stand where the program puts them, in the
  // bar's pixels, and cut their text at their edge.
  function addStatusPane(framed) {
    const bar = byId('quil-statusbar');
    bar.append(make('div', framed ? 'pane framed' : 'pane'));
    statusPanes.push('');
    return bar.children.length - 1;
  }

  function setStatusPaneArea(index, x, y, width, height) {
    Object.assign(byId('quil-statusbar').children[index].style,
                  {left: x + 'px', top: y + 'px', width: width + 'px', height: height + 'px',
                   lineHeight: height - 2 + 'px'});
  }

  function setStatusPaneText(index, text) {
    statusPanes[index] = text;
    if (index === 0) showStatus();
    else byId('quil-statusbar').children[index].textContent = text;
  }

  // A framed pane's frame and padding on each side: .pane.framed in quil.css.
  const kPaneFrame = 2;
  function statusPaneWidth(text) {
    const context = document.createElement('canvas').getContext('2d');
    context.font = getComputedStyle(byId('quil-statusbar')).font;
    return Math.ceil(context.measureText(text).width) + 2 * kPaneFrame;
  }

  function placeBar(bar, x, y, width, height) {
    const element = byId(bar === 0 ? 'quil-toolbar' : 'quil-statusbar');
    Object.assign(element.style, {left: x + 'px', top: y + 'px', width: width + 'px', height: height + 'px'});
  }

  // ---- The picture ----

  // The full-screen canvas's size in device pixels.
  function screenPixels() {
    const ratio = window.devicePixelRatio || 1;
    return {width: Math.round(window.innerWidth * ratio), height: Math.round(window.innerHeight * ratio)};
  }

  // The program answers by choosing the desktop's pixel size again, placing
  // its window anew and showing its page scaled to the new size.
  window.addEventListener('resize', () => {
    if (!events.some((event) => event[0] === kEventScreenResized))
      events.push([kEventScreenResized, 0, 0, 0]);
  });

  // ---- Dialogs and message boxes ----

  function dialogFrame(caption) {
    const dialog = document.createElement('div');
    dialog.className = 'dialog';
    dialog.setAttribute('role', 'dialog');
    dialog.setAttribute('aria-modal', 'true');
    dialog.setAttribute('aria-labelledby', 'quil-dialog-caption');
    const title = document.createElement('div');
    title.className = 'dialog-caption';
    title.id = 'quil-dialog-caption';
    title.textContent = caption;
    dialog.append(title);
    return dialog;
  }

  // Item kinds as the program numbers them (resource_records.h's
  // DialogItemKind; a test holds the two equal).
  const kDefPushButton = 0;
  const kPushButton = 1;
  const kAutoCheckBox = 2;
  const kText = 3;
  const kIcon = 4;

  // The dialog being built or run: {element, body, checks, controls,
  // focus, waiting, take}: what the viewer did waits in waiting until the
  // program takes it. The program lays it out in pixels and decides every
  // key and click; the page shows what it is told.
  let dialog = null;

  function openDialog(caption, face, pixelSize, width, height, messageBox) {
    const element = dialogFrame(caption);
    if (messageBox) element.classList.add('message-box');
    const closeBox = make('button', 'close-box', '\u00d7');
    closeBox.tabIndex = -1;
    closeBox.addEventListener('click', () => reportDialog([kEventDialogClose, 0, 0]));
    element.firstChild.append(closeBox);
    const body = document.createElement('div');
    body.className = 'dialog-body';
    Object.assign(body.style, {width: width + 'px', height: height + 'px',
                               font: fontOf(face, pixelSize)});
    element.append(body);
    dialog = {element, body, checks: new Map(), controls: new Map(), focus: null, waiting: [],
              take: null};
  }

  function reportDialog(event) {
    if (!dialog) return;
    if (dialog.take) {
      const take = dialog.take;
      dialog.take = null;
      take(event);
    } else {
      dialog.waiting.push(event);
    }
  }

  // A control's click is a report: the box ticks, and the focus moves, only
  // when the program says so.
  function reportClick(element, id) {
    element.addEventListener('click', (event) => {
      event.preventDefault();
      reportDialog([kEventDialogClick, id, 0]);
    });
    element.addEventListener('mousedown', (event) => event.preventDefault());
  }

  function addDialogItem(item) {
    const {body} = dialog;
    let element;
    if (item.kind === kDefPushButton || item.kind === kPushButton) {
      element = document.createElement('button');
      element.textContent = item.text.replace(/&(.)/g, '$1');
      element.id = 'quil-button-' + item.id;
      reportClick(element, item.id);
    } else if (item.kind === kAutoCheckBox) {
      element = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.id = 'quil-check-' + item.id;
      box.tabIndex = -1;
      dialog.checks.set(item.id, box);
      element.append(box, item.text.replace(/&(.)/g, '$1'));
      reportClick(element, item.id);
    } else if (item.kind === kIcon) {
      element = item.icon ? canvasOf(item.icon.rgba, item.icon.width, item.icon.height)
                          : document.createElement('div');
      element.className = 'icon';
    } else {
      element = make('div', 'text', item.text);
    }
    if (element.tagName === 'BUTTON') element.tabIndex = -1;
    Object.assign(element.style, {left: item.x + 'px', top: item.y + 'px',
                                  width: item.width + 'px', height: item.height + 'px'});
    if (item.id >= 0) dialog.controls.set(item.id, element);
    body.append(element);
  }

  // A box or dialog goes into the modal layer unseen; once the program has
  // measured it, it opens where the program places it.
  function presentModal(element) {
    const layer = byId('quil-modal');
    element.style.visibility = 'hidden';
    layer.replaceChildren(element);
    layer.hidden = false;
  }

  function measureModal() {
    const element = byId('quil-modal').firstChild;
    if (!element) return {width: 0, height: 0, captionWidth: 0};
    const caption = element.querySelector('.dialog-caption');
    const context = document.createElement('canvas').getContext('2d');
    context.font = getComputedStyle(caption).font;
    return {width: element.offsetWidth, height: element.offsetHeight,
            captionWidth: Math.ceil(context.measureText(caption.textContent).width)};
  }

  // The browser moves its focus to the control the program names once the
  // dialog can be seen (a hidden element takes no focus).
  function focusDialogControl() {
    const element = dialog && dialog.controls.get(dialog.focus);
    const target = element && (element.tagName === 'LABEL' ? element.firstChild : element);
    if (target) target.focus({preventScroll: true});
  }

  function placeModal(x, y, width) {
    const element = byId('quil-modal').firstChild;
    if (!element) return;
    Object.assign(element.style, {left: x + 'px', top: y + 'px', width: width + 'px', visibility: ''});
    focusDialogControl();
  }

  // Puts the dialog into the modal layer and gives it the keyboard: every
  // key goes to the program, which decides what it does.
  function showDialog() {
    presentModal(dialog.element);
    modal = {keydown: (event) => {
      event.preventDefault();
      const key = virtualKey(event.code, event.key);
      if (key !== 0) reportDialog([kEventDialogKey, key, modifiersOf(event)]);
    }};
  }

  // Waits for what the viewer does next in the shown dialog: a control
  // clicked, its close box, or a key.
  function waitDialogEvent() {
    if (dialog.waiting.length) return Promise.resolve(dialog.waiting.shift());
    return new Promise((resolve) => { dialog.take = resolve; });
  }

  // The focus on control id, push button defaultButton shown as the one
  // Enter presses.
  function setDialogFocus(id, defaultButton) {
    if (!dialog) return;
    dialog.focus = id;
    for (const [controlId, element] of dialog.controls) {
      element.classList.toggle('focused', controlId === id);
      if (element.tagName === 'BUTTON') element.classList.toggle('default', controlId === defaultButton);
    }
    if (dialog.element.style.visibility !== 'hidden') focusDialogControl();
  }

  function closeDialog() {
    if (!dialog) return;
    if (byId('quil-modal').firstChild === dialog.element) {
      modal = null;
      byId('quil-modal').hidden = true;
      byId('quil-modal').replaceChildren();
    }
    dialog = null;
  }

  // ---- Text ----

  const textCanvas = document.createElement('canvas');
  const textContext = () => textCanvas.getContext('2d', {willReadFrequently: true});

  // A face the browser does not have is its sans-serif face, as the
  // desktop's font configuration answers such names.
  function fontOf(face, pixelSize) {
    return `${pixelSize}px "${face}", sans-serif`;
  }

  // Metrics of a face as the canvas reports them; the program takes the
  // title face's from the face's own tables.
  function fontMetrics(face, pixelSize) {
    const context = textContext();
    context.font = fontOf(face, pixelSize);
    const metrics = context.measureText('');
    return {ascent: Math.round(metrics.fontBoundingBoxAscent),
            descent: Math.round(metrics.fontBoundingBoxDescent), leading: 0};
  }

  function textAdvance(face, pixelSize, stretch, text) {
    const context = textContext();
    context.font = fontOf(face, pixelSize);
    context.fontKerning = 'none';
    return context.measureText(text).width * stretch / 100;
  }

  // White text on black in a width x height mask, the baseline at y: 255
  // where a pixel's centre lies inside a glyph, 0 elsewhere, in the red byte
  // of RGBA pixels. The text is drawn at kTextSampling times the size and
  // sampled at the pixel centres, as an aliased outline fill decides.
  const kTextSampling = 16;
  function drawText(face, pixelSize, stretch, text, x, y, width, height) {
    const S = kTextSampling;
    textCanvas.width = Math.max(width, 1) * S;
    textCanvas.height = Math.max(height, 1) * S;
    const context = textContext();
    context.fillStyle = '#000';
    context.fillRect(0, 0, textCanvas.width, textCanvas.height);
    context.font = fontOf(face, pixelSize);
    context.fontKerning = 'none';
    context.fillStyle = '#fff';
    context.setTransform(S * stretch / 100, 0, 0, S, S * x, 0);
    context.fillText(text, 0, y);
    context.setTransform(1, 0, 0, 1, 0, 0);
    const big = context.getImageData(0, 0, textCanvas.width, textCanvas.height).data;
    const mask = new Uint8ClampedArray(Math.max(width, 1) * Math.max(height, 1) * 4);
    for (let row = 0; row < height; ++row)
      for (let column = 0; column < width; ++column)
        mask[(row * width + column) * 4] =
            big[((row * S + S / 2) * textCanvas.width + column * S + S / 2) * 4] >= 128 ? 255 : 0;
    return mask;
  }

  // ---- The desktop: its pixel size, the window's place, the end ----

  // Each desktop pixel is scale CSS pixels: the window and its boxes are
  // drawn at that size, as the desktop build draws them at its scale.
  function setDesktopScale(scale) {
    const desktop = byId('quil-desktop');
    desktop.style.zoom = scale;
    desktop.style.width = window.innerWidth / scale + 'px';
    desktop.style.height = window.innerHeight / scale + 'px';
  }
  window.addEventListener('resize', () => {
    const scale = Number(byId('quil-desktop').style.zoom) || 1;
    setDesktopScale(scale);
  });

  // Where a desktop program's window goes when the program ends, the page
  // says that it ended (and, after a failure, what the program said last),
  // with a button that starts it again.
  function showEnded(text) {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    for (const id of ['quil-desktop', 'quil-screen']) byId(id).hidden = true;
    const ended = make('div', 'ended');
    ended.id = 'quil-ended';
    ended.append(make('p', 'ended-title', 'Quil has ended.'));
    if (text) ended.append(make('p', 'ended-text', text));
    const again = make('button', 'ended-again page-control', 'Start again');
    again.addEventListener('click', () => location.reload());
    ended.append(again);
    document.body.append(ended);
    again.focus();
  }

  // ---- Test mode: the frames' digests and the summary ----

  const digests = [];

  function recordFrame(bytes) {
    digests.push(crypto.subtle.digest('SHA-256', bytes));
  }

  async function finishRun(summary, timing) {
    const hashes = await Promise.all(digests);
    const lines = hashes.map((hash, n) => n + ' ' + Array.from(new Uint8Array(hash), (b) => b.toString(16).padStart(2, '0')).join(''));
    const pre = document.createElement('pre');
    pre.id = 'quil-frames';
    for (const [name, value] of Object.entries(timing)) pre.dataset[name] = value;
    pre.textContent = lines.join('\n') + (lines.length ? '\n' : '');
    document.body.append(pre);
    document.title = summary;
  }

  return {
    events,
    addPopup, addMenuItem, showMenu, addToolButton,
    nameToolButton, addStatusPane, setStatusPaneArea, setStatusPaneText, statusPaneWidth,
    lockedKeys: () => lockedKeys,
    setDesktopScale,
    moveWindow: (x, y) => {
      Object.assign(byId('quil-window').style, {left: x + 'px', top: y + 'px'});
    },
    showEnded,
    setMenuBarVisible: (visible) => {
      byId('quil-menubar').hidden = !visible;
    },
    setBarVisible: (bar, visible) => {
      byId(bar === 0 ? 'quil-toolbar' : 'quil-statusbar').hidden = !visible;
    },
    setBarGeometry: placeBar,
    setTitle: (title) => {
      if (!testMode) document.title = title;
    },
    showWindow: (shown) => {
      byId('quil-window').hidden = !shown;
    },
    setClientSize: (width, height) => {
      const client = byId('quil-client');
      client.style.width = width + 'px';
      client.style.height = height + 'px';
    },
    showClient: (rgba, width, height) => {
      const canvas = byId('quil-picture');
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      canvas.getContext('2d').putImageData(new ImageData(rgba, width, height), 0, 0);
    },
    enterDisplayMode: () => {
      wantFullscreen = true;
      byId('quil-screen').hidden = false;
      requestRealFullscreen();
    },
    screenPixels,
    leaveDisplayMode: () => {
      QuilScreen.hide();
      wantFullscreen = false;
      byId('quil-screen').hidden = true;
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    },
    openDialog, addDialogItem, showDialog, waitDialogEvent, setDialogFocus, closeDialog,
    measureModal, placeModal,
    setDialogCheck: (id, checked) => {
      if (dialog && dialog.checks.get(id)) dialog.checks.get(id).checked = checked;
    },
    fontMetrics, textAdvance, drawText,
    openUrl: (url) => window.open(url, '_blank', 'noopener'),
    // A press and release of the key a gesture stands for, named by its
    // code on a US keyboard.
    pressKey: (code) => {
      if (!programRuns()) return;
      const letter = /^(?:Key|Digit)(.)$/.exec(code);
      const key = virtualKey(code, letter ? letter[1] : '');
      events.push([kEventKeyDown, key, 0], [kEventKeyUp, key, 0]);
    },
    recordFrame, finishRun,
    // The page's own full-screen button: as a click on the picture.
    resume: () => {
      fullscreenLost = false;
      activate(true);
      requestRealFullscreen();
    },
  };
})();

