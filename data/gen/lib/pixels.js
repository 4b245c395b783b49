// Turns a small bitmap drawn with "#" into strokes that plot exactly its
// pixels: neighbouring pixels are joined by edges (a diagonal edge only where
// no pixel turns the corner already), edges in a row become straight runs,
// and runs that meet are chained into polylines. Since every run is
// axis-parallel or an exact diagonal, the strokes plot the same pixels on any
// line drawer, and scaled up they still look drawn rather than dotted.
'use strict';

const STEPS = [[1, 0], [0, 1], [1, 1], [-1, 1]];

function runs(rows) {
  const on = (x, y) => y >= 0 && y < rows.length && rows[y][x] === '#';
  const edge = (x, y, [dx, dy]) => {
    if (!on(x, y) || !on(x + dx, y + dy)) return false;
    return dx === 0 || dy === 0 || (!on(x + dx, y) && !on(x, y + dy));
  };
  const out = [];
  rows.forEach((row, y) => {
    for (let x = 0; x < row.length; x++) {
      if (!on(x, y)) continue;
      let joined = false;
      for (const step of STEPS) {
        const [dx, dy] = step;
        if (edge(x, y, step) || edge(x - dx, y - dy, step)) joined = true;
        if (!edge(x, y, step) || edge(x - dx, y - dy, step)) continue;
        let [ex, ey] = [x, y];
        while (edge(ex, ey, step)) [ex, ey] = [ex + dx, ey + dy];
        out.push([[x, y], [ex, ey]]);
      }
      if (!joined) out.push([[x, y]]);
    }
  });
  return out;
}

const key = (p) => `${p[0]},${p[1]}`;

// Chains runs that share end points into polylines, starting from ends that
// only one run touches, so the pen is lifted as rarely as the shape allows.
function chain(list) {
  const dots = list.filter((r) => r.length === 1);
  const lines = list.filter((r) => r.length === 2);
  const degree = new Map();
  for (const [a, b] of lines) for (const p of [a, b]) degree.set(key(p), (degree.get(key(p)) || 0) + 1);
  const left = new Set(lines.keys());
  const strokes = [];
  const take = (from) => {
    for (const i of left) {
      const [a, b] = lines[i];
      if (key(a) === key(from)) return (left.delete(i), b);
      if (key(b) === key(from)) return (left.delete(i), a);
    }
    return null;
  };
  while (left.size) {
    const first = [...left].map((i) => lines[i]).flat();
    const start = first.find((p) => degree.get(key(p)) % 2 === 1) || first[0];
    const stroke = [start];
    for (let next = take(start); next; next = take(next)) stroke.push(next);
    strokes.push(stroke);
  }
  return strokes.concat(dots);
}

// Strokes of a bitmap whose top-left pixel stands at (x0, y0).
function bitmapStrokes(rows, x0, y0) {
  return chain(runs(rows)).map((s) => s.map(([x, y]) => [x + x0, y + y0]));
}

module.exports = { bitmapStrokes };
