// The title picture TORV.PIC, shown with palette 1 (1 cyan, 2 magenta,
// 3 white) on the light blue background: a rose and two rolling-circle
// curves in the middle, the name in the script font below and a hint in
// the small font. Distances across are multiplied by ASPECT so that the
// curves come out round on the screen, whose pixels are taller than wide.
'use strict';
const { Screen, WIDTH } = require('./lib/raster');
const { buildFont, FONTS } = require('./fonts');

const ASPECT = 5 / 6; // vertical pixels per horizontal pixel of the same length
const CX = 160;
const CY = 74;

function curve(screen, colour, steps, turns, point) {
  let last = null;
  for (let i = 0; i <= steps; i++) {
    const t = (2 * Math.PI * turns * i) / steps;
    const [x, y] = point(t);
    const p = [Math.round(CX + x), Math.round(CY + y * ASPECT)];
    if (last) screen.line(last[0], last[1], p[0], p[1], colour);
    last = p;
  }
}

// Curve traced by a point at distance d from the centre of a circle of
// radius r rolling inside (sign -1) or outside (+1) a circle of radius R.
function rolling(R, r, d, sign) {
  const k = (R + sign * r) / r;
  return (t) => [(R + sign * r) * Math.cos(t) - sign * d * Math.cos(k * t), (R + sign * r) * Math.sin(t) - d * Math.sin(k * t)];
}

// Draws text in font n with the text tool's rules for the font's extra
// glyphs left out (the title needs none) and returns its width.
function text(screen, n, s, x, y, colour, measure = false) {
  const font = buildFont(n);
  let at = x;
  for (const c of s) {
    const i = c.charCodeAt(0) - 32;
    if (!measure) screen.commands(font.glyphs[i], at, y + FONTS[n].drop, colour);
    at += FONTS[n].cell || (i === 0 ? FONTS[n].space : font.widths[i - 1]);
  }
  return at - x;
}

// Centred text, drawn weight times one pixel further right each time.
function centred(screen, n, s, y, colour, weight = 1) {
  const x = Math.floor((WIDTH - text(screen, n, s, 0, 0, 0, true)) / 2);
  for (let i = 0; i < weight; i++) text(screen, n, s, x + i, y, colour);
}

function buildTitle() {
  const screen = new Screen();
  curve(screen, 1, 2400, 5, rolling(50, 10, 18, -1));
  curve(screen, 2, 2400, 3, (t) => {
    const r = 66 * Math.cos((5 * t) / 3);
    return [r * Math.cos(t), r * Math.sin(t)];
  });
  curve(screen, 1, 1800, 1, rolling(60, 12, 12, 1));
  curve(screen, 3, 600, 1, (t) => [88 * Math.cos(t), 88 * Math.sin(t)]);
  centred(screen, 5, 'Torvane System', 150, 3, 2);
  centred(screen, 1, 'press any key', 190, 1);
  return screen.imageFile();
}

module.exports = { buildTitle };
