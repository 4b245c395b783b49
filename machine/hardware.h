#pragma once
// Constants of the PC itself that the program and the emulation share.

#include <array>
#include <cstdint>

namespace torv {

// The initial-video bits of the equipment byte: which adapter the BIOS
// treats as the display.
namespace equipment {
inline constexpr uint8_t display_bits = 0x30;
inline constexpr uint8_t colour_80_columns = 0x20;
inline constexpr uint8_t monochrome = 0x30;
}  // namespace equipment

// The 16 colours of the colour adapter as 0xRRGGBB.
inline constexpr std::array<uint32_t, 16> pc_colours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace torv
