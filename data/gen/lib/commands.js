// Command strings of the drawing language, as the program's own line encoder
// writes them: U D L R for axis-parallel moves, E F G H for exact diagonals,
// the count left out when it is 1, "M" with a sign always written for x and
// only "-" for y for any other move, and "B" in front of a move without
// drawing. Figures come in as strokes (lists of integer points relative to
// the start point) and leave as one string; traceCommands() reads such a
// string back into segments, so the generators can check what they wrote.
'use strict';

function segment(dx, dy) {
  const count = (n) => (n === 1 ? '' : String(n));
  const ax = Math.abs(dx);
  const ay = Math.abs(dy);
  if (dx === 0 && dy === 0) return 'R0';
  if (dx === 0) return (dy < 0 ? 'U' : 'D') + count(ay);
  if (dy === 0) return (dx < 0 ? 'L' : 'R') + count(ax);
  if (ax === ay) {
    const letter = dx > 0 ? (dy < 0 ? 'E' : 'F') : dy > 0 ? 'G' : 'H';
    return letter + count(ax);
  }
  return `M${dx < 0 ? '-' : '+'}${ax},${dy}`;
}

const same = (a, b) => a[0] === b[0] && a[1] === b[1];

// Drops repeated points and joins consecutive moves that go the same way.
function tidy(stroke) {
  const out = [];
  for (const p of stroke) {
    if (out.length && same(out[out.length - 1], p)) continue;
    if (out.length >= 2) {
      const [a, b] = out.slice(-2);
      const d1 = [b[0] - a[0], b[1] - a[1]];
      const d2 = [p[0] - b[0], p[1] - b[1]];
      const straight = d1[0] * d2[1] === d1[1] * d2[0] && d1[0] * d2[0] + d1[1] * d2[1] > 0;
      if (straight) {
        out[out.length - 1] = p;
        continue;
      }
    }
    out.push(p);
  }
  return out;
}

const dist = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]);

// Orders the strokes nearest-first from the start point, turning a stroke
// round when its far end is nearer, so that the pen travels little.
function order(strokes, start) {
  const left = strokes.map(tidy).filter((s) => s.length);
  const out = [];
  let at = start;
  while (left.length) {
    let best = 0;
    let flip = false;
    let bestDist = Infinity;
    left.forEach((s, i) => {
      const d0 = dist(at, s[0]);
      const d1 = dist(at, s[s.length - 1]);
      if (d0 < bestDist) [best, flip, bestDist] = [i, false, d0];
      if (d1 < bestDist) [best, flip, bestDist] = [i, true, d1];
    });
    const s = left.splice(best, 1)[0];
    if (flip) s.reverse();
    out.push(s);
    at = s[s.length - 1];
  }
  return out;
}

// One command string that draws the strokes from (0, 0) and, when end is
// given, leaves the pen there. A stroke of one point is a dot.
function encode(strokes, { end = null, reorder = true } = {}) {
  const list = reorder ? order(strokes, [0, 0]) : strokes.map(tidy).filter((s) => s.length);
  let at = [0, 0];
  let out = '';
  const moveTo = (p) => {
    if (!same(at, p)) out += 'B' + segment(p[0] - at[0], p[1] - at[1]);
    at = p;
  };
  for (const s of list) {
    moveTo(s[0]);
    if (s.length === 1) out += 'R0';
    for (const p of s.slice(1)) {
      out += segment(p[0] - at[0], p[1] - at[1]);
      at = p;
    }
  }
  if (end) moveTo(end);
  return out;
}

// The commands of a string, each with its number(s), in order.
const COMMAND = /B?(?:[UDLREFGH]\d*|M[+-]\d+,-?\d+)/g;

function commands(s) {
  const list = s.match(COMMAND) || [];
  if (list.join('') !== s) throw new Error(`not in the encoder's forms: ${s}`);
  return list;
}

// Cuts a string into records of at most size characters without splitting
// a command, each record padded with blanks to exactly size.
function records(s, size = 128) {
  const out = [''];
  for (const c of commands(s)) {
    if (out[out.length - 1].length + c.length > size) out.push('');
    out[out.length - 1] += c;
  }
  return out.map((r) => r.padEnd(size, ' '));
}

const DIRECTIONS = { U: [0, -1], D: [0, 1], L: [-1, 0], R: [1, 0], E: [1, -1], F: [1, 1], G: [-1, 1], H: [-1, -1] };

// The segments a string draws and where it leaves the pen, starting at (0, 0)
// at a scale in quarter units: each move is multiplied by the scale and
// divided by 4, truncating toward zero, as the interpreter does.
function traceCommands(s, scale = 4) {
  const segments = [];
  let at = [0, 0];
  for (const c of commands(s.replace(/ /g, ''))) {
    const draw = c[0] !== 'B';
    const body = draw ? c : c.slice(1);
    let d;
    if (body[0] === 'M') {
      const [x, y] = body.slice(1).split(',').map(Number);
      d = [x, y];
    } else {
      const n = body.length > 1 ? Number(body.slice(1)) : 1;
      d = DIRECTIONS[body[0]].map((v) => v * n);
    }
    const to = [at[0] + Math.trunc((d[0] * scale) / 4), at[1] + Math.trunc((d[1] * scale) / 4)];
    segments.push({ from: at, to, draw });
    at = to;
  }
  return { segments, end: at };
}

module.exports = { encode, records, traceCommands };
