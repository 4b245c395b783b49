#pragma once
// What the first serial port is connected to, byte by byte, and the port
// itself on top of it.
//
// A SerialDevice sends bytes and hands over what has arrived. Three stand
// on the port: a real tty (serial_port.h), an emulated plotter that answers
// as the configured plotter would (emulated_plotter.h), and a loopback plug
// whose sent bytes come back, for tests.
//
// open_serial_line() makes the port's channel: lines are written as given,
// replies read item by item (an item ends at a comma or a carriage return)
// or line by line. Every reply is bounded: it must end within reply_timeout,
// measured on the machine's clock from its start, and within 1024 bytes, so
// that a device that goes on sending and never ends its reply holds the
// program no more than a silent one; past either it is a device time-out.
// Between two looks at the device the clock's sleep runs, so a window stays
// alive (and closing it ends the wait). With a log, every byte
// sent and received is written to it with the time and its direction.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "machine/clock.h"
#include "machine/files/channels.h"

namespace torv {

class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  // Throws ServiceError (a device time-out when the device is not ready).
  virtual void send(std::string_view bytes, Clock& clock) = 0;
  // What has arrived, waiting at most `wait` for the first byte; "" if none.
  virtual std::string receive(std::chrono::milliseconds wait) = 0;
  // The port is closed.
  virtual void close() {}
};

struct SerialLineSettings {
  std::chrono::milliseconds reply_timeout{10000};
  std::filesystem::path log;  // empty: no log
};

std::unique_ptr<Channel> open_serial_line(std::shared_ptr<SerialDevice> device, const SerialLineSettings& settings,
                                          Clock& clock);

// A plug that joins the port's send and receive lines.
class LoopbackDevice final : public SerialDevice {
 public:
  void send(std::string_view bytes, Clock&) override { waiting_ += bytes; }
  std::string receive(std::chrono::milliseconds) override { return std::exchange(waiting_, {}); }

 private:
  std::string waiting_;
};

}  // namespace torv
