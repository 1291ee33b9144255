// The browser build in Debian's Chromium, headless: the test mode's frames
// against quil-render's, the title and the tunnel on screen, the full-screen
// picture of ?scale= as the page changes size, the sharp look of its pixels
// on a large page, a menu item chosen by the
// pointer, the window at the desktop's pixel size in the middle of a large
// page with its boxes over it and its status panes inside the status line,
// the browser's own Esc leaving its full screen, and the page after the
// program ended and started again; a first visit over a slow network and
// one whose fetches fail, a title face and a WebAssembly the page cannot
// use, a bad test query, touch on a phone, the site under a sub-path of
// another server, and a second visit offline. The keys, menus, dialogs and
// boxes of the window are the shell table's (shell_cases.mjs).
//
//   node page_test.mjs SITE_DIR QUIL_RENDER ARTEFACT_DIR
import {execFileSync, spawn} from 'node:child_process';
import {createHash} from 'node:crypto';
import {mkdtempSync, mkdirSync, readFileSync, rmSync, statSync, symlinkSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {KnownDevices} from 'puppeteer-core';
import {launchBrowser, serve, sleep} from './page_driver.mjs';
import {pictureLook} from './picture_look.mjs';

const [site, quilRender, artefacts] = process.argv.slice(2);
mkdirSync(artefacts, {recursive: true});

const kFrameBytes = 320 * 200 + 256 * 3;

let failures = 0;
function check(condition, what) {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
  if (!condition) failures++;
}

// quil-render's frames of the same run: per frame the SHA-256 of its bytes,
// and the bytes of the last frames.
function renderFrames(args, kept) {
  const dir = mkdtempSync(join(tmpdir(), 'quil-web-'));
  try {
    const out = join(dir, 'frames.raw');
    // quil-render finds quil.dat in its build folder, its working directory.
    const stdout = execFileSync(quilRender, [...args, '--out', out],
                                {encoding: 'utf8', cwd: dirname(quilRender)});
    const raw = readFileSync(out);
    const digests = [];
    const last = new Map();
    const count = Math.floor(raw.length / kFrameBytes);
    for (let n = 0; n < count; ++n) {
      const frame = raw.subarray(n * kFrameBytes, (n + 1) * kFrameBytes);
      digests.push(createHash('sha256').update(frame).digest('hex'));
      if (n >= count - kept) last.set(n, Buffer.from(frame));
    }
    return {digests, last, summary: stdout.trim().split('\n').pop()};
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

// The page's test mode with the same words as quil-render's command line;
// the bytes of frames keepFrom on are kept too.
async function pageFrames(browser, base, query, keepFrom) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument((from) => {
    window.keptFrames = new Map();
    let next = 0;
    document.addEventListener('DOMContentLoaded', () => {
      const record = QuilPage.recordFrame;
      QuilPage.recordFrame = (bytes) => {
        if (next++ >= from) window.keptFrames.set(next - 1, Array.from(bytes));
        record(bytes);
      };
    });
  }, keepFrom);
  await page.goto(`${base}/?test&${query}`);
  await page.waitForSelector('#quil-frames', {timeout: 240000});
  const result = await page.evaluate(() => {
    const pre = document.getElementById('quil-frames');
    return {lines: pre.textContent.trim().split('\n'), summary: document.title,
            frameMs: Number(pre.dataset.frameMs), measured: Number(pre.dataset.measuredFrames),
            kept: Array.from(window.keptFrames)};
  });
  await page.close();
  result.kept = new Map(result.kept.map(([n, bytes]) => [n, Buffer.from(bytes)]));
  return result;
}

// The title and ending screens' title text is rasterised by the browser,
// whose outline fill differs from the desktop's on single edge pixels: such
// a frame may differ from quil-render's only there, in pixels of the title
// text's own colours (42 glyph, 43 outline), by a few hundred pixels at most.
const kTitleColours = new Set([42, 43]);
const kMaxTitleEdgePixels = 400;
function titleEdgeDifference(actual, expected) {
  if (!actual || Buffer.compare(actual.subarray(320 * 200), expected.subarray(320 * 200)) !== 0)
    return Infinity;
  let differing = 0;
  for (let i = 0; i < 320 * 200; ++i) {
    if (actual[i] === expected[i]) continue;
    if (!kTitleColours.has(actual[i]) && !kTitleColours.has(expected[i])) return Infinity;
    differing++;
  }
  return differing;
}

// The ending screen stands 2 s before a run that plays through ends.
const kEndingFrames = 130;

async function compareRun(browser, base, args, query) {
  const expected = renderFrames(args, kEndingFrames);
  const started = Date.now();
  const actual = await pageFrames(browser, base, query, expected.digests.length - kEndingFrames);
  console.log(`     page run ${query}: ${Date.now() - started} ms, ` +
              `${actual.frameMs.toFixed(3)} ms a frame over ${actual.measured} frames`);
  check(actual.summary === expected.summary,
        `summary "${actual.summary}" is quil-render's "${expected.summary}"`);
  const lines = actual.lines.filter((line) => line.length > 0);
  check(lines.length === expected.digests.length,
        `${lines.length} frames, quil-render ${expected.digests.length}`);
  const differing = expected.digests.map((digest, n) => n).filter((n) => lines[n] !== `${n} ${expected.digests[n]}`);
  const edges = differing.map((n) => expected.last.has(n)
      ? titleEdgeDifference(actual.kept.get(n), expected.last.get(n)) : Infinity);
  const worst = edges.length ? Math.max(...edges) : 0;
  check(worst <= kMaxTitleEdgePixels,
        `every frame equals quil-render's, ${differing.length} title-text frames but for ` +
        `${worst} edge pixels of the title text` +
        (worst > kMaxTitleEdgePixels ? ` (frame ${differing[edges.indexOf(worst)]} differs elsewhere)` : ''));
  return actual;
}

// Colours in the shown picture (full screen or window), sampled: how many
// there are, and the samples.
async function pictureColours(page) {
  return page.evaluate(async () => {
    const screen = document.getElementById('quil-screen');
    const client = document.getElementById('quil-picture');
    const {data} = screen.hidden ? client.getContext('2d').getImageData(0, 0, client.width, client.height)
                                 : await QuilScreen.picture();
    const samples = [];
    for (let i = 0; i < data.length; i += 4 * 7) samples.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return {count: new Set(samples).size, fullScreen: !screen.hidden, samples};
  });
}

// The share of samples in which two pictures differ.
function changed(before, after) {
  if (before.samples.length !== after.samples.length) return 1;
  return before.samples.filter((colour, i) => colour !== after.samples[i]).length / before.samples.length;
}
// The tunnel after the title: most of the picture changes.
const kTunnelChange = 0.5;

// The full-screen layer's size in device pixels and the box around the
// picture's pixels that are not black, in the layer's device pixels (the
// canvas holds the picture, placed and sized by its style).
async function pictureBounds(page) {
  return page.evaluate(async () => {
    const ratio = window.devicePixelRatio || 1;
    const place = document.getElementById('quil-screen-picture').getBoundingClientRect();
    const picture = await QuilScreen.picture();
    const data = picture.data;
    let left = picture.width, top = picture.height, right = 0, bottom = 0;
    for (let y = 0; y < picture.height; ++y)
      for (let x = 0; x < picture.width; ++x) {
        const i = (y * picture.width + x) * 4;
        if (!(data[i] | data[i + 1] | data[i + 2])) continue;
        left = Math.min(left, x);
        top = Math.min(top, y);
        right = Math.max(right, x + 1);
        bottom = Math.max(bottom, y + 1);
      }
    const across = (x) => Math.round((place.left + x * place.width / picture.width) * ratio);
    const down = (y) => Math.round((place.top + y * place.height / picture.height) * ratio);
    return {width: Math.round(window.innerWidth * ratio), height: Math.round(window.innerHeight * ratio),
            left: across(left), top: down(top), right: across(right), bottom: down(bottom)};
  });
}

// The picture lies inside the 4:3 rectangle x, y, width, height of a screen
// of screenWidth x screenHeight, and covers most of it.
function checkPictureIn(bounds, screenWidth, screenHeight, x, y, width, height, what) {
  check(bounds.width === screenWidth && bounds.height === screenHeight &&
        bounds.left >= x && bounds.top >= y && bounds.right <= x + width &&
        bounds.bottom <= y + height && bounds.right - bounds.left > width / 2 &&
        bounds.bottom - bounds.top > height / 2,
        `${what}: the picture ${JSON.stringify(bounds)} lies in ${width} x ${height} at ${x}, ${y}`);
}

const fullScreenShown = (page, timeout = 20000) =>
  page.waitForFunction(() => !document.getElementById('quil-screen').hidden, {timeout});

// The title plays, then Space shows the tunnel.
async function checkPlays(page, what) {
  await fullScreenShown(page);
  await sleep(1000);
  const title = await pictureColours(page);
  await page.keyboard.press('Space');
  await sleep(1500);
  const tunnel = await pictureColours(page);
  check(title.count > 8 && changed(title, tunnel) > kTunnelChange,
        `${what}: the title (${title.count} colours) and the tunnel (${(100 * changed(title, tunnel)).toFixed(0)} % changed) play`);
}

// The page's own error text and whether it offers to try again.
const errorShown = (page) => page.evaluate(() => {
  const error = document.getElementById('quil-error');
  return {text: error.hidden ? '' : error.textContent, retry: !document.getElementById('quil-retry').hidden};
});

// While the files load the page says what it is and how much has come; a
// fetch that breaks is named, and trying again plays.
async function firstVisits(browser, base) {
  const slow = await browser.newPage();
  await slow.setViewport({width: 1024, height: 768});
  await slow.goto(`${base}/slow/`);
  await sleep(1200);
  await slow.screenshot({path: join(artefacts, 'loading.png')});
  const loading = await slow.evaluate(() => ({
    shown: !document.getElementById('quil-loading').hidden,
    about: document.querySelector('#quil-loading p').textContent,
    text: document.getElementById('quil-progress-text').textContent,
    value: document.getElementById('quil-progress').value,
    max: document.getElementById('quil-progress').max,
  }));
  check(loading.shown && /Space/.test(loading.about) && /^Loading: \d+ KB of \d+ KB$/.test(loading.text) &&
        loading.value > 0 && loading.value < loading.max,
        `a slow first visit shows what it is and "${loading.text}" (${loading.value} of ${loading.max})`);
  await fullScreenShown(slow);
  check(await slow.$eval('#quil-loading', (element) => element.hidden), 'the progress goes when the program starts');
  await slow.close();

  const flaky = await browser.newPage();
  await flaky.setViewport({width: 1024, height: 768});
  await flaky.goto(`${base}/flaky/`);
  await flaky.waitForSelector('#quil-error', {visible: true, timeout: 20000});
  const broken = await errorShown(flaky);
  await flaky.screenshot({path: join(artefacts, 'fetch-error.png')});
  check(broken.text.startsWith('quil.wasm could not be loaded: the network failed') && broken.retry,
        `a broken fetch is named, with a way to try again: "${broken.text}"`);
  await fetch(`${base}/flaky/mend`);
  // The page's own button takes its keys: Enter on it tries again.
  await flaky.focus('#quil-retry');
  await flaky.keyboard.press('Enter');
  await checkPlays(flaky, 'trying again with Enter');
  await flaky.close();
}

// What stops the program before it starts is named in the page, and in the
// test mode in its title too.
async function pageErrors(browser, base) {
  const cases = [
    ['corrupt-wasm/', /^quil\.wasm is not a program this browser can run/],
    ['extreme-face/', /^title-face\.ttf/],
    ['tall-face/', /^title-face\.ttf: its ascender, descender and line gap \(32767, -32768, 87\) are out of range$/],
    // Loaded again once past the browser's cache, then named.
    ['half-uploaded/', /^quil_share\.js is not of the same build as the page: the server holds files of two versions of Quil\.$/],
    ['?test&bogus=x', /^test mode: unknown word: bogus$/],
    ['?test&seed=1&fps=fast', /^test mode: bad fps: fast$/],
    ['?test&system=junk', /^test mode: unknown system word: junk$/],
  ];
  for (const [path, expected] of cases) {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`${base}/${path}`);
    await page.waitForSelector('#quil-error', {visible: true, timeout: 20000});
    const shown = await errorShown(page);
    const title = await page.title();
    const testMode = path.startsWith('?test');
    check(expected.test(shown.text) && (!testMode || title === shown.text) &&
          !errors.some((message) => /Aborted/.test(message)),
          `${path}: the page says "${shown.text}"${testMode ? `, titled "${title}"` : ''}`);
    await page.close();
  }
}

// A pack larger than the program takes (32 MiB) is refused as soon as
// that shows, announced or as it comes, and the program says that it could
// not load its data, as when the server has no pack. What the page read of
// it is its progress's last count less the other files; what reached the
// page (Chromium's Network.dataReceived) is more by what the browser read
// ahead, and what the server sent more by what the sockets hold.
async function packCap(browser, base, server) {
  const others = ['quil.js', 'quil.wasm', 'title-face.ttf'].reduce((sum, file) => sum + statSync(join(site, file)).size, 0);
  for (const folder of ['huge-pack', 'huge-stream']) {
    const page = await browser.newPage();
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    const requests = new Set();
    let reached = 0;
    session.on('Network.requestWillBeSent', (event) => {
      if (event.request.url.endsWith('/quil.dat')) requests.add(event.requestId);
    });
    session.on('Network.dataReceived', (event) => {
      if (requests.has(event.requestId)) reached += event.dataLength;
    });
    await page.goto(`${base}/${folder}/`);
    const refused = await page.waitForSelector('#quil-modal .message-box', {visible: true, timeout: 30000})
        .then(() => page.$eval('#quil-modal .message-box', (box) => box.innerText), () => '');
    const loaded = await page.$eval('#quil-progress-text', (text) => Number(/^Loading: (\d+) KB/.exec(text.textContent)[1]));
    const read = Math.max(0, loaded * 1024 - others);
    await sleep(1000);
    const mib = (bytes) => (bytes / 1048576).toFixed(1);
    check(/load error/.test(refused) && read <= 32 * 1024 * 1024 + 1024,
          `${folder}: a 100 MB pack is refused after ${mib(read)} MiB read (${mib(reached)} MiB reached the page, ` +
          `${mib(server.packBytesSent)} MiB sent): "${refused.split('\n').join(' | ')}"`);
    server.packBytesSent = 0;
    await page.close();
  }
}

// On a phone: a tap starts, a long press goes back to the window.
async function touch(browser, base) {
  const page = await browser.newPage();
  await page.emulate({viewport: {width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true},
                      userAgent: KnownDevices['iPhone 13'].userAgent});
  await page.goto(`${base}/`);
  await fullScreenShown(page);
  await sleep(1000);
  const title = await pictureColours(page);
  await page.touchscreen.tap(195, 422);
  await sleep(1500);
  const tunnel = await pictureColours(page);
  await page.screenshot({path: join(artefacts, 'touch-tunnel.png')});
  check(title.count > 8 && changed(title, tunnel) > kTunnelChange,
        `a tap starts: the title (${title.count} colours), then the tunnel (${(100 * changed(title, tunnel)).toFixed(0)} % changed)`);
  await page.touchscreen.touchStart(195, 422);
  await sleep(900);
  await page.touchscreen.touchEnd();
  const windowShown = await page.waitForFunction(
      () => document.getElementById('quil-screen').hidden && !document.getElementById('quil-window').hidden,
      {timeout: 5000}).then(() => true, () => false);
  await page.screenshot({path: join(artefacts, 'touch-window.png')});
  check(windowShown, 'a long press goes back to the window');
  await page.close();
}

// The site folder under /demo/ of another server (Python's) plays, and the
// build's own files are not there.
async function subPath(browser) {
  const parent = mkdtempSync(join(tmpdir(), 'quil-demo-'));
  symlinkSync(site, join(parent, 'demo'));
  const python = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0'],
                       {cwd: parent, stdio: ['ignore', 'pipe', 'ignore']});
  try {
    const port = await new Promise((resolve, reject) => {
      python.stdout.on('data', (data) => {
        const match = /port (\d+)/.exec(String(data));
        if (match) resolve(match[1]);
      });
      python.on('exit', () => reject(new Error('python3 -m http.server ended')));
    });
    const page = await browser.newPage();
    await page.setViewport({width: 1024, height: 768});
    await page.goto(`http://127.0.0.1:${port}/demo/`);
    await checkPlays(page, 'under /demo/ of another server');
    const statuses = await page.evaluate(async () => Promise.all(
        ['CMakeCache.txt', 'Makefile', 'quil.wasm'].map((name) => fetch(name).then((response) =>
            `${name} ${response.status} ${response.headers.get('Content-Type')}`))));
    check(statuses[0].startsWith('CMakeCache.txt 404') && statuses[1].startsWith('Makefile 404') &&
          statuses[2] === 'quil.wasm 200 application/wasm', `the site alone: ${statuses.join(', ')}`);
    await page.close();
  } finally {
    python.kill();
    rmSync(parent, {recursive: true, force: true});
  }
}

