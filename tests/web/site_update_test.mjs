// A returning visitor meets a new build as hosts serve it, with
// Last-Modified and Cache-Control: max-age: within three reloads every file
// the page uses is the new build's, and no page runs files of two builds,
// with the service worker and without one; a page whose program had not
// started loads again by itself; a build caught half way through its
// upload leaves the old worker in place. With the worker, from such a host
// and from one that sends no validators or caching headers, each file
// moves once on a first visit, and on an update only the changed ones. Two
// builds under two paths of one server both play offline afterwards.
//
//   node site_update_test.mjs SITE_DIR
import {createHash} from 'node:crypto';
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {extname, join} from 'node:path';
import {launchBrowser, restamp, sleep} from './page_driver.mjs';

const [site] = process.argv.slice(2);

let failures = 0;
function check(condition, what) {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
  if (!condition) failures++;
}

const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.ttf': 'font/ttf', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json'};
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The first build: the site as it is. The second: a byte more in every
// script, style and page and in the program (a custom section at the end
// of quil.wasm), the pack, the face and the icons as they were.
const first = new Map(readdirSync(site, {recursive: true}).filter((name) => statSync(join(site, name)).isFile())
                          .map((name) => [name, readFileSync(join(site, name))]));
const firstName = /name="quil-build" content="([^"]+)"/.exec(String(first.get('index.html')))[1];
const secondName = firstName.replace(/-[0-9a-f]+$/, '-0123456789ab');
const changes = {'quil.wasm': Buffer.concat([first.get('quil.wasm'), Buffer.from([0, 3, 1, 0x62, 0x42])])};
for (const name of ['quil.css', 'quil_loader.css'])
  changes[name] = Buffer.concat([first.get(name), Buffer.from('\n/* second build */\n')]);
for (const name of ['quil.js', 'quil_screen.js', 'quil_page.js', 'quil_touch.js', 'quil_fullscreen_button.js', 'quil_share.js', 'quil_update.js'])
  changes[name] = Buffer.concat([first.get(name), Buffer.from('\n// second build\n')]);
changes['quil.html'] = Buffer.concat([first.get('quil.html'), Buffer.from('<!-- second build -->\n')]);
const second = new Map([...first, ...restamp(site, changes, [[firstName, secondName]])]);
const builds = [{name: 'first', files: first, modified: new Date('2026-12-01T10:00:00Z')},
                {name: 'second', files: second, modified: new Date('2026-12-20T10:00:00Z')}];
const digests = builds.map((build) => new Map(Array.from(build.files, ([name, bytes]) => [name, sha256(bytes)])));

// Which build a file's bytes are of: 'first', 'second', 'both' (a file the
// two share) or 'neither'.
function buildOf(name, bytes) {
  const digest = sha256(bytes);
  const of = builds.filter((build, n) => digests[n].get(name) === digest).map((build) => build.name);
  return of.length === 2 ? 'both' : of[0] || 'neither';
}

// The server: under each first folder the build it is given, as a host
// sends it; under /plain/ without the service worker, and index.html to be
// asked for again at each visit (Cache-Control: no-cache) while the other
// files stay: a visit there takes a new index.html and old scripts from the
// browser's cache; under /bare/ as the simplest hosts send it, without
// Last-Modified or Cache-Control, so that the browser's cache has no fresh
// copy to give. moved[folder] counts the bytes sent of each file.
const served = {app: builds[0], bare: builds[0], early: builds[0], half: builds[0], plain: builds[0], one: builds[0],
                two: builds[1]};
