// How the full-screen picture looks on screen, from a screenshot: whether
// every picture pixel is a sharp block of one colour, and whether the block
// edges are smoothed (colours between two neighbouring blocks') as the
// default look smooths them and nearest scaling does not.
import {decodePng} from './page_driver.mjs';

// Per sampled picture pixel its block of device pixels in the screenshot:
// {blocks, sharp (inner pixels all one colour), edges (block edges between
// two clearly different colours), smoothed (of those, edges with a pixel
// strictly between the two colours)}.
export async function pictureLook(page) {
  const box = await page.$eval('#quil-screen-picture', (canvas) => {
    const r = canvas.getBoundingClientRect();
    return {x: r.left * devicePixelRatio, y: r.top * devicePixelRatio,
            width: r.width * devicePixelRatio, height: r.height * devicePixelRatio};
  });
  const shot = decodePng(Buffer.from(await page.screenshot()));
  const blockX = box.width / 320, blockY = box.height / 200;
  const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
  const between = (c, a, b) => [0, 1, 2].every((k) => c[k] >= Math.min(a[k], b[k]) && c[k] <= Math.max(a[k], b[k])) &&
                               !same(c, a) && !same(c, b);
  // The device pixels at least one pixel inside the block's edges.
  const inner = (px, py) => {
    const pixels = [];
    for (let y = Math.ceil(box.y + py * blockY + 1); y < Math.floor(box.y + (py + 1) * blockY - 1); ++y)
      for (let x = Math.ceil(box.x + px * blockX + 1); x < Math.floor(box.x + (px + 1) * blockX - 1); ++x)
        pixels.push(shot.pixel(x, y));
    return pixels;
  };
  let blocks = 0, sharp = 0, edges = 0, smoothed = 0;
  for (let py = 1; py < 199; py += 3) {
    for (let px = 1; px < 318; px += 3) {
      const pixels = inner(px, py);
      if (!pixels.length) continue;
      ++blocks;
      if (pixels.every((pixel) => same(pixel, pixels[0]))) ++sharp;
      // The edge to the next block across, in the middle row of the block.
      const right = inner(px + 1, py);
      if (!right.length) continue;
      const [a, b] = [pixels[0], right[0]];
      if (Math.max(...[0, 1, 2].map((k) => Math.abs(a[k] - b[k]))) < 48) continue;
      ++edges;
      const y = Math.round(box.y + (py + 0.5) * blockY);
      const edge = box.x + (px + 1) * blockX;
      for (let x = Math.floor(edge - 1); x <= Math.ceil(edge); ++x)
        if (between(shot.pixel(x, y), a, b)) {
          ++smoothed;
          break;
        }
    }
  }
  return {blocks, sharp, edges, smoothed};
}
