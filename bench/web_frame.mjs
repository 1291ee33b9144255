// The measurements of web_frame.sh in headless Chromium:
//   node web_frame.mjs SITE DESKTOP_FRAME_MS [OTHER_SITE...]
// Other sites (the page before a change) play in the same turns, named by
// their folders.
import {readFileSync, readdirSync} from 'node:fs';
import {launchBrowser, serve, sleep} from './page_driver.mjs';

const [site, desktopMs, others] = [process.argv[2], Number(process.argv[3]), process.argv.slice(4)];
const kPlaySeconds = Number(process.env.SECONDS_PER_RUN || 10);
const kRounds = Number(process.env.ROUNDS || 3);
const [kWidth, kHeight] = [1920, 1080];
const kTicksPerSecond = 100;

// The anchor page: a 320 x 200 canvas at the picture's place, its pixels
// made anew and put each animation frame.
const anchorPage = (box) => `<!DOCTYPE html>
<body style="margin: 0; background: #000; overflow: hidden">
<canvas width="320" height="200" style="position: absolute; left: ${box.left}px; top: ${box.top}px;
  width: ${box.width}px; height: ${box.height}px"></canvas>
<script>
const context = document.querySelector('canvas').getContext('2d');
const image = new ImageData(320, 200);
const pixels = new Uint32Array(image.data.buffer);
let frame = 0;
function draw() {
  ++frame;
  for (let y = 0, i = 0; y < 200; ++y)
    for (let x = 0; x < 320; ++x, ++i) pixels[i] = 0xff000000 | ((frame & 255) << 16) | (y << 8) | ((x + frame) & 255);
  context.putImageData(image, 0, 0);
  requestAnimationFrame(draw);
}
requestAnimationFrame(draw);
</script>`;

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}`;
const otherServers = await Promise.all(others.map((other) => serve(other)));
const otherBases = otherServers.map((other) => `http://127.0.0.1:${other.address().port}`);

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

// CPU ticks of every Chromium process and of each renderer's main thread,
// by process id.
function sample(browserPid) {
  const processes = new Map();
  const mainThreads = new Map();
  for (const pid of chromiumProcesses(browserPid)) {
    const stat = read(`/proc/${pid}/stat`);
    if (!stat) continue;
    processes.set(pid, ticksOf(stat));
    const command = read(`/proc/${pid}/cmdline`) || '';
    if (!command.includes('--type=renderer')) continue;
    // The renderer's main thread is the process's first thread (Linux
    // keeps its name the process's).
    const threadStat = read(`/proc/${pid}/task/${pid}/stat`);
    if (threadStat) mainThreads.set(pid, ticksOf(threadStat));
  }
  return {processes, mainThreads};
}

// The ticks the processes running at the end spent since the first sample:
// a process that ended in between (the last page's renderer) counts
// neither its earlier nor its later ticks.
function spent(before, after) {
  let ticks = 0;
  for (const [pid, total] of after) ticks += total - (before.get(pid) || 0);
  return ticks;
}

const {browser, close} = await launchBrowser();
try {
  const test = await browser.newPage();
  await test.goto(`${base}/?test&seed=1&fps=62.5&key=0:space`);
  await test.waitForSelector('#quil-frames', {timeout: 240000});
  const webMs = await test.$eval('#quil-frames', (pre) => Number(pre.dataset.frameMs));
  await test.close();
  console.log(`frame: page test mode ${webMs.toFixed(3)} ms, desktop in process ${desktopMs.toFixed(3)} ms, ` +
              `ratio ${(webMs / desktopMs).toFixed(2)}`);

  // The tunnel played in the default look and with nearest scaling, each
  // beside the anchor: a minimal page that fills a 320 x 200 canvas with new
  // pixels every animation frame, CSS-scaled to where the page shows its
  // picture. They take turns, kRounds times, so that all see the same load.
  const results = {};
  let placement = null;
  const play = async (name, open) => {
    const page = await browser.newPage();
    await page.setViewport({width: kWidth, height: kHeight});
    await open(page);
    await sleep(2000);
    const pid = browser.process().pid;
    const before = sample(pid);
    const started = process.hrtime.bigint();
    await sleep(kPlaySeconds * 1000);
    const after = sample(pid);
    const seconds = Number(process.hrtime.bigint() - started) / 1e9;
    let main = 0;
    for (const [thread, ticks] of after.mainThreads)
      main = Math.max(main, ticks - (before.mainThreads.get(thread) || 0));
    const all = spent(before.processes, after.processes);
    const share = (ticks) => 100 * ticks / kTicksPerSecond / seconds;
    (results[name] ||= []).push({all: share(all), main: share(main)});
    await page.close();
  };
  const quil = (query, from = base) => async (page) => {
    await page.goto(`${from}/${query}`);
    await page.waitForFunction(() => !document.getElementById('quil-screen').hidden, {timeout: 20000});
    await sleep(1000);
    await page.keyboard.press('Space');
    placement ||= await page.$eval('#quil-screen-picture', (canvas) => {
      const box = canvas.getBoundingClientRect();
      return {left: box.left, top: box.top, width: box.width, height: box.height};
    });
  };
  const anchor = async (page) => {
    await page.setContent(anchorPage(placement));
  };
  for (let round = 0; round < kRounds; ++round) {
    await play('default look', quil(''));
    await play('nearest', quil('?scale=nearest'));
    await play('anchor', anchor);
    for (const [i, other] of others.entries()) {
      await play(`${other} default look`, quil('', otherBases[i]));
      await play(`${other} nearest`, quil('?scale=nearest', otherBases[i]));
    }
  }
  const median = (values) => values.sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
  const figures = (name, key) => {
    const values = results[name].map((result) => result[key]);
    return {median: median([...values]), low: Math.min(...values), high: Math.max(...values)};
  };
  console.log(`playing the tunnel at ${kWidth} x ${kHeight}, ${kPlaySeconds} s a run, ${kRounds} rounds ` +
              '(% of a core: median (min-max), ratio of medians to the anchor\'s):');
  for (const key of ['all', 'main']) {
    const reference = figures('anchor', key).median;
    const names = ['default look', 'nearest', 'anchor',
                   ...others.flatMap((other) => [`${other} default look`, `${other} nearest`])];
    for (const name of names) {
      const {median: value, low, high} = figures(name, key);
      console.log(`  ${key === 'all' ? 'all of Chromium     ' : 'renderer main thread'} ${name.padEnd(12)} ` +
                  `${value.toFixed(1)} % (${low.toFixed(1)}-${high.toFixed(1)})  ${(value / reference).toFixed(2)}`);
    }
  }
} finally {
  await close();
  server.close();
  for (const other of otherServers) other.close();
}
