// A 320 x 200 four-colour screen with just enough drawing to paint the title
// picture: straight lines with both ends included and command strings in
// the encoder's forms. Its screen image file is the colour adapter's memory
// layout behind a 7-byte header.
'use strict';
const { traceCommands } = require('./commands');

const WIDTH = 320;
const HEIGHT = 200;

class Screen {
  constructor() {
    this.pixels = new Uint8Array(WIDTH * HEIGHT);
  }

  set(x, y, colour) {
    if (x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT) this.pixels[y * WIDTH + x] = colour;
  }

  // Bresenham's line, both end points drawn.
  line(x0, y0, x1, y1, colour) {
    const dx = Math.abs(x1 - x0);
    const dy = -Math.abs(y1 - y0);
    const sx = x0 < x1 ? 1 : -1;
    const sy = y0 < y1 ? 1 : -1;
    let err = dx + dy;
    for (;;) {
      this.set(x0, y0, colour);
      if (x0 === x1 && y0 === y1) return;
      const e2 = 2 * err;
      if (e2 >= dy) [err, x0] = [err + dy, x0 + sx];
      if (e2 <= dx) [err, y0] = [err + dx, y0 + sy];
    }
  }

  // Draws a command string from (x, y) at a scale in quarter units.
  commands(s, x, y, colour, scale = 4) {
    const { segments, end } = traceCommands(s, scale);
    for (const { from, to, draw } of segments) {
      if (draw) this.line(x + from[0], y + from[1], x + to[0], y + to[1], colour);
    }
    return end;
  }

  // The screen image file: marker, segment, offset, length, then the even
  // rows' bank and the odd rows' bank, 8192 bytes each.
  imageFile() {
    const file = Buffer.alloc(7 + 16384);
    file[0] = 0xfd;
    file.writeUInt16LE(0xb800, 1);
    file.writeUInt16LE(0, 3);
    file.writeUInt16LE(16384, 5);
    for (let y = 0; y < HEIGHT; y++) {
      for (let x = 0; x < WIDTH; x++) {
        const offset = 80 * (y >> 1) + (x >> 2) + (y & 1) * 8192;
        file[7 + offset] |= this.pixels[y * WIDTH + x] << (6 - 2 * (x & 3));
      }
    }
    return file;
  }
}

module.exports = { Screen, WIDTH, HEIGHT };
