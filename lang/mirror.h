#pragma once
// Mirroring command strings left to right, as the flip of an object does
// and as a flipped symbol is rebuilt when it is read back: the diagonal and
// horizontal directions change sides (E and H, F and G, R and L) and every
// M move gets the opposite sign on x. The forms the program writes keep
// every M relative with an explicit sign, so mirroring twice gives back the
// same strings.

#include <string>
#include <string_view>

namespace torv {

// One string mirrored: after an M its next character is replaced by "-"
// when it is "+", by "+" otherwise, and the three characters after that
// are copied as they stand.
std::string mirror_commands(std::string_view s);

}  // namespace torv
