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
