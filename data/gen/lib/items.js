// Text files of items as the program's item reader takes them: items end at
// a comma or a line end, a string in double quotes may hold commas and
// leading blanks, and lines end with carriage return and line feed.
'use strict';

function quoted(s) {
  if (/["\r\n]/.test(s)) throw new Error(`cannot quote ${JSON.stringify(s)}`);
  return `"${s}"`;
}

// A line of text as one item: quoted only when the reader would otherwise
// cut it at a comma, drop its leading blanks or see nothing at all.
function textItem(s) {
  return s === '' || s.includes(',') || /^\s|\s$/.test(s) || s.startsWith('"') ? quoted(s) : s;
}

function textFile(lines) {
  return Buffer.from(lines.map((l) => `${l}\r\n`).join(''), 'latin1');
}

module.exports = { quoted, textItem, textFile };
