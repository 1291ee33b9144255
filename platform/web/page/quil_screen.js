'use strict';
// The full-screen picture. The program hands over each page it shows (its
// 0xFFRRGGBB pixels in the program's memory) and where the picture goes;
// the page draws the newest one once per animation frame, however many the
// program showed in between: the pixels made RGBA in one pass into a canvas
// of the page's size, a whole-number nearest enlargement of it into the
// shown canvas, and the last step, bilinear to the picture's exact size,
// left to the browser's compositor by the canvas's CSS size. For the nearest
// filter the pixels go straight into the shown canvas, which the compositor
// enlarges pixelated. A page that
// shows what the last one showed, in the same place, draws nothing. The
// black around the picture is the layer's own background.
const QuilScreen = (() => {
  const source = document.createElement('canvas');
  const sourceContext = source.getContext('2d');
  let image = null;  // source's ImageData, reused while the page's size stays
  let shown = null;  // the pixels of the page drawn last, as the program gave them
  let pending = null;  // the newest page not drawn yet: {heap, pointer, width, height, scale}
  let frameRequested = false;
  let placed = '';  // the placement last given to the shown canvas

  // Places the canvas; false when it was in that place already.
  function place(canvas, scale, width, height) {
    const nearest = scale.prescaleX === 0;
    const canvasWidth = nearest ? width : width * scale.prescaleX;
    const canvasHeight = nearest ? height : height * scale.prescaleY;
    const ratio = window.devicePixelRatio || 1;
    const placement = [scale.x, scale.y, scale.width, scale.height, canvasWidth, canvasHeight, ratio].join();
    if (placement === placed) return false;
    placed = placement;
    if (canvas.width !== canvasWidth || canvas.height !== canvasHeight) {
      canvas.width = canvasWidth;
      canvas.height = canvasHeight;
    }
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
    const {heap, pointer, width, height, scale} = pending;
    pending = null;
    const canvas = document.getElementById('quil-screen-picture');
    const moved = place(canvas, scale, width, height);
    const pixels = new Uint32Array(heap().buffer, pointer, width * height);
    // The pixels before the first that changed are in the picture already.
    let first = 0;
    if (!image || image.width !== width || image.height !== height) {
      source.width = width;
      source.height = height;
      image = new ImageData(width, height);
      shown = new Uint32Array(width * height);
    } else {
      while (first < pixels.length && pixels[first] === shown[first]) ++first;
      if (first === pixels.length && !moved) return;
    }
    shown.set(pixels);
    // 0xFFRRGGBB to RGBA bytes: red and blue change places.
    const out = new Uint32Array(image.data.buffer);
    for (let i = first; i < pixels.length; ++i) {
      const pixel = pixels[i];
      out[i] = (pixel & 0xff00ff00) | ((pixel & 0xff) << 16) | ((pixel >>> 16) & 0xff);
    }
    const context = canvas.getContext('2d');
    // At the page's own size (the nearest filter) the pixels go straight in.
    if (canvas.width === width && canvas.height === height) {
      context.putImageData(image, 0, 0);
      return;
    }
    sourceContext.putImageData(image, 0, 0);
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, 0, canvas.width, canvas.height);
  }

  return {
    // heap() gives the program's memory as it is when the page is drawn.
    show: (heap, pointer, width, height, scale) => {
      pending = {heap, pointer, width, height, scale};
      if (frameRequested) return;
      frameRequested = true;
      requestAnimationFrame(draw);
    },
    // The program's pixels go with its display mode.
    hide: () => {
      pending = null;
    },
  };
})();
