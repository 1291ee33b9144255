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

  let modal = null;          // the open dialog or box: {keydown(event)}
  let wantFullscreen = false; // full screen asked for and not yet granted
  const statusPanes = [];     // the panes' own texts

  // The page's parts (quil_page_*.js, joined in the order platform/web/
  // CMakeLists.txt lists them) share the names above and one another's.

@QUIL_PAGE_PARTS@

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

