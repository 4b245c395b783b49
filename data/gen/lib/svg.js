// SVG path data (as line-icon sets publish it) turned into strokes on the
// pixel grid: arcs and curves are split into short straight pieces, the
// points scaled, thinned where they add nothing, rounded, and the figure
// moved so that its top-left corner is (0, 0).
'use strict';
const SvgPath = require('svgpath');
const { thin } = require('./thin');

const PIECE = 1; // longest straight piece of a curve, in pixels

function bezier(p, t) {
  // De Casteljau's construction for any number of control points.
  let q = p;
  while (q.length > 1) q = q.slice(1).map((b, i) => [q[i][0] + (b[0] - q[i][0]) * t, q[i][1] + (b[1] - q[i][1]) * t]);
  return q[0];
}

function curvePoints(control, scale) {
  let length = 0;
  for (let i = 1; i < control.length; i++) length += Math.hypot(control[i][0] - control[i - 1][0], control[i][1] - control[i - 1][1]);
  const n = Math.max(2, Math.ceil((length * scale) / PIECE));
  return Array.from({ length: n }, (_, i) => bezier(control, (i + 1) / n));
}

// Polylines of one path in its own units.
function polylines(d, scale) {
  const out = [];
  let line = null;
  let start = null;
  new SvgPath(d).abs().unshort().unarc().iterate((seg, _i, x, y) => {
    const [cmd, ...a] = seg;
    if (cmd === 'M') {
      line = [[a[0], a[1]]];
      start = line[0];
      out.push(line);
      return;
    }
    if (!line) {
      line = [[x, y]];
      out.push(line);
    }
    if (cmd === 'L') line.push([a[0], a[1]]);
    else if (cmd === 'H') line.push([a[0], y]);
    else if (cmd === 'V') line.push([x, a[0]]);
    else if (cmd === 'C') line.push(...curvePoints([[x, y], [a[0], a[1]], [a[2], a[3]], [a[4], a[5]]], scale));
    else if (cmd === 'Q') line.push(...curvePoints([[x, y], [a[0], a[1]], [a[2], a[3]]], scale));
    else if (cmd === 'Z') {
      line.push(start);
      line = [start];
      out.push(line);
    }
  });
  return out.filter((l) => l.length > 1 || out.length === 1);
}

// Strokes of a list of path data strings drawn at scale pixels per unit,
// thinned by tolerance pixels.
function pathStrokes(paths, scale, tolerance) {
  const lines = paths.flatMap((d) => polylines(d, scale));
  const scaled = lines.map((l) => thin(l.map(([x, y]) => [x * scale, y * scale]), tolerance));
  const rounded = scaled.map((l) => l.map(([x, y]) => [Math.round(x), Math.round(y)]));
  const xs = rounded.flat().map((p) => p[0]);
  const ys = rounded.flat().map((p) => p[1]);
  const [x0, y0] = [Math.min(...xs), Math.min(...ys)];
  return rounded.map((l) => l.map(([x, y]) => [x - x0, y - y0]));
}

module.exports = { pathStrokes };
