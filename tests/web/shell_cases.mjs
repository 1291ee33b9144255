// The shell table (tests/shell/shell_cases.json) in the browser: every case
// opens the page in a fresh browser context of headless Chromium, presses
// its keys and clicks with puppeteer's real key and mouse events, and reads
// what follows from screenshots and the page's elements: the window, its
// menus, the modal layer's dialog or box, the full-screen layer, the status
// panes, the help page opened, the "Quil has ended." screen.
//
//   node shell_cases.mjs SITE_DIR TABLE ARTEFACT_DIR
import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {decodePng, launchBrowser, serve, sleep} from './page_driver.mjs';

const [site, tablePath, artefacts] = process.argv.slice(2);
mkdirSync(artefacts, {recursive: true});
const table = JSON.parse(readFileSync(tablePath, 'utf8'));

// Each case ends within this, and waits at most kExpectMs for what it expects.
const kCaseMs = 60000;
const kExpectMs = 8000;
// The program takes the page's events once an animation frame.
const kKeyPauseMs = 300;

// puppeteer's names of the table's keys.
const kKeys = {Esc: 'Escape', Enter: 'Enter', Tab: 'Tab', Space: 'Space', Alt: 'Alt',
               Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown',
               KeypadEnter: 'NumpadEnter'};
const keyName = (key) => kKeys[key] || (key.length === 1 ? `Key${key}` : key);

// The letters of a layout by the place of their key on a US keyboard: the
// page's code names the place, its key the letter.
const kLayouts = {
  'us dvorak': {places: ['qwertyuiop', 'asdfghjkl;', 'zxcvbnm,./'],
                letters: ["',.pyfgcrl", 'aoeuidhtns', ';qjkxbmwvz']},
};
const kPunctuationCodes = {';': 'Semicolon', ',': 'Comma', '.': 'Period', '/': 'Slash'};
// The code of the key that gives letter in layout, or null for a US keyboard.
function layoutCode(layout, letter) {
  if (!layout) return null;
  const {places, letters} = kLayouts[layout];
  for (let row = 0; row < places.length; ++row) {
    const at = letters[row].indexOf(letter.toLowerCase());
    if (at >= 0) return kPunctuationCodes[places[row][at]] || `Key${places[row][at].toUpperCase()}`;
  }
  throw new Error(`no ${letter} in the ${layout} layout`);
}

// ---- Colours, as tests/support/screen_colours.h tells them ----

const brightness = ([r, g, b]) => r + g + b;
const isTitleGradient = ([r, g, b]) => b > r && r >= g;
const isStripeBlue = ([r, g, b]) => b > g && g > r;
const isDiscColour = (c) => {
  const low = Math.min(...c), high = Math.max(...c), middle = c[0] + c[1] + c[2] - low - high;
  return low === 0 && high === 255 && middle > 0 && middle < 255;
};
const isDark = (c) => Math.max(...c) < 100;

function count(shot, rect, match) {
  let pixels = 0;
  const colours = new Set();
  for (let y = rect.y; y < rect.y + rect.height; ++y)
    for (let x = rect.x; x < rect.x + rect.width; ++x) {
      const c = shot.pixel(x, y);
      if (!match(c)) continue;
      ++pixels;
      colours.add((c[0] << 16) | (c[1] << 8) | c[2]);
    }
  return {pixels, colours: colours.size};
}

function rightEdge(picture) {
  const width = Math.max(1, Math.floor(picture.width * 15 / 320));
  return {x: picture.x + picture.width - width, y: picture.y, width, height: picture.height};
}

function mixedRows(shot, rect) {
  let rows = 0;
  for (let y = rect.y; y < rect.y + rect.height; ++y) {
    const first = shot.pixel(rect.x, y).join();
    for (let x = rect.x + 1; x < rect.x + rect.width; ++x)
      if (shot.pixel(x, y).join() !== first) {
        ++rows;
        break;
      }
  }
  return rows;
}

