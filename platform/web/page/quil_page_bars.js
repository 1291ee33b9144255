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
