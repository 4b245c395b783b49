#pragma once
// The PNG encoder behind png_image.h, one of two: libpng's (native builds)
// or a small one with uncompressed deflate blocks, for the browser build,
// which has no libpng. Both write the same pixels; only the compressed
// bytes differ.

#include <cstdint>
#include <cstdio>
#include <functional>

namespace torv {

// channels 3 (RGB) or 1 (grey); fill_row(y, row) puts row y's bytes in row.
// pixels_per_inch 0 leaves the resolution out. False when it could not be
// written; the caller names the file and the reason.
bool write_png_rows(std::FILE* f, int width, int height, int channels, int pixels_per_inch,
                    const std::function<void(int, uint8_t*)>& fill_row);

}  // namespace torv