function showsTunnel(shot, picture) {
  const stripes = count(shot, picture, isStripeBlue);
  const edge = rightEdge(picture);
  return stripes.colours >= 8 && stripes.pixels >= picture.width * picture.height / 10 &&
         count(shot, picture, isDiscColour).colours >= 8 && mixedRows(shot, edge) >= edge.height / 2;
}

function showsTitle(shot, picture) {
  const edge = rightEdge(picture);
  return count(shot, edge, (c) => !isTitleGradient(c)).pixels === 0 &&
         brightness(shot.pixel(edge.x, edge.y)) < brightness(shot.pixel(edge.x, edge.y + edge.height - 1)) &&
         count(shot, edge, isTitleGradient).colours >= 8;
}

function meanBrightness(shot, rect) {
  let sum = 0;
  for (let y = rect.y; y < rect.y + rect.height; ++y)
    for (let x = rect.x; x < rect.x + rect.width; ++x) sum += brightness(shot.pixel(x, y));
  return rect.width * rect.height ? sum / (rect.width * rect.height) : 0;
}

// The column right of the message text in the status line: the end of the
// first run of dark columns whose gaps are narrower than 12 pixels.
function messageEnd(shot, line) {
  let end = -1, gap = 0;
  for (let x = line.x; x < line.x + line.width; ++x) {
    let dark = false;
    for (let y = line.y; y < line.y + line.height && !dark; ++y) dark = isDark(shot.pixel(x, y));
    if (dark && (end < 0 || gap < 12)) end = x;
    if (!dark && end >= 0 && ++gap >= 12) break;
    if (dark) gap = 0;
  }
  return end;
}

// ---- The page's state ----

// Rectangles of the page's parts in whole pixels, and what they show.
async function pageState(page) {
  return page.evaluate((captions) => {
    const shown = (element) => !!element && !element.closest('[hidden]') &&
                               element.getClientRects().length > 0;
    const rect = (element) => {
      if (!shown(element)) return null;
      const r = element.getBoundingClientRect();
      return {x: Math.round(r.x), y: Math.round(r.y), width: Math.round(r.width), height: Math.round(r.height)};
    };
    const byId = (id) => document.getElementById(id);
    const bar = byId('quil-menubar');
    const titles = Array.from(document.querySelectorAll('#quil-menubar > .popup-title'));
    const barColour = bar ? getComputedStyle(bar).backgroundColor : '';
    const modal = byId('quil-modal');
    const box = shown(modal) ? modal.querySelector('.message-box') : null;
    const dialog = shown(modal) ? modal.querySelector('.dialog') : null;
    // The caption's own text, without its close box's.
    const caption = dialog ? Array.from(dialog.querySelector('.dialog-caption').childNodes)
                                 .filter((node) => node.nodeType === Node.TEXT_NODE)
                                 .map((node) => node.textContent).join('') : null;
    const message = document.querySelector('#quil-statusbar .message');
    const next = message && message.nextElementSibling;
    const ended = byId('quil-ended');
    return {
      loading: shown(byId('quil-loading')) && shown(byId('quil-progress')),
      viewport: {width: window.innerWidth, height: window.innerHeight},
      window: rect(byId('quil-window')),
      picture: rect(byId('quil-picture')),
      statusbar: rect(byId('quil-statusbar')),
      fullScreen: shown(byId('quil-screen')),
      titles: titles.map((title) => ({name: title.firstChild.textContent, rect: rect(title),
                                      lit: getComputedStyle(title).backgroundColor !== barColour &&
                                           getComputedStyle(title).backgroundColor !== 'rgba(0, 0, 0, 0)'})),
      items: titles.filter((title) => shown(title.querySelector('.menu')))
                   .flatMap((title) => Array.from(title.querySelectorAll('.menu-item')).map(rect)),
      tools: Array.from(document.querySelectorAll('#quil-toolbar > .tool-button')).map(rect),
      popups: titles.filter((title) => shown(title.querySelector('.menu')))
                    .map((title) => title.firstChild.textContent),
      dialog: box ? 'box' : (dialog ? (captions[caption] || caption) : null),
      dialogRect: rect(dialog),
      dialogBody: rect(dialog && dialog.querySelector('.dialog-body')),
      closeBox: rect(dialog && dialog.querySelector('.close-box')),
      boxText: box ? box.querySelector('.text').textContent : null,
      checks: dialog ? Object.fromEntries(Array.from(dialog.querySelectorAll('input[type=checkbox]'))
                                              .map((input) => [input.id, input.checked])) : {},
      messageFits: !message || (message.scrollWidth <= message.clientWidth &&
                                (!next || message.getBoundingClientRect().right <=
                                          next.getBoundingClientRect().left)),
      statusText: (document.querySelector('#quil-statusbar > .pane') || {textContent: null}).textContent,
      ended: shown(ended),
      endedText: ended ? (ended.querySelector('.ended-text') || {textContent: ''}).textContent : '',
    };
  }, Object.fromEntries(Object.entries(table.dialogs).map(([name, d]) => [d.caption, name])));
}

