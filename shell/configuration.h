#pragma once
// The device configuration in record 1 of TORV.SYM:
//
//   bytes 1-2        group_count N (16-bit, low byte first)
//   bytes 2g+1, 2g+2 group_start_record(g), g = 1 … N
//   bytes … 80       not used, preserved
//   byte 81          data drive letter A-D
//   bytes 82, 83, 84 "Y"/"N": graphics printer, joystick, light pen
//   byte 85          plotter type digit 0-3
//   bytes 86-128     blanks
//
// read_configuration runs once at start-up; device_setup is main menu
// choice 5, which asks the questions, applies each answer at once and
// writes the record back.

#include "core/torv.h"

namespace torv {

void read_configuration(Torv& t);
void device_setup(Torv& t);

}  // namespace torv
