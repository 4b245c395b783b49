// Reader of the Hershey fonts in James Hurt's text format (.jhf), as Debian's
// hershey-fonts-data installs them. Each line holds one glyph: a 5-digit
// number, a 3-digit count of coordinate pairs, then the pairs as characters
// offset from "R". The first pair gives the left and right bounds, " R" lifts
// the pen. Coordinates grow to the right and downwards; in the Roman faces
// the capitals stand from y = -12 to the baseline at y = 9.
'use strict';
const fs = require('fs');
const path = require('path');

const FONT_DIR = '/usr/share/hershey-fonts';

function parseGlyph(line) {
  const count = parseInt(line.slice(5, 8), 10);
  const pairs = line.slice(8, 8 + 2 * count);
  const at = (i) => [pairs.charCodeAt(2 * i) - 82, pairs.charCodeAt(2 * i + 1) - 82];
  const [left, right] = at(0);
  const strokes = [];
  let stroke = [];
  for (let i = 1; i < count; i++) {
    if (pairs.slice(2 * i, 2 * i + 2) === ' R') {
      if (stroke.length) strokes.push(stroke);
      stroke = [];
    } else {
      stroke.push(at(i));
    }
  }
  if (stroke.length) strokes.push(stroke);
  return { left, right, strokes };
}

// The glyphs of one file, in file order; in the ASCII-ordered files entry i
// is the character with code 32 + i.
function readFont(name) {
  const text = fs.readFileSync(path.join(FONT_DIR, `${name}.jhf`), 'latin1');
  return text.split('\n').filter((l) => l.trim().length > 0).map(parseGlyph);
}

module.exports = { readFont, FONT_DIR };