// The page as it shows, kept as NAME.png in the case's artefact folder.
let caseFolder = artefacts;
async function screenshot(page, name) {
  // A page behind another (the help page F1 opens) draws no frames.
  await page.bringToFront();
  const png = Buffer.from(await page.screenshot());
  writeFileSync(join(caseFolder, `${name}.png`), png);
  return decodePng(png);
}

// The middle rows of the picture, in the window or full screen (4:3 in the
// middle of the page).
function pictureProbe(state, viewport) {
  let picture = state.picture;
  if (state.fullScreen) {
    const width = Math.min(viewport.width, Math.floor(viewport.height * 4 / 3));
    const height = Math.floor(width * 3 / 4);
    picture = {x: Math.floor((viewport.width - width) / 2), y: Math.floor((viewport.height - height) / 2), width, height};
  }
  if (!picture) return null;
  return {x: picture.x, y: picture.y + Math.floor(picture.height * 35 / 100),
          width: picture.width, height: Math.floor(picture.height * 40 / 100)};
}

// A control of the open dialog in page pixels, from its dialog units.
function controlRect(state, name) {
  const dialog = table.dialogs[state.dialog];
  const at = dialog && dialog.controls[name];
  if (!at || !state.dialogBody) return null;
  const x = state.dialogBody.width / dialog.size[0], y = state.dialogBody.height / dialog.size[1];
  return {x: state.dialogBody.x + at[0] * x, y: state.dialogBody.y + at[1] * y,
          width: at[2] * x, height: at[3] * y};
}

const centre = (r) => ({x: r.x + r.width / 2, y: r.y + r.height / 2});

// ---- One case ----

