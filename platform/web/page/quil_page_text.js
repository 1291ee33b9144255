  // ---- Text ----

  const textCanvas = document.createElement('canvas');
  const textContext = () => textCanvas.getContext('2d', {willReadFrequently: true});

  // A face the browser does not have is its sans-serif face, as the
  // desktop's font configuration answers such names.
  function fontOf(face, pixelSize) {
    return `${pixelSize}px "${face}", sans-serif`;
  }

  // Metrics of a face as the canvas reports them; the program takes the
  // title face's from the face's own tables.
  function fontMetrics(face, pixelSize) {
    const context = textContext();
    context.font = fontOf(face, pixelSize);
    const metrics = context.measureText('');
    return {ascent: Math.round(metrics.fontBoundingBoxAscent),
            descent: Math.round(metrics.fontBoundingBoxDescent), leading: 0};
  }

  function textAdvance(face, pixelSize, stretch, text) {
    const context = textContext();
    context.font = fontOf(face, pixelSize);
    context.fontKerning = 'none';
    return context.measureText(text).width * stretch / 100;
  }

  // White text on black in a width x height mask, the baseline at y: 255
  // where a pixel's centre lies inside a glyph, 0 elsewhere, in the red byte
  // of RGBA pixels. The text is drawn at kTextSampling times the size and
  // sampled at the pixel centres, as an aliased outline fill decides.
  const kTextSampling = 16;
  function drawText(face, pixelSize, stretch, text, x, y, width, height) {
    const S = kTextSampling;
    textCanvas.width = Math.max(width, 1) * S;
    textCanvas.height = Math.max(height, 1) * S;
    const context = textContext();
    context.fillStyle = '#000';
    context.fillRect(0, 0, textCanvas.width, textCanvas.height);
    context.font = fontOf(face, pixelSize);
    context.fontKerning = 'none';
    context.fillStyle = '#fff';
    context.setTransform(S * stretch / 100, 0, 0, S, S * x, 0);
    context.fillText(text, 0, y);
    context.setTransform(1, 0, 0, 1, 0, 0);
    const big = context.getImageData(0, 0, textCanvas.width, textCanvas.height).data;
    const mask = new Uint8ClampedArray(Math.max(width, 1) * Math.max(height, 1) * 4);
    for (let row = 0; row < height; ++row)
      for (let column = 0; column < width; ++column)
        mask[(row * width + column) * 4] =
            big[((row * S + S / 2) * textCanvas.width + column * S + S / 2) * 4] >= 128 ? 255 : 0;
    return mask;
  }
