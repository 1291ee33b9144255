// The measurements of web_frame.sh in headless Chromium:
//   node web_frame.mjs SITE DESKTOP_FRAME_MS
import {readFileSync, readdirSync, mkdtempSync, rmSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';
import puppeteer from 'puppeteer-core';

const [site, desktopMs] = [process.argv[2], Number(process.argv[3])];
const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.ttf': 'font/ttf', '.png': 'image/png'};
const kPlaySeconds = 10;

const server = createServer((request, response) => {
  let path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  if (path.endsWith('/')) path += 'index.html';
  const file = normalize(join(site, path));
  try {
    if (!file.startsWith(normalize(site))) throw new Error('outside');
    const body = readFileSync(file);
    response.writeHead(200, {'Content-Type': kTypes[extname(file)] || 'application/octet-stream'});
    response.end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;

const ticksOf = (stat) => {
  // The fields after the command's closing parenthesis; utime and stime are
  // the 14th and 15th of the whole line.
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return Number(fields[11]) + Number(fields[12]);
};
const read = (path) => {
  try {
    return readFileSync(path, 'utf8');
  } catch {
    return null;
  }
};

// Chromium's processes: the browser and every process below it.
function chromiumProcesses(browserPid) {
  const children = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const stat = read(`/proc/${name}/stat`);
    if (!stat) continue;
    const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(name));
  }
  const all = [];
  const visit = (pid) => {
    all.push(pid);
    for (const child of children.get(pid) || []) visit(child);
  };
  visit(browserPid);
  return all;
}

// CPU ticks of every Chromium process and of each renderer's main thread.
function sample(browserPid) {
  let total = 0;
  const mainThreads = new Map();
  for (const pid of chromiumProcesses(browserPid)) {
    const stat = read(`/proc/${pid}/stat`);
    if (!stat) continue;
    total += ticksOf(stat);
    const command = read(`/proc/${pid}/cmdline`) || '';
    if (!command.includes('--type=renderer')) continue;
    // The renderer's main thread is the process's first thread (Linux
    // keeps its name the process's).
    const threadStat = read(`/proc/${pid}/task/${pid}/stat`);
    if (threadStat) mainThreads.set(pid, ticksOf(threadStat));
  }
  return {total, mainThreads};
}

const profile = mkdtempSync(join(tmpdir(), 'quil-bench-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
         '--disable-gpu', '--disable-background-networking', '--disable-component-update',
         '--disable-sync', '--no-first-run', '--window-size=1024,768'],
});
try {
  const test = await browser.newPage();
  await test.goto(`${base}/?test&seed=1&fps=62.5&key=0:space`);
  await test.waitForSelector('#quil-frames', {timeout: 240000});
  const webMs = await test.$eval('#quil-frames', (pre) => Number(pre.dataset.frameMs));
  await test.close();
  console.log(`frame: page test mode ${webMs.toFixed(3)} ms, desktop in process ${desktopMs.toFixed(3)} ms, ` +
              `ratio ${(webMs / desktopMs).toFixed(2)}`);

  const page = await browser.newPage();
  await page.setViewport({width: 1024, height: 768});
  await page.goto(`${base}/`);
  await page.waitForFunction(() => !document.getElementById('quil-screen').hidden, {timeout: 20000});
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await page.keyboard.press('Space');
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const pid = browser.process().pid;
  const before = sample(pid);
  const started = process.hrtime.bigint();
  await new Promise((resolve) => setTimeout(resolve, kPlaySeconds * 1000));
  const after = sample(pid);
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  const ticksPerSecond = 100;
  const share = (ticks) => (100 * ticks / ticksPerSecond / seconds).toFixed(1);
  let main = 0;
  for (const [thread, ticks] of after.mainThreads)
    main = Math.max(main, ticks - (before.mainThreads.get(thread) || 0));
  console.log(`playing at 1024 x 768 for ${seconds.toFixed(1)} s: renderer main thread ${share(main)} % ` +
              `of a core, all of Chromium ${share(after.total - before.total)} %`);
  await page.close();
} finally {
  await browser.close();
  server.close();
  rmSync(profile, {recursive: true, force: true});
}