async function runCase(browser, base, c) {
  caseFolder = join(artefacts, c.name);
  mkdirSync(caseFolder, {recursive: true});
  const screen = c.screen || [1280, 720];
  const viewport = {width: screen[0], height: screen[1]};
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  const opened = [];
  context.on('targetcreated', (target) => opened.push(target.url()));
  const locks = {CapsLock: false, NumLock: false};
  // A letter in the case's layout: a real key event (through the browser's
  // input) whose code is the key's place and whose key is the letter.
  const cdp = c.layout ? await page.createCDPSession() : null;
  const pressLetter = async (letter, alt) => {
    const code = layoutCode(c.layout, letter);
    if (!code) return page.keyboard.press(keyName(letter.toUpperCase()));
    const key = letter.toLowerCase();
    const event = {code, key, windowsVirtualKeyCode: key.toUpperCase().charCodeAt(0), modifiers: alt ? 1 : 0};
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', ...event, ...(alt ? {} : {text: key})});
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...event});
  };
  const pressKey = async (key) => {
    if (key.length === 1) return pressLetter(key, false);
    return page.keyboard.press(keyName(key));
  };
  let mark = null;
  const failures = [];
  // A case that takes too long loses its context, which ends whatever it
  // waits for.
  let timedOut = false;
  const timer = setTimeout(() => {
    timedOut = true;
    context.close().catch(() => {});
  }, kCaseMs);
  try {
    const query = c.system ? `?system=${encodeURIComponent(c.system)}` : '';
    const variant = c.data === 'none' ? 'without-pack/' : c.start === 'loading' ? 'slow/' : '';
    await page.goto(`${base}/${variant}${query}`);
    const until = async (condition, what, ms = 20000) => {
      const end = Date.now() + ms;
      for (;;) {
        const state = await pageState(page);
        if (await condition(state)) return state;
        if (Date.now() > end) throw new Error(`${what} did not come`);
        await sleep(200);
      }
    };
    const titleShown = async (state) => {
      const probe = pictureProbe(state, viewport);
      return probe && showsTitle(await screenshot(page, 'start'), probe);
    };
    if (c.start === 'box') {
      await until((state) => state.dialog === 'box', 'a box');
    } else if (c.start === 'loading') {
      await until((state) => state.loading, 'the loading page');
    } else {
      await until(async (state) => state.fullScreen && await titleShown(state), 'full screen');
      if (c.start === 'window') {
        await pressKey('P');
        await pressKey('F4');
        await until(async (state) => !state.fullScreen && state.window && await titleShown(state),
                    'the window after P and F4');
      }
    }

    let n = 0;
    for (const step of c.steps) {
      ++n;
      const where = `step ${n} ${JSON.stringify(step)}`;
      if (step.key) {
        const key = step.key;
        if (key in locks) {
          // puppeteer cannot set the keyboard's lock state: the lock key is
          // a page event that carries it, as the keyboard's would.
          locks[key] = !locks[key];
          await page.evaluate((code, state) => {
            for (const type of ['keydown', 'keyup'])
              document.dispatchEvent(new KeyboardEvent(type, {
                code, key: code, bubbles: true,
                modifierCapsLock: state.CapsLock, modifierNumLock: state.NumLock}));
          }, key, locks);
        } else if (key.startsWith('Alt+')) {
          await page.keyboard.down('Alt');
          if (key.length === 5) await pressLetter(key.slice(4), true);
          else await page.keyboard.press(keyName(key.slice(4)));
          await page.keyboard.up('Alt');
        } else {
          await pressKey(key);
        }
        await sleep(kKeyPauseMs);
      } else if (step.click || step.move) {
        const target = step.click || step.move;
        const state = await pageState(page);
        let rect = null;
        if (target.menu) rect = (state.titles.find((t) => t.name === target.menu) || {}).rect;
        if (target.control) rect = controlRect(state, target.control);
        if ('item' in target) rect = state.items[target.item] || null;
        if ('tool' in target) rect = state.tools[target.tool] || null;
        if (!rect) throw new Error(`${where}: nothing to point at`);
        const at = centre(rect);
        // An item is pointed at near its left, straight below its title, as
        // a hand moves down a popup without crossing the next title.
        if ('item' in target) at.x = rect.x + Math.min(12, rect.width / 4);
        if (step.click) await page.mouse.click(at.x, at.y);
        else await page.mouse.move(at.x, at.y, {steps: 4});
        await sleep(kKeyPauseMs);
      } else if (step.away) {
        // Another program for the page is the browser's own Esc leaving its
        // full screen: the browser then tells the page so.
        await page.evaluate(async () => {
          if (document.fullscreenElement) await document.exitFullscreen();
          else document.dispatchEvent(new Event('fullscreenchange'));
        });
        await sleep(kKeyPauseMs);
      } else if (step.back) {
        // The browser gives its full screen back only to a key or a click:
        // the viewer's key that brings the page back.
        await page.keyboard.press(keyName(step.back));
        await sleep(kKeyPauseMs);
      } else if (step.close) {
        const state = await pageState(page);
        if (!state.closeBox) throw new Error(`${where}: the dialog has no close box`);
        const at = centre(state.closeBox);
        await page.mouse.click(at.x, at.y);
        await sleep(kKeyPauseMs);
      } else if (step.resize) {
        await page.setViewport({width: step.resize[0], height: step.resize[1]});
        viewport.width = step.resize[0];
        viewport.height = step.resize[1];
        await sleep(kKeyPauseMs);
      } else if (step.mark) {
        const state = await pageState(page);
        const shot = await screenshot(page, 'mark');
        mark = {shot, state, brightness: meanBrightness(shot, pictureProbe(state, viewport))};
      } else if (step.expect) {
        let wrong = [];
        const end = Date.now() + kExpectMs;
        do {
          wrong = check(step.expect, await pageState(page), await screenshot(page, 'now'));
          if (!wrong.length) break;
          await sleep(250);
        } while (Date.now() < end);
        if (wrong.length) {
          failures.push(`${where}: ${wrong.join('; ')}`);
          break;
        }
      }
    }
  } catch (error) {
    failures.push(timedOut ? `no end within ${kCaseMs} ms` : error.message);
  } finally {
    clearTimeout(timer);
    await context.close().catch(() => {});
  }
  return failures;

  function check(expect, state, shot) {
    const wrong = [];
    const want = (what, expected, seen) => {
      if (JSON.stringify(expected) !== JSON.stringify(seen))
        wrong.push(`${what}: expected ${JSON.stringify(expected)}, is ${JSON.stringify(seen)}`);
    };
    // A text the table names: all of it, or its first lines and then lines
    // each said once (the folders a missing pack was looked for in).
    const wantText = (what, expected, seen) => {
      const more = (seen || '').startsWith(`${expected}\n`) ? seen.slice(expected.length + 1).split('\n') : [];
      if (seen !== expected && !(more.length && more.every(Boolean) && new Set(more).size === more.length))
        wrong.push(`${what}: expected ${JSON.stringify(expected)}, is ${JSON.stringify(seen)}`);
    };
    if ('ended' in expect) {
      want('ended', true, state.ended);
      // The page has no exit status: a load error's text says it failed.
      if (state.ended) want('ended with an error', expect.ended !== 0, state.endedText !== '');
      if (state.ended && 'ended_text' in expect)
        wantText('the ended screen\'s text', table.texts[expect.ended_text], state.endedText);
      return wrong;
    }
    if (state.ended) return ['ended'];
    if ('main_window' in expect) want('main window', expect.main_window, !!state.window);
    if ('menu' in expect) want('open menu', expect.menu === null ? [] : [expect.menu], state.popups);
    if ('lit' in expect) want('lit titles', expect.lit, state.titles.filter((t) => t.lit).length);
    if ('dialog' in expect) want('dialog', expect.dialog, state.dialog);
    if ('box_text' in expect) wantText('box text', table.texts[expect.box_text], state.boxText);
    const placed = state.dialogRect || (state.dialog === 'box' ? state.dialogRect : null);
    if (('centred' in expect || 'behind' in expect) && !placed) wrong.push('no dialog to place');
    if ('centred' in expect && placed) {
      if (!state.window) wrong.push('no window to centre over');
      else {
        const a = centre(placed), b = centre(state.window);
        if (Math.abs(a.x - b.x) + Math.abs(a.y - b.y) > 12)
          wrong.push(`the dialog's centre lies ${Math.round(a.x - b.x)}, ${Math.round(a.y - b.y)} from the window's`);
      }
    }
    if ('behind' in expect && placed && state.picture) {
      let shown = 0, gradient = 0;
      const p = state.picture;
      for (let y = p.y; y < p.y + p.height; ++y)
        for (let x = p.x; x < p.x + p.width; ++x) {
          if (x >= placed.x - 8 && x < placed.x + placed.width + 8 && y >= placed.y - 8 &&
              y < placed.y + placed.height + 8) continue;
          ++shown;
          gradient += isTitleGradient(shot.pixel(x, y));
        }
      if (!shown || gradient < shown / 2) wrong.push(`${gradient} of ${shown} pixels beside the box show the title`);
    } else if ('behind' in expect && !state.picture) {
      wrong.push('no window behind the box');
    }
    if ('prompt' in expect) {
      const expected = expect.prompt === 'idle' ? mark.state.statusText
                     : expect.prompt === 'empty' ? '' : table.texts[expect.prompt];
      want('prompt', expected, state.statusText);
    }
    if ('dialog_size' in expect) {
      const size = table.dialogs[state.dialog]?.pixels?.[expect.dialog_size];
      const body = state.dialogBody;
      if (!size) wrong.push(`no size of the dialog at pixel size ${expect.dialog_size}`);
      else if (!body || Math.abs(body.width - size[0]) > 1 || Math.abs(body.height - size[1]) > 1)
        wrong.push(`dialog size: expected ${size[0]} x ${size[1]}, is ${body ? `${body.width} x ${body.height}` : 'none'}`);
    }
    if ('full_screen' in expect) want('full screen', expect.full_screen, state.fullScreen);
    const probe = pictureProbe(state, {width: shot.width, height: shot.height});
    if ('scene' in expect)
      want('scene', expect.scene, !probe ? 'none' : showsTunnel(shot, probe) ? 'tunnel'
                                                   : showsTitle(shot, probe) ? 'title' : 'neither');
    if ('brighter' in expect) {
      const now = probe ? meanBrightness(shot, probe) : 0;
      const seen = now > mark.brightness * 1.1 + 10 ? 'brighter'
                 : Math.abs(now - mark.brightness) <= mark.brightness * 0.05 + 2 ? 'same' : 'changed';
      if (seen !== (expect.brighter ? 'brighter' : 'same'))
        wrong.push(`brightness: ${seen} (${now.toFixed(1)} against ${mark.brightness.toFixed(1)})`);
    }
    for (const [name, ticked] of Object.entries(expect.ticked || {})) {
      const id = `quil-check-${table.dialogs[state.dialog]?.ids?.[name]}`;
      want(`${name} ticked`, ticked, state.checks[id]);
    }
    if ('status_fits' in expect) want('the idle text fits its pane', expect.status_fits, state.messageFits);
    if ('status' in expect) {
      const line = state.statusbar;
      if (!line) wrong.push('no status line');
      else {
        let changed = 0, leftmost = line.x + line.width;
        for (let y = line.y; y < line.y + line.height; ++y)
          for (let x = line.x; x < line.x + line.width; ++x)
            if (shot.pixel(x, y).join() !== mark.shot.pixel(x, y).join()) {
              ++changed;
              leftmost = Math.min(leftmost, x);
            }
        const end = messageEnd(mark.shot, line);
        if (expect.status === 'idle' && changed > 0)
          wrong.push(`${changed} status line pixels differ from the mark, from column ${leftmost - line.x}`);
        if (expect.status === 'lit' && (changed < 10 || leftmost <= end + 2))
          wrong.push(`${changed} status line pixels differ from the mark, from column ${leftmost - line.x}; ` +
                     `the message ends at ${end - line.x}`);
      }
    }
    if ('loading' in expect) want('loading', expect.loading, state.loading);
    if ('window_centred' in expect) {
      if (!state.window) wrong.push('no window to centre');
      else {
        const a = centre(state.window);
        const dx = Math.round(a.x - state.viewport.width / 2), dy = Math.round(a.y - state.viewport.height / 2);
        want('the window centred', expect.window_centred, Math.abs(dx) + Math.abs(dy) <= 12);
        if (Math.abs(dx) + Math.abs(dy) > 12) wrong.push(`the window's centre lies ${dx}, ${dy} from the page's`);
      }
    }
    if ('window_scale' in expect)
      want('picture width', 320 * expect.window_scale, state.picture ? state.picture.width : null);
    if ('help' in expect && !opened.some((url) => url.endsWith(`/${expect.help}`)))
      wrong.push(`opened ${JSON.stringify(opened)}`);
    return wrong;
  }
}

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}`;
const {browser, close} = await launchBrowser();
let failed = 0;
try {
  for (const c of table.cases) {
    if (c.only && c.only !== 'browser') {
      console.log(`skip ${c.name}: ${c.only} only, ${c.why}`);
      continue;
    }
    const started = Date.now();
    const failures = await runCase(browser, base, c);
    failed += failures.length ? 1 : 0;
    console.log(`${failures.length ? 'FAIL' : 'ok  '} ${c.name} (${Date.now() - started} ms)` +
                failures.map((f) => `\n     ${f}`).join(''));
  }
} finally {
  await close();
  server.close();
}
console.log(`${failed} of ${table.cases.length} cases failed`);
process.exit(failed ? 1 : 0);
