#pragma once
// The PNG encoder behind png_image.h, one of two: libpng's (native builds),
// or in the browser build, which has no libpng, png_encoder.h's copy of
// libpng's layout with the page's deflate (pako). Both write the same bytes.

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