const moved = Object.fromEntries(Object.keys(served).map((folder) => [folder, new Map()]));
const server = createServer((request, response) => {
  const match = /^\/([a-z]+)\/(.*)$/.exec(new URL(request.url, 'http://localhost').pathname);
  const build = match && served[match[1]];
  const name = match ? match[2] || 'index.html' : '';
  const body = build && build.files.get(name);
  if (!body || (match[1] === 'plain' && name === 'quil_service_worker.js')) {
    response.writeHead(404).end();
    return;
  }
  const bare = match[1] === 'bare';
  const since = Date.parse(request.headers['if-modified-since'] || '');
  if (!bare && since >= Math.floor(build.modified / 1000) * 1000) {
    response.writeHead(304).end();
    return;
  }
  moved[match[1]].set(name, (moved[match[1]].get(name) || 0) + body.length);
  const type = kTypes[extname(name)] || 'application/octet-stream';
  const revalidated = match[1] === 'plain' && name === 'index.html';
  response.writeHead(200, bare ? {'Content-Type': type, 'Content-Length': body.length}
                               : {'Content-Type': type, 'Content-Length': body.length,
                                  'Last-Modified': build.modified.toUTCString(),
                                  'Cache-Control': revalidated ? 'no-cache' : 'max-age=600'});
  response.end(body);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;

const started = (page) => page.waitForFunction(
    () => !document.getElementById('quil-screen').hidden && document.getElementById('quil-loading').hidden,
    {timeout: 20000}).then(() => true, () => false);

// The worker of the page's scope is installed and has taken the page over,
// its cache holding every file.
const workerReady = (page) => page.waitForFunction(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  if (!registration || registration.installing || registration.waiting || !navigator.serviceWorker.controller)
    return false;
  const names = (await caches.keys()).filter((name) => name.endsWith(' ' + registration.scope));
  return names.length === 1 && (await (await caches.open(names[0])).keys()).length > 15;
}, {timeout: 20000}).then(() => true, () => false);

// Records what each document of page loads under folder: per navigation,
// the build of every file that came (the tab's icon is the browser's), and
// of index.html as the page names it (a page the browser revalidated comes
// as 304).
let loads = 0;  // the documents loaded so far, as the last files() saw them
function watch(page, folder) {
  const documents = [];
  page.on('request', (request) => {
    if (request.isNavigationRequest() && request.frame() === page.mainFrame()) documents.push([]);
  });
  page.on('response', (response) => {
    const path = new URL(response.url()).pathname;
    if (!path.startsWith(`/${folder}/`) || response.status() !== 200 || !documents.length) return;
    const name = path.slice(folder.length + 2) || 'index.html';
    if (name === 'quil_service_worker.js' || name.startsWith('icons/')) return;
    documents[documents.length - 1].push(response.buffer().then((bytes) => [name, buildOf(name, bytes)], () => [name, 'unread']));
  });
  return async () => {
    loads = documents.length;
    const loaded = await Promise.all(documents[documents.length - 1]);
    const named = await page.$eval('meta[name="quil-build"]', (meta) => meta.content);
    if (!loaded.some(([name]) => name === 'index.html'))
      loaded.push(['index.html', {[firstName]: 'first', [secondName]: 'second'}[named] || 'neither']);
    return loaded;
  };
}

// How many times each file of build went from the server under folder
// since the last call, against the times wanted: once each on a first
// visit; on an update once each file the new build changed and no other.
// The worker's script is not counted on an update: the browser asks for it
// at each visit, to learn of a new build.
function checkMoved(folder, build, what, wanted) {
  const times = [];
  let bytes = 0;
  for (const [name, body] of build.files) {
    const sent = moved[folder].get(name) || 0;
    bytes += sent;
    if (what === 'update' && name === 'quil_service_worker.js') continue;
    if (sent !== wanted(name) * body.length) times.push(`${name} ${(sent / body.length).toFixed(1)} times`);
  }
  moved[folder].clear();
  check(!times.length, `${folder}: the ${what} moves ${bytes} bytes, ` +
                       (times.length ? 'and ' + times.join(', ') : 'each file as often as wanted'));
}

// The page at folder on the first build, then on the second: reloads (or
// without the worker visits again) until it runs the second build's files,
// at most three times.
async function update(browser, folder, withWorker) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const files = watch(page, folder);
  await page.goto(`${base}/${folder}/`);
  const firstStarted = await started(page);
  const firstReady = !withWorker || (await workerReady(page));
  const firstFiles = await files();
  check(firstStarted && firstReady && firstFiles.every(([, of]) => of === 'first' || of === 'both'),
        `${folder}: the first build plays${withWorker ? ', its worker keeps its files' : ''}`);
  if (withWorker) checkMoved(folder, builds[0], 'first visit', () => 1);
  served[folder] = builds[1];
  const seen = [];
  let reloads = 0;
  while (reloads < 3) {
    ++reloads;
    if (withWorker) await page.reload();
    else await page.goto(`${base}/${folder}/`);
    const running = await started(page);
    // The new worker's install, which this visit started, ends.
    if (withWorker) await page.waitForFunction(async (name) => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !registration.installing && (await caches.keys()).some((cache) => cache.startsWith(`quil-${name} `));
    }, {timeout: 5000}, secondName).catch(() => {});
    const before = loads;
    const loaded = await files();
    const of = new Set(loaded.map(([, build]) => build).filter((build) => build !== 'both'));
    seen.push(`${running ? 'ran' : 'did not run'} ${[...of].join('+') || 'both'} (${loaded.length} files, ${loads - before} loads)`);
    check(!running || of.size <= 1, `${folder}, reload ${reloads}: the page runs the files of one build (${seen.at(-1)})`);
    // A running page that the new build's worker took over says so and
    // plays on.
    if (withWorker && running && of.has('first')) {
      const said = await page.$eval('#quil-update', (bar) => bar.textContent).catch(() => '');
      const playing = await page.evaluate(() => !document.getElementById('quil-screen').hidden &&
                                                !document.getElementById('quil-ended'));
      check(said === 'A new version is ready: reload' && playing, `${folder}: the running page says "${said}" and plays on`);
    }
    if (running && of.size === 1 && of.has('second')) break;
  }
  check(seen.at(-1).startsWith('ran second'), `${folder}: the second build runs after ${reloads} reloads: ${seen.join(', ')}`);
  const changed = (name) => Number(digests[0].get(name) !== digests[1].get(name));
  if (withWorker) checkMoved(folder, builds[1], 'update', changed);
  await context.close();
}

