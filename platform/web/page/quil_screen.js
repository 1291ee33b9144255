'use strict';
// The full-screen picture. The program hands over each page it shows (its
// 0xFFRRGGBB pixels in the program's memory) and where the picture goes;
// the page takes the newest one once per animation frame, however many the
// program showed in between, and hands a copy to a worker that owns the
// shown canvas (where the browser can give a canvas to a worker; else the
// same drawing runs here). The worker makes the pixels RGBA in one pass into
// a canvas of the page's size and enlarges that nearest by whole numbers
// into the shown canvas; the last step, bilinear to the picture's exact
// size, is left to the browser's compositor by the canvas's CSS size. For
// the nearest filter the pixels go straight into the shown canvas, which the
// compositor enlarges pixelated. A page that shows what the last one showed,
// in the same place, is not handed over. The black around the picture is
// the layer's own background.
const QuilScreen = (() => {
  // Draws the pages into canvas; makeCanvas(width, height) gives a canvas to
  // draw in. It uses nothing from around it: its source is also the worker's.
  function makePainter(canvas, makeCanvas) {
    const target = canvas.getContext('2d');
    let source = null;  // the page's size, opaque, for the whole-number enlargement
    let image = null;  // source's ImageData, kept while the page's size stays
    return {
      // pixels: the page as the program gave it, converted from pixel first
      // on (those before are the last page's); canvasWidth x canvasHeight:
      // the shown canvas's size.
      draw({pixels, first, width, height, canvasWidth, canvasHeight}) {
        if (!image || image.width !== width || image.height !== height) {
          image = new ImageData(width, height);
          source = makeCanvas(width, height).getContext('2d', {alpha: false});
          first = 0;
        }
        if (canvas.width !== canvasWidth || canvas.height !== canvasHeight) {
          canvas.width = canvasWidth;
          canvas.height = canvasHeight;
        }
        // 0xFFRRGGBB to RGBA bytes: red and blue change places.
        const out = new Uint32Array(image.data.buffer);
        for (let i = first; i < pixels.length; ++i) {
          const pixel = pixels[i];
          out[i] = (pixel & 0xff00ff00) | ((pixel & 0xff) << 16) | ((pixel >>> 16) & 0xff);
        }
        // At the page's own size (the nearest filter) the pixels go straight in.
        if (canvasWidth === width && canvasHeight === height) {
          target.putImageData(image, 0, 0);
          return;
        }
        source.putImageData(image, 0, 0);
        target.imageSmoothingEnabled = false;
        target.drawImage(source.canvas, 0, 0, canvasWidth, canvasHeight);
      },
      // The shown canvas's pixels.
      picture: () => target.getImageData(0, 0, canvas.width, canvas.height),
    };
  }

  // The worker: its first message gives it the canvas, each next one a page
  // to draw, whose pixels go back for the next page, or asks for the shown
  // pixels.
  function paintOnWorker(makePainter) {
    let painter = null;
    onmessage = ({data}) => {
      if (data.canvas) {
        painter = makePainter(data.canvas, (width, height) => new OffscreenCanvas(width, height));
      } else if (data.picture) {
        postMessage({picture: painter.picture()});
      } else {
        painter.draw(data);
        postMessage({pixels: data.pixels}, [data.pixels.buffer]);
      }
    };
  }

  const kPagesInFlight = 2;  // pages handed over at most while the painter draws
  let painter = null;  // {draw(page), picture()}: the worker's, or here
  let spare = [];  // page-sized pixel buffers back from the painter
  let inFlight = 0;  // pages handed over and not given back
  const picturesAsked = [];  // resolve the shown pixels the worker sends, in order
  let shown = null;  // the pixels of the page handed over last, as the program gave them
  let pending = null;  // the newest page not drawn yet: {heap, pointer, width, height, scale}
  let frameRequested = false;
  let placed = '';  // the placement last given to the shown canvas

  function requestFrame() {
    if (frameRequested) return;
    frameRequested = true;
    requestAnimationFrame(draw);
  }

  function givenBack(pixels) {
    --inFlight;
    if (shown && pixels.length === shown.length) spare.push(pixels);
    if (pending) requestFrame();
  }

  function startPainter(canvas) {
    if (!canvas.transferControlToOffscreen || typeof Worker === 'undefined') {
      const here = makePainter(canvas, (width, height) => Object.assign(document.createElement('canvas'), {width, height}));
      return {
        draw: (page) => {
          ++inFlight;
          here.draw(page);
          givenBack(page.pixels);
        },
        picture: async () => here.picture(),
      };
    }
    const script = new Blob([`'use strict';(${paintOnWorker})(${makePainter});`], {type: 'text/javascript'});
    const worker = new Worker(URL.createObjectURL(script));
    const offscreen = canvas.transferControlToOffscreen();
    worker.postMessage({canvas: offscreen}, [offscreen]);
    worker.onmessage = ({data}) => {
      if (data.pixels) {
        givenBack(data.pixels);
      } else {
        picturesAsked.shift()(data.picture);
      }
    };
    return {
      draw: (page) => {
        ++inFlight;
        worker.postMessage(page, [page.pixels.buffer]);
      },
      picture: () => new Promise((resolve) => {
        picturesAsked.push(resolve);
        worker.postMessage({picture: true});
      }),
    };
  }

  // Places the canvas; false when it was in that place already.
  function place(canvas, scale, width, height) {
    const nearest = scale.prescaleX === 0;
    const ratio = window.devicePixelRatio || 1;
    const placement = [scale.x, scale.y, scale.width, scale.height, width, height, ratio].join();
    if (placement === placed) return false;
    placed = placement;
    Object.assign(canvas.style, {
      left: scale.x / ratio + 'px', top: scale.y / ratio + 'px',
      width: scale.width / ratio + 'px', height: scale.height / ratio + 'px',
      imageRendering: nearest ? 'pixelated' : 'auto',
    });
    return true;
  }

  function draw() {
    frameRequested = false;
    if (!pending) return;
    if (!spare.length && inFlight >= kPagesInFlight) return;  // the painter gives one back and asks again
    const {heap, pointer, width, height, scale} = pending;
    pending = null;
    const canvas = document.getElementById('quil-screen-picture');
    painter ||= startPainter(canvas);
    const moved = place(canvas, scale, width, height);
    const pixels = new Uint32Array(heap().buffer, pointer, width * height);
    // The pixels before the first that changed are in the picture already.
    let first = 0;
    if (!shown || shown.length !== pixels.length) {
      shown = new Uint32Array(pixels.length);
      spare = [];
    } else {
      while (first < pixels.length && pixels[first] === shown[first]) ++first;
      if (first === pixels.length && !moved) return;
    }
    shown.set(pixels);
    const page = spare.pop() || new Uint32Array(pixels.length);
    page.set(pixels);
    const nearest = scale.prescaleX === 0;
    painter.draw({pixels: page, first, width, height,
                  canvasWidth: nearest ? width : width * scale.prescaleX,
                  canvasHeight: nearest ? height : height * scale.prescaleY});
  }

  return {
    // heap() gives the program's memory as it is when the page is drawn.
    show: (heap, pointer, width, height, scale) => {
      pending = {heap, pointer, width, height, scale};
      requestFrame();
    },
    // The program's pixels go with its display mode.
    hide: () => {
      pending = null;
    },
    // The shown picture's pixels (an ImageData of the shown canvas's size),
    // once what was handed over before is drawn; null before the first page.
    picture: () => (painter ? painter.picture() : Promise.resolve(null)),
  };
})();
