// Glyphs 127-132, as Hershey-style glyphs (bounds and strokes in the face's
// own units) so that they are fitted like the rest of their font.
//
// Fonts 1-3 draw the code page 437 characters of these codes (house, C
// cedilla, u diaeresis, e acute, a circumflex, a diaeresis), built from the
// face's own letters. Fonts 4 and 5 get the glyphs the text tool puts in
// front of certain letters:
// - font 4 (gothic) draws a hairline ornament in a narrow space of its own
//   before the capital that follows: a stem with a lozenge before the
//   straight capitals, a crescent before the round ones, a curl before the
//   open ones;
// - font 5 (script) only moves the pen on by the amount the entry stroke of
//   the first letter reaches back to the left, so that a line starting with
//   such a letter keeps its entry stroke inside the text box.
'use strict';

const HOUSE = [[-7, 9], [-7, -2], [0, -9], [7, -2], [7, 9], [-7, 9]];

function withMarks(base, marks) {
  return { left: base.left, right: base.right, strokes: base.strokes.concat(marks) };
}

function latin(face) {
  const at = (c) => face[c.charCodeAt(0) - 32];
  const dots = [[[-3, -9]], [[3, -9]]];
  return [
    { left: -9, right: 9, strokes: [HOUSE] },
    withMarks(at('C'), [[[1, 9], [1, 12], [3, 13], [1, 16]]]),
    withMarks(at('u'), dots),
    withMarks(at('e'), [[[-1, -8], [2, -11]]]),
    withMarks(at('a'), [[[-4, -8], [0, -11], [4, -8]]]),
    withMarks(at('a'), dots),
  ];
}

// Hairline ornaments of the gothic font: no width of their own, drawn in
// the left bearing of the capital that follows, so that it gets a second,
// thin outline on its left.
function gothic() {
  const ornament = (strokes) => ({ left: 0, right: 0, strokes });
  const stem = [[[0, -6], [0, 7]], [[0, 0], [1, -1], [2, 0], [1, 1], [0, 0]]];
  const round = [[[3, -10], [1, -6], [1, 3], [3, 7]]];
  const head = [[[1, 3], [1, -8], [3, -10]]];
  const swash = [[[1, -3], [1, -7], [3, -9]]];
  return [stem, round, head, swash, round, head].map(ornament);
}

// Spacers of the script font: how far the entry strokes of the letters they
// precede reach left of their start (127 for A L X z: 1, 128 for M N /: 2,
// 130 for f p: 4, 132 for j: 7); 129 and 131, which the text tool never
// places, fill the steps between.
function script() {
  return [1, 2, 3, 4, 5, 7].map((w) => ({ left: 0, right: w, strokes: [] }));
}

function extraGlyphs(n, face) {
  if (n === 4) return gothic();
  if (n === 5) return script();
  return latin(face);
}

module.exports = { extraGlyphs };
