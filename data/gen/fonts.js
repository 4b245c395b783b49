// The five font files TORV.FT1-TORV.FT5. Font 1 is drawn on the pixel grid
// (font1.js); fonts 2-5 are Hershey faces fitted to their cells: each point
// is scaled, the heights mapped piecewise so that capitals, ascenders and
// descenders land inside the cell, and rounded to whole pixels. Every glyph
// starts on the baseline and leaves the pen where the next one starts:
// one cell further for the fixed-pitch fonts 1 and 2, its width from the
// width table for the proportional fonts 3-5.
'use strict';
const { readFont } = require('./lib/hershey');
const { encode } = require('./lib/commands');
const { bitmapStrokes } = require('./lib/pixels');
const { thin } = require('./lib/thin');
const { quoted, textFile } = require('./lib/items');
const { font1Bitmaps } = require('./font1');
const { extraGlyphs } = require('./extras');

// Each font's cell: the advance of a fixed-pitch font, the height of the text
// box and the drop from its top to the baseline, in pixels. For a Hershey
// face: pixels per unit across (sx), the height map as knots (Hershey y,
// pixels from the baseline; the face's baseline is y = 9) and the advance
// of the blank.
const FONTS = {
  1: { cell: 8, height: 9, drop: 6 },
  2: { cell: 16, height: 18, drop: 14, face: 'rowmand', sx: 0.8, ymap: [[-16, -14], [-12, -12], [9, 0], [16, 3]] },
  3: { height: 20, drop: 16, face: 'timesr', sx: 0.68, ymap: [[-16, -16], [-12, -14], [9, 0], [16, 3]], space: 6 },
  4: { height: 32, drop: 25, face: 'gothiceng', sx: 1, ymap: [[-16, -25], [9, 0], [16, 6]], space: 10 },
  5: { height: 37, drop: 25, face: 'scriptc', sx: 1, ymap: [[-16, -25], [9, 0], [21, 11]], space: 10 },
};

// Piecewise-linear map of a Hershey height onto the cell, clamped at its ends.
function mapHeight(knots, y) {
  if (y <= knots[0][0]) return knots[0][1];
  for (let i = 1; i < knots.length; i++) {
    const [[y0, v0], [y1, v1]] = [knots[i - 1], knots[i]];
    if (y <= y1) return v0 + ((y - y0) * (v1 - v0)) / (y1 - y0);
  }
  return knots[knots.length - 1][1];
}

const MAX_GLYPH = 255; // characters a string may hold

// The glyph's strokes on the pixel grid, thinned by a tolerance in pixels.
function fitStrokes(glyph, font, x0, tolerance = 0) {
  return glyph.strokes.map((s) =>
    thin(s.map(([x, y]) => [(x - x0) * font.sx, mapHeight(font.ymap, y)]), tolerance).map(([x, y]) => [
      Math.round(x),
      Math.round(y),
    ]),
  );
}

// The glyph's string, its points thinned just as much as it takes to fit.
function fitGlyph(glyph, font, x0, end, shift = 0) {
  for (let tolerance = 0; ; tolerance += 0.1) {
    const strokes = fitStrokes(glyph, font, x0, tolerance).map((s) => s.map(([x, y]) => [x + shift, y]));
    const s = encode(strokes, { end });
    if (s.length <= MAX_GLYPH) return s;
  }
}

// Strokes added to single glyphs of a face, in its own units: slab serifs
// that give the narrow letters of the fixed-pitch font some body, two units
// thick like the face's own strokes, and a caret where the face has an arrow
// at "^".
const CARET = [[-4, -6], [0, -11], [4, -6]];
const slab = (x0, x1, y, inward) => [[[x0, y], [x1, y]], [[x0, y + inward], [x1, y + inward]]];
const ADDED = {
  2: {
    i: [...slab(-3, 0, -5, 1), ...slab(-4, 5, 9, -1)],
    l: [...slab(-3, 0, -12, 1), ...slab(-4, 5, 9, -1)],
    I: [...slab(-4, 5, -12, 1), ...slab(-4, 5, 9, -1)],
    j: slab(-3, 0, -5, 1),
    1: slab(-4, 6, 9, -1),
    r: [...slab(-6, -3, -5, 1), ...slab(-6, 1, 9, -1)],
  },
};
const CARET_FACES = ['rowmand', 'scriptc'];

// Codes 32-126 from the face, then the extra glyphs 127-132.
function faceGlyphs(n) {
  const face = readFont(FONTS[n].face).slice(0, 95);
  if (CARET_FACES.includes(FONTS[n].face)) face[94 - 32] = { left: -8, right: 8, strokes: [CARET] };
  for (const [c, strokes] of Object.entries(ADDED[n] || {})) {
    const i = c.charCodeAt(0) - 32;
    face[i] = { ...face[i], strokes: face[i].strokes.concat(strokes) };
  }
  return face.concat(extraGlyphs(n, face));
}

function font1() {
  const glyphs = font1Bitmaps().map((rows) => encode(bitmapStrokes(rows, 1, -6), { end: [8, 0] }));
  return { glyphs };
}

// The fixed-pitch Hershey font: each glyph centred in its cell, the widest
// ones narrowed to leave a gap of 3 pixels to the next.
function font2() {
  const font = FONTS[2];
  const glyphs = faceGlyphs(2).map((g) => {
    const xs = g.strokes.flat().map((p) => p[0]);
    const [lo, hi] = xs.length ? [Math.min(...xs), Math.max(...xs)] : [0, 0];
    const fit = { ...font, sx: Math.min(font.sx, (font.cell - 4) / Math.max(hi - lo, 1)) };
    return fitGlyph(g, fit, (lo + hi) / 2, [font.cell, 0], 7);
  });
  return { glyphs };
}

function proportional(n) {
  const font = FONTS[n];
  const widths = [];
  const glyphs = faceGlyphs(n).map((g, i) => {
    if (i === 0) return encode([], { end: [font.space, 0] });
    const width = Math.round((g.right - g.left) * font.sx);
    widths.push(width);
    return fitGlyph(g, font, g.left, [width, 0]);
  });
  return { widths, glyphs };
}

function buildFont(n) {
  if (n === 1) return font1();
  if (n === 2) return font2();
  return proportional(n);
}

function fontFile({ widths, glyphs }) {
  const lines = [];
  for (let i = 0; widths && i < widths.length; i += 10) lines.push(widths.slice(i, i + 10).join(','));
  return textFile(lines.concat(glyphs.map(quoted)));
}

module.exports = { FONTS, buildFont, fontFile };