// A page whose program has not started when the new build's worker takes
// it over (its quil.wasm held back, once) loads again by itself, and runs
// the new build.
async function earlyUpdate(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const files = watch(page, 'early');
  await page.goto(`${base}/early/`);
  check((await started(page)) && (await workerReady(page)), 'early: the first build plays, its worker keeps its files');
  await files();
  served.early = builds[1];
  await page.evaluateOnNewDocument(() => {
    if (sessionStorage.getItem('held')) return;
    sessionStorage.setItem('held', '1');
    WebAssembly.compileStreaming = () => new Promise(() => {});
  });
  const before = loads;
  await page.reload();
  const running = await started(page);
  const loaded = await files();
  const of = new Set(loaded.map(([, build]) => build).filter((build) => build !== 'both'));
  check(running && loads - before === 2 && of.size === 1 && of.has('second'),
        `early: the page loads again by itself and runs the second build (${loads - before} loads, ${[...of].join('+')})`);
  await context.close();
}

// The second build caught half way through its upload (its quil_share.js
// still the first's): the new worker's install fails, and the first
// build's worker and files stay, offline too.
async function halfUploaded(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const files = watch(page, 'half');
  await page.goto(`${base}/half/`);
  check((await started(page)) && (await workerReady(page)), 'half: the first build plays, its worker keeps its files');
  await files();
  served.half = {...builds[1], files: new Map([...builds[1].files, ['quil_share.js', first.get('quil_share.js')]])};
  // The new worker asks the server for the file past the HTTP cache.
  const asked = new Promise((resolve) => server.on('request', (request) => {
    if (request.url === '/half/quil_share.js') resolve();
  }));
  await page.reload();
  const running = await started(page);
  await Promise.race([asked, sleep(10000)]);
  const kept = await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (registration.installing || registration.waiting) return false;
    return (await caches.keys()).filter((name) => name.endsWith(' ' + registration.scope));
  }, {timeout: 5000}).then((handle) => handle.jsonValue(), () => []);
  const of = new Set((await files()).map(([, build]) => build).filter((build) => build !== 'both'));
  await page.setOfflineMode(true);
  await page.reload();
  const offline = await started(page);
  const firstKept = kept.length === 1 && kept[0].startsWith(`quil-${firstName} `);
  check(running && of.size === 1 && of.has('first') && firstKept && offline,
        `half: the new worker is not installed, the first build plays on, offline too ` +
        `(${[...of].join('+')}, kept ${kept.join(', ')})`);
  await context.close();
}

// /one/ and /two/ visited, then both played offline.
async function twoPaths(browser) {
  const context = await browser.createBrowserContext();
  const pages = [];
  for (const folder of ['one', 'two']) {
    const page = await context.newPage();
    await page.goto(`${base}/${folder}/`);
    check((await started(page)) && (await workerReady(page)), `/${folder}/ plays and its worker keeps its files`);
    pages.push(page);
  }
  for (const [n, page] of pages.entries()) {
    // A page in the background draws no frames.
    await page.bringToFront();
    await page.setOfflineMode(true);
    await page.reload();
    const cached = await page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith('quil-')).length);
    check((await started(page)) && cached === 2, `offline, /${['one', 'two'][n]}/ plays again (${cached} caches kept)`);
  }
  await context.close();
}

const {browser, close} = await launchBrowser();
try {
  await update(browser, 'app', true);
  await update(browser, 'bare', true);
  await earlyUpdate(browser);
  await halfUploaded(browser);
  await update(browser, 'plain', false);
  await twoPaths(browser);
} finally {
  await close();
  server.close();
}
process.exit(failures ? 1 : 0);
