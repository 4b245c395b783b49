#pragma once
// Constants the whole program shares: the keys it tests for, the file
// numbers fixed by role, and the range of its 16-bit numbers. The machine's
// own constants (the screen's size, the equipment bits, the 16-colour
// palette) belong to machine/ (VideoMemory, machine/hardware.h).

namespace torv {

inline constexpr int int16_min = -32768;
inline constexpr int int16_max = 32767;

// The symbol groups the symbol library can hold: its group table, in the
// first record, stops at byte 80.
inline constexpr int max_symbol_groups = 39;

// Key codes: a character's code, or the scan code of an extended key (the
// keyboard service returns NUL and the scan code for those).
namespace keys {
inline constexpr int backspace = 8;
inline constexpr int enter = 13;
inline constexpr int esc = 27;
inline constexpr int f1 = 59;  // F1-F10 are 59-68
inline constexpr int f2 = 60;
inline constexpr int f10 = 68;
inline constexpr int home = 71, up = 72, pgup = 73, left = 75, right = 77;
inline constexpr int end = 79, down = 80, pgdn = 81, insert = 82, del = 83;
}  // namespace keys

// File numbers by role: the temporary graph file being written (also the
// graph list being shown and the serial port while plotting); the graph
// file being read (also TORVX.GRF in recovery, the help file and the
// printer); the symbol library and the font files.
namespace files {
inline constexpr int output = 1;
inline constexpr int input = 2;
inline constexpr int program = 3;
}  // namespace files

}  // namespace torv
