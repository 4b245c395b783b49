#pragma once
// BSAVE (F3): the whole graphics screen saved to a screen image file under
// a typed name on the data drive, exactly as the colour adapter's memory
// holds it, in the layout of the title picture (so it can be shown again
// by loading it into video memory):
//
//   0xFD, segment 0xB800, offset 0, length 16384   7 bytes, words little-endian
//   even rows (8000 bytes), 192 unused, odd rows, 192 unused
//
// A name without a dot gets ".BAS". Nothing is asked before an object has
// been written. A name the drive refuses gives "Bad file name" and the
// prompt again; on one display the picture is shown while it is saved.

#include "core/torv.h"

namespace torv {

void save_screen(Torv& t);

}  // namespace torv
