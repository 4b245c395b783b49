// Writes every program file into the data directory (the parent of this
// one, or the directory given on the command line): the five fonts, the
// symbol library, the help text, the title picture, and the icon set's
// licence beside the Hershey acknowledgement. Same inputs, same bytes.
'use strict';
const fs = require('fs');
const path = require('path');
const { buildFont, fontFile } = require('./fonts');
const { buildLibrary } = require('./symbols');
const { buildTitle } = require('./title');
const { textItem, textFile } = require('./lib/items');

const HELP_ITEMS = 63;

function helpFile() {
  const lines = fs.readFileSync(path.join(__dirname, 'help.txt'), 'latin1').split('\n').slice(0, -1);
  if (lines.length !== HELP_ITEMS) throw new Error(`help.txt has ${lines.length} lines, not ${HELP_ITEMS}`);
  for (const l of lines) if (l.length > 79) throw new Error(`help line too long: ${l}`);
  return textFile(lines.map(textItem));
}

function main(out) {
  const write = (name, bytes) => fs.writeFileSync(path.join(out, name), bytes);
  for (let n = 1; n <= 5; n++) write(`TORV.FT${n}`, fontFile(buildFont(n)));
  write('TORV.SYM', buildLibrary().file);
  write('TORV.HLP', helpFile());
  write('TORV.PIC', buildTitle());
  fs.mkdirSync(path.join(out, 'licenses'), { recursive: true });
  fs.copyFileSync(path.join(__dirname, 'node_modules', '@tabler', 'icons', 'LICENSE'), path.join(out, 'licenses', 'tabler-icons.txt'));
}

main(process.argv[2] || path.join(__dirname, '..'));
