// What the browser tests share: the site served on 127.0.0.1, with variants
// of it under a first folder, Debian's Chromium headless with a profile of
// its own, and screenshots read back as pixels.
import {createHash} from 'node:crypto';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';
import {inflateSync} from 'node:zlib';
import puppeteer from 'puppeteer-core';

const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.ttf': 'font/ttf', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json'};

// The title face of site with the vertical metrics given (head.unitsPerEm,
// hhea ascender and descender).
function faceWith(site, unitsPerEm, ascender, descender) {
  const face = Buffer.from(readFileSync(join(site, 'title-face.ttf')));
  for (let i = 0, count = face.readUInt16BE(4); i < count; ++i) {
    const tag = face.toString('latin1', 12 + 16 * i, 16 + 16 * i);
    const offset = face.readUInt32BE(20 + 16 * i);
    if (tag === 'head') face.writeUInt16BE(unitsPerEm, offset + 18);
    if (tag === 'hhea') {
      face.writeInt16BE(ascender, offset + 4);
      face.writeInt16BE(descender, offset + 6);
    }
  }
  return face;
}

// Another build of site, whose files named in changes have the contents
// given there: those files, and the ones that give their digests (the
// loader, index.html, the service worker) with the new digests and with
// each [from, to] of also replaced, as a map of name -> contents.
export function restamp(site, changes, also = []) {
  const sha256 = (bytes, encoding) => createHash('sha256').update(bytes).digest(encoding);
  const replacements = [...also];
  const files = new Map();
  for (const [name, bytes] of Object.entries(changes)) {
    const old = readFileSync(join(site, name));
    files.set(name, bytes);
    replacements.push([sha256(old, 'hex'), sha256(bytes, 'hex')], [sha256(old, 'base64'), sha256(bytes, 'base64')]);
  }
  for (const name of ['quil_loader.js', 'index.html', 'quil_service_worker.js']) {
    const old = readFileSync(join(site, name));
    let text = String(files.get(name) || old);
    for (const [from, to] of replacements) text = text.split(from).join(to);
    const bytes = Buffer.from(text);
    files.set(name, bytes);
    replacements.push([sha256(old, 'hex'), sha256(bytes, 'hex')], [sha256(old, 'base64'), sha256(bytes, 'base64')]);
  }
  return files;
}

