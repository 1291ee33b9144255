'use strict';
// The page's start: it loads the program (quil.js, quil.wasm), the pack
// (quil.dat) and the title face together, showing how much of them has
// arrived, then starts the program with the query's words. What stops the
// program before it starts (a file that did not come, a WebAssembly the
// browser refuses, a face the program cannot size its text by) is named in
// the page's own error text with a way to try again. Every file it uses is
// checked to be of the page's own build.
const QuilLoader = (() => {
  const query = new URLSearchParams(location.search);
  const testMode = query.has('test');
  const byId = (id) => document.getElementById(id);

  // The build this script is of, as index.html names it too, and the
  // SHA-256 of the files it fetches ("name=hex name=hex ...").
  const kBuild = '@QUIL_SITE_BUILD@';
  const kDigests = new Map('@QUIL_SITE_DIGESTS@'.split(' ').map((entry) => entry.split('=')));

  // The face the page answers the title's "Times New Roman" with: Liberation
  // Serif, which has its metrics, cut down to the glyphs the program draws.
  const kServedFace = 'Times New Roman';
  const kTitleFaceFile = 'title-face.ttf';
  // The query words the page itself takes; the others are the test mode's.
  const kPageWords = new Set(['test', 'scale', 'system']);

  function showError(text) {
    byId('quil-loading').hidden = false;
    byId('quil-progress').hidden = true;
    byId('quil-progress-text').hidden = true;
    const error = byId('quil-error');
    error.textContent = text;
    error.hidden = false;
    byId('quil-retry').hidden = false;
    if (testMode) document.title = text;
  }

  class MixedBuilds extends Error {}

  // The page's scripts after this one that the browser refused (one whose
  // digest is not the one the page gives in its integrity attribute, or
  // that did not come).
  const refused = [];
  window.addEventListener('error', (event) => {
    if (event.target instanceof HTMLScriptElement) refused.push(event.target.getAttribute('src'));
  }, true);

  // Whether index.html and the scripts and styles it names are this
  // script's build: the page names its build, and the browser refuses a
  // script or style whose digest is not the one the page gives.
  function checkPage() {
    const named = document.querySelector('meta[name="quil-build"]');
    if (!named || named.content !== kBuild) throw new MixedBuilds('index.html');
    for (const link of document.querySelectorAll('link[rel="stylesheet"]'))
      if (!link.sheet) throw new MixedBuilds(link.getAttribute('href'));
    if (refused.length) throw new MixedBuilds(refused[0]);
  }

  async function checkFile(name, bytes) {
    const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    const hex = Array.from(hash, (byte) => byte.toString(16).padStart(2, '0')).join('');
    if (hex !== kDigests.get(name)) throw new MixedBuilds(name);
  }

  // Files of two builds: the browser's HTTP cache kept some of an older
  // one, or a new build's service worker took over as the page loaded.
  // Every file is fetched again past that cache and the page loads again,
  // once; a mix after that is the server's own (an upload under way).
  const kRefreshedKey = 'quil-refreshed';
  async function mixedBuilds(name) {
    let refreshed = true;
    try {
      refreshed = sessionStorage.getItem(kRefreshedKey) !== null;
      sessionStorage.setItem(kRefreshedKey, kBuild);
    } catch {
      // Without the session's storage the page cannot tell a second time.
    }
    if (refreshed) {
      showError(`${name} is not of the same build as the page: the server holds files of two versions of Quil.`);
      return;
    }
    const names = ['./', ...kDigests.keys(),
                   ...Array.from(document.querySelectorAll('script[src], link[rel="stylesheet"]'),
                                 (element) => element.getAttribute('src') || element.getAttribute('href'))];
    await Promise.all(names.map((file) => fetch(file, {cache: 'reload'}).then((response) => response.arrayBuffer(), () => {})));
    location.reload();
  }

  // Bytes loaded of the total the responses announce (a compressed response
  // announces less than it brings: the total then grows with what came).
  const progress = {loaded: 0, announced: 0};
  function showProgress() {
    const total = Math.max(progress.announced, progress.loaded);
    const kilobytes = (bytes) => Math.round(bytes / 1024);
    byId('quil-progress').max = total || 1;
    byId('quil-progress').value = progress.loaded;
    byId('quil-progress-text').textContent =
        `Loading: ${kilobytes(progress.loaded)} KB of ${kilobytes(total)} KB`;
  }

  // The most bytes of a pack the program takes: the desktop's data cap
  // (kMaxDataFileBytes in data/data_file.h).
  const kMaxPackBytes = 32 * 1024 * 1024;

  // The server's answer for the file, its length counted in the progress,
  // or an Error naming the file and what went wrong; with missingIsNull a
  // file the server does not have gives null, and so does one that
  // announces more than limit bytes.
  async function request(name, missingIsNull = false, limit = Infinity) {
    let response;
    try {
      response = await fetch(name);
    } catch (error) {
      throw new Error(`${name} could not be loaded: the network failed (${error.message}).`);
    }
    if (response.status === 404 && missingIsNull) return null;
    if (!response.ok)
      throw new Error(`${name} could not be loaded: the server answered ${response.status} ${response.statusText}`.trim() + '.');
    const announced = Number(response.headers.get('Content-Length')) || 0;
    if (announced > limit) {
      response.body.cancel().catch(() => {});
      return null;
    }
    progress.announced += announced;
    showProgress();
    return response;
  }

  class TooLarge extends Error {}

  // A stream that passes a body's bytes on as they come, counting them in
  // the progress and keeping them; past limit bytes it fails, which stops
  // the download.
  function counted(limit) {
    const chunks = [];
    let length = 0;
    const stream = new TransformStream({
      transform(chunk, controller) {
        length += chunk.length;
        if (length > limit) throw new TooLarge();
        chunks.push(chunk);
        progress.loaded += chunk.length;
        showProgress();
        controller.enqueue(chunk);
      },
    });
    const bytes = () => {
      const all = new Uint8Array(length);
      let at = 0;
      for (const chunk of chunks) {
        all.set(chunk, at);
        at += chunk.length;
      }
      return all;
    };
    return {stream, bytes};
  }

  // The files that came and were checked, each [name, bytes, Content-Type],
  // for the service worker to keep.
  const fetched = [];

  // The file's bytes, checked to be this build's; null as for request, or
  // for a file longer than limit, of which no more is read.
  async function load(name, missingIsNull = false, limit = Infinity) {
    const response = await request(name, missingIsNull, limit);
    if (!response) return null;
    const counter = counted(limit);
    try {
      const reader = response.body.pipeThrough(counter.stream).getReader();
      while (!(await reader.read()).done);
    } catch (error) {
      if (error instanceof TooLarge) return null;
      throw new Error(`${name} could not be loaded: the connection broke (${error.message}).`);
    }
    const bytes = counter.bytes();
    await checkFile(name, bytes);
    fetched.push([name, bytes, response.headers.get('Content-Type')]);
    return bytes;
  }

  // quil.wasm compiled as it comes, its bytes counted and then checked to
  // be this build's.
  async function compileProgram() {
    const name = 'quil.wasm';
    const response = await request(name);
    const counter = counted(Infinity);
    const program = new Response(response.body.pipeThrough(counter.stream),
                                 {headers: {'Content-Type': 'application/wasm'}});
    let module;
    try {
      module = await (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(program)
                                                   : program.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
    } catch (error) {
      if (error instanceof WebAssembly.CompileError)
        throw new Error(`${name} is not a program this browser can run (${error.message}).`);
      throw new Error(`${name} could not be loaded: the connection broke (${error.message}).`);
    }
    const bytes = counter.bytes();
    await checkFile(name, bytes);
    fetched.push([name, bytes, response.headers.get('Content-Type')]);
    return module;
  }

  // The test mode's words, in the exporter's command-line form: every query
  // word but the page's own, so that one the program does not know is an
  // error rather than ignored.
  function testArguments() {
    if (!testMode) return [];
    const args = ['--test'];
    for (const [name, value] of query)
      if (!kPageWords.has(name)) args.push('--' + name, value);
    return args;
  }

  function runScript(bytes) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = URL.createObjectURL(new Blob([bytes], {type: 'text/javascript'}));
      script.onload = resolve;
      script.onerror = () => reject(new Error('quil.js could not be run.'));
      document.body.append(script);
    });
  }

  // On a touch screen the box stays, saying how to start, until the first
  // touch, which goes through it to the picture.
  function showTapHint() {
    const box = byId('quil-loading');
    // The bar keeps its place: the box does not move.
    byId('quil-progress').style.visibility = 'hidden';
    byId('quil-progress-text').textContent = 'Tap to start';
    box.classList.add('tap-to-start');
    document.addEventListener('touchstart', () => {
      box.hidden = true;
    }, {once: true, passive: true});
  }

  let started = false;
  async function start() {
    byId('quil-retry').addEventListener('click', () => location.reload());
    if (typeof WebAssembly !== 'object') {
      showError('Quil needs WebAssembly, which this browser does not have or has turned off.');
      return;
    }
    showProgress();
    // Each file is made ready as soon as it has come: the WebAssembly
    // compiled as it comes, the face loaded.
    const compiled = compileProgram();
    const faceLoaded = load(kTitleFaceFile).then((bytes) => new FontFace(kServedFace, bytes).load().then(
        (fontFace) => [bytes, fontFace],
        (error) => {
          throw new Error(`${kTitleFaceFile} is not a font this browser can read (${error.message}).`);
        }));
    let files;
    try {
      checkPage();
      QuilUpdate.start();
      files = await Promise.all([load('quil.js'), compiled, load('quil.dat', true, kMaxPackBytes), faceLoaded]);
    } catch (error) {
      if (error instanceof MixedBuilds) mixedBuilds(error.message);
      else showError(error.message);
      return;
    }
    // Handed over: the page keeps no second copy of the files.
    QuilUpdate.register(kBuild, fetched.splice(0));
    const [program, wasm, pack, [face, fontFace]] = files;
    document.fonts.add(fontFace);
    window.Module = {
      arguments: testArguments(),
      instantiateWasm: (imports, ready) => {
        WebAssembly.instantiate(wasm, imports)
            .then((instance) => ready(instance, wasm))
            .catch((error) => showError(`quil.wasm is not a program this browser can run (${error.message}).`));
        return {};
      },
      // The pack and the face as files beside the program; the emulated
      // system's words and the full-screen filter as QUIL_SYSTEM and
      // QUIL_SCALE give them on the desktop.
      preRun: [() => {
        if (pack) Module.FS.writeFile('/quil.dat', pack);
        Module.FS.writeFile('/' + kTitleFaceFile, face);
        if (query.has('system')) Module.ENV.QUIL_SYSTEM = query.get('system');
        if (query.has('scale')) Module.ENV.QUIL_SCALE = query.get('scale');
      }],
      onRuntimeInitialized: () => {
        started = true;
        if (matchMedia('(pointer: coarse)').matches && !testMode) showTapHint();
        else byId('quil-loading').hidden = true;
        try {
          sessionStorage.removeItem(kRefreshedKey);
        } catch {
          // Nothing was kept.
        }
      },
      onAbort: (what) => showError(`Quil stopped: ${what}`),
    };
    try {
      await runScript(program);
    } catch (error) {
      showError(error.message);
    }
  }

  return {start, showError, started: () => started};
})();

// The page's other scripts run first.
document.addEventListener('DOMContentLoaded', QuilLoader.start);
