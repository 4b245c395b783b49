#pragma once
// The first serial port on a real device: a tty such as /dev/ttyUSB0, set
// up from the port options of the program ("COM1:2400,S,7,1,RS,CS65535,DS,
// CD": speed, parity N E O S M, data bits, stop bits, then RS to keep RTS
// low, CSn to wait up to n ms for CTS before sending, DSn and CDn, whose
// waits this port does not make since DSR and carrier are ignored).
//
// Lines are written as given; replies are read item by item, an item ending
// at a comma or a carriage return. Failures are ServiceErrors: a bad options
// text is a bad file name, a wait that runs out a device time-out, anything
// the device refuses a device input/output error.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string_view>

#include "services/files/channels.h"

namespace torv {

struct SerialOptions {
  int speed = 300;        // bit/s
  char parity = 'E';      // N, E, O, S (space) or M (mark)
  int data_bits = 7;      // 5-8
  int stop_bits = 1;      // 1 or 2
  bool rts_low = false;   // RS
  int cts_timeout_ms = 1000;  // 0: send without waiting for CTS
};

SerialOptions parse_serial_options(std::string_view options);

std::unique_ptr<Channel> open_serial_channel(const std::filesystem::path& device, const SerialOptions& options,
                                             std::chrono::milliseconds reply_timeout);

}  // namespace torv
