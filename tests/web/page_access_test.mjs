// The page as keyboard and screen-reader users meet it: axe-core finds no
// critical or serious fault on the title, the window and the Options
// dialog, and the page's own buttons work by Tab and Enter: the full-screen
// button over the picture, "Start again" after the end and "Try again"
// after a load error. After the browser's own Esc the picture says how to
// go on, and the program's Esc then ends it out of full screen.
//
//   node page_access_test.mjs SITE_DIR
import {AxePuppeteer} from '@axe-core/puppeteer';
import {launchBrowser, serve, sleep} from './page_driver.mjs';

const [site] = process.argv.slice(2);

let failures = 0;
function check(condition, what) {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
  if (!condition) failures++;
}

// axe's critical and serious findings, as "rule: element, ..." lines; with
// its rules of WCAG 2.2 too (targets of at least 24 x 24).
async function faults(page) {
  const results = await new AxePuppeteer(page).options({rules: {'target-size': {enabled: true}}}).analyze();
  return results.violations.filter((violation) => ['critical', 'serious'].includes(violation.impact))
      .map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`);
}

async function checkFaults(page, what) {
  // axe's run leaves the browser's full screen, as its Esc does; the viewer's
  // next key brings it back (and does nothing else).
  const fullScreen = () => page.evaluate(() => !!document.fullscreenElement);
  const wasFullScreen = await fullScreen();
  const found = await faults(page);
  if (wasFullScreen && !(await fullScreen())) await page.keyboard.press('Shift');
  check(found.length === 0, `${what}: no critical or serious fault${found.length ? ` (${found.join('; ')})` : ''}`);
}

const shown = (page, selector, timeout = 20000) =>
  page.waitForSelector(selector, {visible: true, timeout}).then(() => true, () => false);

// Presses Tab from the page's start until selector has the focus (at most
// ten times); whether it got it.
async function tabTo(page, selector) {
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  for (let n = 0; n < 10; ++n) {
    await page.keyboard.press('Tab');
    if (await page.evaluate((selector) => document.activeElement === document.querySelector(selector), selector))
      return true;
  }
  return false;
}

// Enter on the focused control loads the page again.
const reloadsBy = (page, key) =>
  Promise.all([page.waitForNavigation({timeout: 5000}), page.keyboard.press(key)]).then(() => true, () => false);

async function screens(browser, base) {
  const page = await browser.newPage();
  await page.setViewport({width: 1024, height: 768});
  await page.goto(`${base}/`);
  await page.waitForFunction(() => !document.getElementById('quil-screen').hidden, {timeout: 20000});
  await sleep(500);
  await checkFaults(page, 'the title');
  await page.keyboard.press('KeyP');
  await page.keyboard.press('F4');
  await page.waitForFunction(() => document.getElementById('quil-screen').hidden, {timeout: 5000});
  await sleep(300);
  await checkFaults(page, 'the window');
  const names = await page.$$eval('#quil-toolbar button', (buttons) => buttons.map((button) => button.getAttribute('aria-label')));
  check(names.length > 0 && names.every((name) => name && name.length > 3), `the toolbar's buttons are named: ${names.join(' | ')}`);
  await page.keyboard.press('F9');
  await shown(page, '#quil-check-1002', 5000);
  await checkFaults(page, 'the Options dialog');
  await page.keyboard.press('Escape');
  await page.waitForSelector('#quil-check-1002', {hidden: true, timeout: 5000});
  // F5 reloads while no dialog is open.
  check(await reloadsBy(page, 'F5'), 'F5 reloads the page');
  await page.close();
}

// On a phone the window and its Options dialog have no critical or serious
// fault either (text and targets large enough).
async function phone(browser, base) {
  const page = await browser.newPage();
  await page.emulate({viewport: {width: 412, height: 823, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
                      userAgent: 'Mozilla/5.0 (Linux; Android 11; Pixel 5) Mobile'});
  await page.goto(`${base}/`);
  await page.waitForFunction(() => !document.getElementById('quil-screen').hidden, {timeout: 20000});
  await checkFaults(page, 'on a phone, the title');
  await page.keyboard.press('KeyP');
  await page.keyboard.press('F4');
  await page.waitForFunction(() => document.getElementById('quil-screen').hidden, {timeout: 5000});
  await checkFaults(page, 'on a phone, the window');
  await page.keyboard.press('F9');
  await shown(page, '#quil-check-1002', 5000);
  await checkFaults(page, 'on a phone, the Options dialog');
  await page.close();
}

async function pageButtons(browser, base) {
  const ended = await browser.newPage();
  await ended.goto(`${base}/`);
  await ended.waitForFunction(() => !document.getElementById('quil-screen').hidden, {timeout: 20000});
  // Headless Chromium grants the first request for full screen; leaving it
  // is the browser's own Esc.
  const inFullScreen = () => ended.evaluate(() => !!document.fullscreenElement);
  const leaveFullScreen = () => ended.evaluate(() => document.fullscreenElement && document.exitFullscreen());
  await sleep(300);
  await leaveFullScreen();
  const hint = await shown(ended, '.screen-hint', 3000) &&
      (await ended.$eval('.screen-hint', (element) => element.textContent));
  check(hint === 'Click or press a key to go on', `after the browser's Esc the picture says "${hint}"`);
  for (const key of ['Enter', 'Space']) {
    const button = await tabTo(ended, '.fullscreen-button');
    await ended.keyboard.press(key);
    await sleep(300);
    check(button && (await inFullScreen()), `the full-screen button by Tab and ${key}`);
    await leaveFullScreen();
    await sleep(300);
  }
  await ended.keyboard.press('Escape');
  await shown(ended, '#quil-ended', 5000);
  await sleep(300);
  check(!(await inFullScreen()), 'the program\'s Esc then ends it, out of full screen');
  const reached = await tabTo(ended, '#quil-ended button');
  check(reached && (await reloadsBy(ended, 'Enter')), '"Start again" by Tab and Enter');
  await ended.close();

  const failed = await browser.newPage();
  await failed.goto(`${base}/corrupt-wasm/`);
  await shown(failed, '#quil-retry');
  const retry = await tabTo(failed, '#quil-retry');
  check(retry && (await reloadsBy(failed, 'Enter')), '"Try again" by Tab and Enter');
  await failed.close();
}

// The share button gives the page's address to the browser's sharing, or
// where there is none copies it.
async function share(browser, base) {
  const context = await browser.createBrowserContext();
  await context.overridePermissions(base, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  for (const withShare of [true, false]) {
    const page = await context.newPage();
    await page.evaluateOnNewDocument((withShare) => {
      if (withShare) navigator.share = async (data) => { window.shared = data.url; };
      else delete Navigator.prototype.share;
    }, withShare);
    await page.goto(`${base}/?scale=integer`);
    await page.waitForFunction(() => !document.getElementById('quil-screen').hidden, {timeout: 20000});
    await page.evaluate(() => document.querySelector('.share-button').click());
    await sleep(300);
    const given = await page.evaluate(async (withShare) => withShare ? window.shared : navigator.clipboard.readText(), withShare);
    check(given === `${base}/`, `the share button ${withShare ? 'shares' : 'copies'} the address: ${given}`);
    // Chromium fails to close a context whose service worker is still
    // taking its first page over ("Session with given id not found").
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, {timeout: 20000});
    await page.close();
  }
  await context.close();
}

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}`;
const {browser, close} = await launchBrowser();
try {
  await screens(browser, base);
  await phone(browser, base);
  await pageButtons(browser, base);
  await share(browser, base);
} finally {
  await close();
  server.close();
}
process.exit(failures ? 1 : 0);
