'use strict';
// The page's start: it loads the program (quil.js, quil.wasm), the pack
// (quil.dat) and the title face together, showing how much of them has
// arrived, then starts the program with the query's words. What stops the
// program before it starts (a file that did not come, a WebAssembly the
// browser refuses, a face the program cannot size its text by) is named in
// the page's own error text with a way to try again.
const QuilLoader = (() => {
  const query = new URLSearchParams(location.search);
  const testMode = query.has('test');
  const byId = (id) => document.getElementById(id);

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
  byId('quil-retry').addEventListener('click', () => location.reload());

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

  // The file's bytes, or an Error naming the file and what went wrong; with
  // missingIsNull a file the server does not have gives null.
  async function load(name, missingIsNull = false) {
    let response;
    try {
      response = await fetch(name);
    } catch (error) {
      throw new Error(`${name} could not be loaded: the network failed (${error.message}).`);
    }
    if (response.status === 404 && missingIsNull) return null;
    if (!response.ok)
      throw new Error(`${name} could not be loaded: the server answered ${response.status} ${response.statusText}`.trim() + '.');
    progress.announced += Number(response.headers.get('Content-Length')) || 0;
    showProgress();
    const chunks = [];
    let length = 0;
    try {
      const reader = response.body.getReader();
      for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        chunks.push(value);
        length += value.length;
        progress.loaded += value.length;
        showProgress();
      }
    } catch (error) {
      throw new Error(`${name} could not be loaded: the connection broke (${error.message}).`);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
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

  async function start() {
    if (typeof WebAssembly !== 'object') {
      showError('Quil needs WebAssembly, which this browser does not have or has turned off.');
      return;
    }
    if ('serviceWorker' in navigator && location.protocol !== 'file:')
      navigator.serviceWorker.register('quil_service_worker.js').catch(() => {});
    showProgress();
    // Each file is made ready as soon as it has come: the WebAssembly
    // compiled, the face loaded.
    const compiled = load('quil.wasm').then((bytes) => WebAssembly.compile(bytes).catch((error) => {
      throw new Error(`quil.wasm is not a program this browser can run (${error.message}).`);
    }));
    const faceLoaded = load(kTitleFaceFile).then((bytes) => new FontFace(kServedFace, bytes).load().then(
        (fontFace) => [bytes, fontFace],
        (error) => {
          throw new Error(`${kTitleFaceFile} is not a font this browser can read (${error.message}).`);
        }));
    let files;
    try {
      files = await Promise.all([load('quil.js'), compiled, load('quil.dat', true), faceLoaded]);
    } catch (error) {
      showError(error.message);
      return;
    }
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
        byId('quil-loading').hidden = true;
      },
      onAbort: (what) => showError(`Quil stopped: ${what}`),
    };
    try {
      await runScript(program);
    } catch (error) {
      showError(error.message);
    }
  }

  return {start, showError};
})();

QuilLoader.start();