// The site in folder site, and under a first folder the same site with one
// file changed: /without-pack/ has no quil.dat, /slow/ sends quil.wasm
// slowly, /flaky/ breaks requests for quil.wasm off until /flaky/mend is
// asked for, /corrupt-wasm/ sends a quil.wasm that is not one,
// /extreme-face/ a title face with extreme metrics and /tall-face/ one whose
// lines are far taller than its em; each a build of its own, whose files
// name the changed file's digest; /half-uploaded/ has a quil_share.js of
// another build, which no file names. /huge-pack/ sends a quil.dat of 100 MB
// with its Content-Length, /huge-stream/ the same without, as it goes;
// server.packBytesSent is the most that one request for either took before
// it was stopped.
// Resolves the listening server.
export function serve(site) {
  const built = (changes) => Object.fromEntries(Array.from(restamp(site, changes), ([name, bytes]) => ['/' + name, bytes]));
  const variants = {
    'without-pack': {'/quil.dat': 'missing'},
    'slow': {'/quil.wasm': 'slow'},
    'flaky': {'/quil.wasm': 'break'},
    'corrupt-wasm': built({'quil.wasm': Buffer.from('\0asm not a program')}),
    'extreme-face': built({'title-face.ttf': faceWith(site, 1, 32767, -32768)}),
    'tall-face': built({'title-face.ttf': faceWith(site, 2048, 32767, -32768)}),
    'half-uploaded': {'/quil_share.js': Buffer.concat([readFileSync(join(site, 'quil_share.js')), Buffer.from('\n')])},
    'huge-pack': {'/quil.dat': 'huge'},
    'huge-stream': {'/quil.dat': 'huge-stream'},
  };
  let mended = false;
  const server = createServer((request, response) => {
    let path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const variant = /^\/([a-z-]+)\//.exec(path);
    const changes = (variant && variants[variant[1]]) || {};
    if (variant && variants[variant[1]]) path = path.slice(variant[1].length + 1);
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(site, path));
    const change = changes[path];
    if (!file.startsWith(normalize(site)) || change === 'missing') {
      response.writeHead(404).end();
      return;
    }
    if (path === '/mend') mended = true;
    if (change === 'huge' || change === 'huge-stream') {
      sendHuge(response, change === 'huge');
      return;
    }
    if (change === 'break' && !mended) {
      request.socket.destroy();
      return;
    }
    let body;
    try {
      body = Buffer.isBuffer(change) ? change : readFileSync(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
                             'Content-Length': body.length});
    if (change !== 'slow') {
      response.end(body);
      return;
    }
    // A tenth of the file every 300 ms.
    const step = Math.ceil(body.length / 10);
    let at = 0;
    const timer = setInterval(() => {
      response.write(body.subarray(at, at + step));
      at += step;
      if (at >= body.length) {
        clearInterval(timer);
        response.end();
      }
    }, 300);
  });
  // 100 MB of zeros in 64 KiB pieces, one a millisecond at most (some
  // 60 MB/s, as a fast network), so that what the browser reads ahead of
  // the page once the page has stopped stays small.
  function sendHuge(response, announced) {
    const kBytes = 100 * 1000 * 1000;
    const piece = Buffer.alloc(64 * 1024);
    response.writeHead(200, {'Content-Type': 'application/octet-stream',
                             ...(announced ? {'Content-Length': kBytes} : {})});
    let sent = 0;
    const more = () => {
      if (response.destroyed) return;
      if (sent >= kBytes) {
        response.end();
        return;
      }
      const bytes = piece.subarray(0, Math.min(piece.length, kBytes - sent));
      sent += bytes.length;
      server.packBytesSent = Math.max(server.packBytesSent || 0, sent);
      if (response.write(bytes)) setTimeout(more, 1);
      else response.once('drain', more);
    };
    more();
  }
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Chromium, headless, in a profile folder that close() removes.
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'quil-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    // A wait in the page (the test mode's whole programme, up to 240 s) is
    // one protocol call.
    protocolTimeout: 300000,
    args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
           '--disable-gpu', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--no-first-run', '--window-size=1024,768'],
  });
  // Chromium now and then refuses a new tab or browser context ("Session
  // with given id not found", seen late in a run, after pages that entered
  // its full screen or whose context closed); the next try opens it.
  const retried = (open) => async (...args) => {
    for (let attempt = 1; ; ++attempt) {
      try {
        return await open(...args);
      } catch (error) {
        if (attempt === 3 || !/Session with given id not found/.test(error.message)) throw error;
        console.log(`     opening failed (${error.message}), trying again`);
        await sleep(500);
      }
    }
  };
  browser.newPage = retried(browser.newPage.bind(browser));
  const createContext = retried(browser.createBrowserContext.bind(browser));
  browser.createBrowserContext = async (...args) => {
    const context = await createContext(...args);
    context.newPage = retried(context.newPage.bind(context));
    return context;
  };
  return {browser, close: async () => {
    await browser.close();
    rmSync(profile, {recursive: true, force: true});
  }};
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The pixels of a PNG as Chromium writes its screenshots (8 bits a channel,
// grey, RGB or RGBA, not interlaced): {width, height, pixel(x, y) -> [r, g, b]}.
export function decodePng(png) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('latin1', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = {0: 1, 2: 3, 4: 2, 6: 4}[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('unexpected PNG format');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = value & 0xff;
    }
  }
  return {width, height, pixel: (x, y) => {
    const at = (y * width + x) * channels;
    return channels < 3 ? [pixels[at], pixels[at], pixels[at]]
                        : [pixels[at], pixels[at + 1], pixels[at + 2]];
  }};
}
