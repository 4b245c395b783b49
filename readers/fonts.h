#pragma once
// The five stroke fonts and the text builder. A font file "TORV.FTn" holds,
// for the proportional fonts 3-5, 100 widths (codes 33-132), then for every
// font 101 glyph command strings (codes 32-132). Each glyph starts on the
// baseline and leaves the pen where the next character starts, so a text
// line is one string: a pen-up move down to the baseline, then one X call
// of the loaded glyph table per character. Only one font is loaded at a
// time; asking for the loaded one reads nothing.
//
// build_text_strings serves the TEXT tool and the graph file reader, which
// stores only a text line's characters and its font number.

#include "core/constants.h"
#include "core/torv.h"

namespace torv {

inline constexpr int font_file = files::program;
inline constexpr int font_count = 5;
inline constexpr int widest_text_line = 319;  // pixels, fonts 3-5 in the TEXT tool

struct FontParameters {
  int longest_line;   // characters the TEXT tool accepts
  int cell_width;     // pixels a character takes in fonts 1 and 2, else 0
  int height;         // pixels of a text object's box at scale 4
  int baseline_drop;  // pixels from the top of the box to the baseline
  bool has_widths;    // the font file starts with a width table
};

// n must be 1-5.
const FontParameters& font_parameters(int n);

// Loads font n (1-5) unless it is loaded; a font file that cannot be read
// whole ends the program with an error report.
void load_font(Torv& t, int n);
void set_baseline_drop(Torv& t, int n);

// Builds strings[1] of the current text object from strings[0] in the
// requested font. Characters outside the glyph table are drawn as blanks.
// Only the TEXT tool fits fonts 3-5 into the screen width.
void build_text_strings(Torv& t);

// Takes the last glyph call off the text line's string; one must be there.
void drop_last_glyph_call(Torv& t);

}  // namespace torv