// Once visited, the page plays again with the network off.
async function offline(browser, base) {
  const page = await browser.newPage();
  await page.setViewport({width: 1024, height: 768});
  await page.goto(`${base}/`);
  await fullScreenShown(page);
  const cached = await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    const names = (await caches.keys()).filter((name) => registration && name.endsWith(' ' + registration.scope));
    if (names.length !== 1 || !navigator.serviceWorker.controller) return false;
    return (await (await caches.open(names[0])).keys()).length;
  }, {timeout: 20000}).then((handle) => handle.jsonValue(), () => 0);
  check(cached > 10, `the service worker keeps the site's ${cached} files`);
  await page.setOfflineMode(true);
  await page.reload();
  await checkPlays(page, 'offline, a second visit');
  await page.setOfflineMode(false);
  await page.close();
}

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}`;
const {browser, close} = await launchBrowser();

try {
  // Frame by frame as quil-render: the whole programme, and with LOOP the
  // main scene again instead of the ending.
  await compareRun(browser, base, ['--seed', '1', '--fps', '62.5', '--key', '0:space'],
                   'seed=1&fps=62.5&key=0:space');
  const looped = await compareRun(
      browser, base, ['--fps', '62.5', '--key', '0:space', '--option', 'loop', '--frames', '4600'],
      'fps=62.5&key=0:space&option=loop&frames=4600');
  check(looped.summary.endsWith('scenes title,main,main'), 'LOOP runs the main scene again');

  const page = await browser.newPage();
  await page.setViewport({width: 1024, height: 768});
  // The layout's shifts as the page loads and the program starts.
  await page.evaluateOnNewDocument(() => {
    window.layoutShift = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.layoutShift += entry.value;
    }).observe({type: 'layout-shift', buffered: true});
  });
  const navigated = Date.now();
  await page.goto(`${base}/`);
  await page.waitForFunction(() => !document.getElementById('quil-screen').hidden, {timeout: 20000});
  console.log(`     full screen with the first frame ${Date.now() - navigated} ms after navigation`);
  await sleep(1000);
  const shift = await page.evaluate(() => window.layoutShift);
  check(shift === 0, `the layout does not move as the program starts (layout shift ${shift})`);
  await page.screenshot({path: join(artefacts, 'title.png')});
  const title = await pictureColours(page);
  check(title.fullScreen && title.count > 8, `the title fills the page (${title.count} colours)`);

  await page.keyboard.press('Space');
  await sleep(1500);
  await page.screenshot({path: join(artefacts, 'tunnel.png')});
  const tunnel = await pictureColours(page);
  check(changed(title, tunnel) > kTunnelChange,
        `Space shows the tunnel (${(100 * changed(title, tunnel)).toFixed(0)} % of the picture changed)`);

  await page.close();

  // The filter named in any case; the picture follows the page's size.
  const scaled = await browser.newPage();
  await scaled.setViewport({width: 1024, height: 768});
  await scaled.goto(`${base}/?scale=INTEGER`);
  await scaled.waitForFunction(() => !document.getElementById('quil-screen').hidden, {timeout: 20000});
  await sleep(1000);
  await scaled.keyboard.press('Space');
  await sleep(1500);
  checkPictureIn(await pictureBounds(scaled), 1024, 768, 112, 84, 800, 600, 'integer at 1024 x 768');
  await scaled.keyboard.press('KeyP');
  await sleep(500);
  await scaled.setViewport({width: 1280, height: 720});
  await sleep(1000);
  checkPictureIn(await pictureBounds(scaled), 1280, 720, 240, 60, 800, 600, 'integer at 1280 x 720, paused');
  await scaled.close();

  // The sharp look on a large screen: every picture pixel a block of one
  // colour, smoothed at its edges only; nearest scaling leaves the edges hard.
  // Where the browser cannot hand a canvas to a worker the page draws it
  // itself, with the same look.
  for (const [query, smooth, workerCanvas] of [['', true, true], ['?scale=nearest', false, true],
                                               ['', true, false], ['?scale=nearest', false, false]]) {
    const large = await browser.newPage();
    await large.setViewport({width: 1920, height: 1080});
    if (!workerCanvas)
      await large.evaluateOnNewDocument(() => delete HTMLCanvasElement.prototype.transferControlToOffscreen);
    await large.goto(`${base}/${query}`);
    await large.waitForFunction(() => !document.getElementById('quil-screen').hidden, {timeout: 20000});
    await sleep(1000);
    await large.keyboard.press('Space');
    await sleep(1500);
    await large.keyboard.press('KeyP');
    await sleep(500);
    const look = await pictureLook(large);
    check(look.blocks > 5000 && look.sharp === look.blocks && look.edges > 20 &&
          look.smoothed === (smooth ? look.edges : 0),
          `${query || 'the default look'} at 1920 x 1080${workerCanvas ? '' : ', drawn without a worker'}: ` +
          `every picture pixel a sharp block, its edges ${smooth ? 'smoothed' : 'hard'} (${JSON.stringify(look)})`);
    await large.close();
  }

  // A menu item chosen by the pointer runs its command once: Help, About
  // opens the box, whose Enter presses its one button.
  const menus = await browser.newPage();
  await menus.setViewport({width: 1024, height: 768});
  await menus.goto(`${base}/`);
  await menus.waitForFunction(() => !document.getElementById('quil-screen').hidden, {timeout: 20000});
  await menus.keyboard.press('KeyP');
  await menus.keyboard.press('F4');
  await menus.waitForFunction(() => document.getElementById('quil-screen').hidden, {timeout: 5000});
  const help = '#quil-menubar > .popup-title:nth-child(3)';
  await menus.click(help);
  await sleep(300);
  await menus.click(`${help} .menu-item`);
  await menus.waitForSelector('#quil-button-1', {visible: true, timeout: 5000});
  await sleep(300);
  const about = await menus.evaluate(() => ({
    boxes: document.querySelectorAll('#quil-modal .dialog').length,
    popups: Array.from(document.querySelectorAll('#quil-menubar .menu')).filter((menu) => !menu.hidden).length}));
  check(about.boxes === 1 && about.popups === 0,
        `Help, About opens one box and closes the menu (${JSON.stringify(about)})`);
  await menus.keyboard.press('Enter');
  await menus.waitForSelector('#quil-button-1', {hidden: true, timeout: 5000});
  check(!(await menus.$('#quil-ended')), 'Enter in About closes it and the program runs on');
  await menus.close();

  await firstVisits(browser, base);
  await pageErrors(browser, base);
  await packCap(browser, base, server);
  await touch(browser, base);
  await subPath(browser);
  await offline(browser, base);

  // On a page of 1024 rows the desktop's pixels are 2 CSS pixels, as on a
  // screen of 1024 rows; the window stands in the middle, its boxes over it.
  const large = await browser.newPage();
  await large.setViewport({width: 1280, height: 1024});
  await large.goto(`${base}/`);
  await large.waitForFunction(() => !document.getElementById('quil-screen').hidden, {timeout: 20000});
  await sleep(500);
  // The first key gives the page the browser's full screen; the browser's
  // own Esc leaving it is a loss of focus only, and the next key brings it
  // back.
  const inBrowserFullScreen = () => large.evaluate(() => !!document.fullscreenElement);
  await large.keyboard.press('KeyA');
  await sleep(300);
  const entered = await inBrowserFullScreen();
  await large.evaluate(() => document.exitFullscreen());
  await sleep(300);
  const left = !(await inBrowserFullScreen());
  await large.keyboard.press('KeyA');
  await sleep(300);
  check(entered && left && (await inBrowserFullScreen()) && !(await large.$('#quil-ended')) &&
        (await large.$eval('#quil-screen', (screen) => !screen.hidden)),
        'the program survives the browser leaving its full screen and the next key returns to it');
  await large.keyboard.press('KeyP');
  await large.keyboard.press('F4');
  await large.waitForFunction(() => document.getElementById('quil-screen').hidden, {timeout: 5000});
  await sleep(300);
  const rectOf = (selector) => large.$eval(selector, (element) => {
    const r = element.getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height, cx: r.x + r.width / 2, cy: r.y + r.height / 2};
  });
  const near = (a, b) => Math.abs(a - b) <= 4;
  const shownWindow = await rectOf('#quil-window');
  const unscaledWidth = await large.$eval('#quil-window', (element) => element.offsetWidth);
  check(near(shownWindow.width, 2 * unscaledWidth) && near(shownWindow.cx, 640) && near(shownWindow.cy, 512),
        `the window is drawn twice its size in the middle of the page (${JSON.stringify(shownWindow)})`);
  const panes = await large.$$eval('#quil-statusbar .pane', (elements) => elements.map((pane) => {
    const r = pane.getBoundingClientRect();
    return {left: r.left, right: r.right, fits: pane.scrollWidth <= pane.clientWidth, text: pane.textContent};
  }));
  const bar = await rectOf('#quil-statusbar');
  check(panes.length === 5 && panes[0].fits && panes.every((pane, n) => pane.right <= bar.x + bar.width &&
        (n === 0 || pane.left >= panes[n - 1].right)),
        `the idle text fits its pane and no pane reaches over the next (${JSON.stringify(panes)})`);
  await large.keyboard.press('F9');
  await large.waitForSelector('#quil-check-1002', {visible: true, timeout: 5000});
  const options = await rectOf('.dialog');
  await large.screenshot({path: join(artefacts, 'options-over-window.png')});
  check(near(options.cx, shownWindow.cx) && near(options.cy, shownWindow.cy),
        `Options opens over the window (${JSON.stringify(options)})`);
  await large.click('#quil-button-2');
  await large.waitForSelector('#quil-check-1002', {hidden: true, timeout: 5000});
  await large.keyboard.press('Escape');
  await large.waitForSelector('#quil-ended', {visible: true, timeout: 5000});
  await large.screenshot({path: join(artefacts, 'ended.png')});
  check((await large.$eval('#quil-ended', (element) => element.innerText)).startsWith('Quil has ended.'),
        'after Esc the page says that Quil has ended');
  // The button has the focus, and the page leaves its keys to it.
  await Promise.all([large.waitForNavigation(), large.keyboard.press('Space')]);
  await large.waitForFunction(() => !document.getElementById('quil-screen').hidden, {timeout: 20000});
  check(!(await large.$('#quil-ended')), 'its button, pressed with Space, starts the program again');
  await large.close();
} finally {
  await close();
  server.close();
}

// What a first visit loads, raw and compressed.
let raw = 0;
let compressed = 0;
for (const file of ['index.html', 'quil.css', 'quil_loader.css', 'quil_screen.js', 'quil_page.js',
                    'quil_touch.js', 'quil_fullscreen_button.js', 'quil_share.js', 'quil_loader.js', 'quil_update.js', 'quil.js', 'quil.wasm', 'quil.dat', 'title-face.ttf',
                    'icons/32x32.png', 'manifest.webmanifest', 'quil_service_worker.js']) {
  const bytes = readFileSync(join(site, file));
  const gzipped = gzipSync(bytes, {level: 9}).length;
  raw += bytes.length;
  compressed += gzipped;
  console.log(`     ${file}: ${bytes.length} bytes, ${gzipped} gzip`);
}
console.log(`     a first visit: ${raw} bytes, ${compressed} gzip`);
process.exit(failures ? 1 : 0);
