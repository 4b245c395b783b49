// The symbol library TORV.SYM: a file of 128-byte records. Record 1 is the
// configuration record with the group table; then, group after group, the
// group's directory (8 entries of 16 bytes a record: name, first data
// record counted from the directory's first record, box width and height,
// ended by an entry with a blank name) and the symbols' data records, each
// one command string padded with blanks. Every symbol is drawn from the
// top-left corner of its box with relative moves.
'use strict';
const icons = require('@tabler/icons/tabler-nodes-outline.json');
const { readFont } = require('./lib/hershey');
const { encode, records } = require('./lib/commands');
const { pathStrokes } = require('./lib/svg');
const { GROUPS } = require('./symbol-groups');

const RECORD = 128;
const MAX_RECORDS = 20; // command strings a symbol object holds

const faces = {};
const face = (name) => faces[name] || (faces[name] = readFont(name));

// A Hershey glyph as path data, so that it joins our own paths in one figure.
function glyphPaths([name, c, dx, dy]) {
  const glyph = face(name)[c.charCodeAt(0) - 32];
  return glyph.strokes.map((s) => s.map(([x, y], i) => `${i ? 'L' : 'M'}${x + dx} ${y + dy}`).join(''));
}

function symbolPaths(symbol) {
  if (symbol.tabler) return icons[symbol.tabler].map(([, attrs]) => attrs.d);
  return (symbol.hershey || []).flatMap(glyphPaths).concat(symbol.svg || []);
}

// The drawing of one symbol: its data records and its box at natural size.
function buildSymbol(symbol, { scale, thin }) {
  const strokes = pathStrokes(symbolPaths(symbol), scale, thin);
  const points = strokes.flat();
  const width = Math.max(...points.map((p) => p[0]));
  const height = Math.max(...points.map((p) => p[1]));
  const data = records(encode(strokes), RECORD);
  if (data.length > MAX_RECORDS) throw new Error(`${symbol.name}: ${data.length} records`);
  return { name: symbol.name, width, height, records: data };
}

const int16 = (v) => {
  const b = Buffer.alloc(2);
  b.writeInt16LE(v);
  return b;
};

function directory(symbols, first) {
  const entries = [];
  let start = first;
  for (const s of symbols) {
    entries.push(Buffer.concat([Buffer.from(s.name.padEnd(10), 'latin1'), int16(start), int16(s.width), int16(s.height)]));
    start += s.records.length;
  }
  entries.push(Buffer.concat([Buffer.from(' '.repeat(10)), int16(start), int16(0), int16(0)]));
  const bytes = Buffer.concat(entries);
  const size = Math.ceil(bytes.length / RECORD) * RECORD;
  return Buffer.concat([bytes, Buffer.alloc(size - bytes.length, ' ')]);
}

// The groups' directories and data, and where each group begins.
function groupRecords(groups) {
  const parts = [];
  const starts = [];
  let next = 2;
  for (const symbols of groups) {
    const dirRecords = Math.ceil((symbols.length + 1) / 8);
    const dir = directory(symbols, dirRecords + 1);
    const data = Buffer.from(symbols.flatMap((s) => s.records).join(''), 'latin1');
    starts.push(next);
    parts.push(dir, data);
    next += dirRecords + data.length / RECORD;
  }
  return { starts, bytes: Buffer.concat(parts) };
}

// Record 1: group table in bytes 1-80, then the devices torv always has:
// drive A, a printer (LPT1.PRN), no joystick, a light pen (the mouse in the
// window), an HP 7470A (the emulated plotter on COM1), and blanks.
function configRecord(starts) {
  const table = Buffer.concat([int16(starts.length), ...starts.map(int16)]);
  const devices = Buffer.from('AYNY1', 'latin1');
  return Buffer.concat([table, Buffer.alloc(80 - table.length, ' '), devices, Buffer.alloc(RECORD - 85, ' ')]);
}

function buildLibrary() {
  const groups = GROUPS.map((grp) => grp.symbols.map((s) => buildSymbol(s, grp)));
  const { starts, bytes } = groupRecords(groups);
  return { groups, file: Buffer.concat([configRecord(starts), bytes]) };
}

module.exports = { buildLibrary };
