#pragma once
// The filter libpng 1.6 gives an 8-bit row by default, found in one pass
// over the row: the PNG writers name it themselves (the native one tells
// libpng, sparing it a pass for each of the five filters), and the bytes
// are those libpng writes when it chooses.
//
// Filters are numbered as in the file: 0 none, 1 sub, 2 up, 3 average,
// 4 Paeth. A set of filters has bit f for filter f.

#include <cstddef>
#include <cstdint>

namespace torv {

inline constexpr unsigned all_filters = 0x1F, no_filter = 0x01;

// What libpng lets a picture's rows take: all five filters, but none that
// looks above in a picture one pixel high, or left in one one pixel wide.
unsigned allowed_filters(int width, int height);

// The allowed filter whose bytes for the row, each taken as a signed value,
// have the smallest sum of magnitudes; the first of them on a tie. above
// is the row before (zeros for the first), bpp the bytes a pixel.
int choose_filter(const uint8_t* row, const uint8_t* above, size_t length, size_t bpp, unsigned allowed);

// Filter f's byte for raw byte x, with a the byte a pixel to its left, b
// the one above and c the one above a (0 where there is none).
uint8_t filtered_byte(int f, int x, int a, int b, int c);

}  // namespace torv
