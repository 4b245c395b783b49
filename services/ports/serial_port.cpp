/*
 * Reads the program's port options text into line settings and opens a tty with them as a Channel.
 * open_serial_channel sets the line raw and hands the descriptor to SerialChannel, which closes
 * it. Input passes from the tty through SerialInput and an istream to an ItemReader that cuts it
 * into items, while output goes straight to the descriptor. The descriptor is non-blocking, so
 * both directions wait in poll, and a wait that runs out becomes a ServiceError.
 */
#include "services/ports/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <istream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

namespace torv {

namespace {

[[noreturn]] void bad_options(std::string_view options, const std::string& why) {
  throw ServiceError(ErrorKind::bad_file_name, "serial port options \"" + std::string(options) + "\": " + why);
}

[[noreturn]] void device_failure(const std::filesystem::path& device, const std::string& what) {
  throw ServiceError(ErrorKind::device_io_error, device.string() + ": " + what + ": " + std::strerror(errno));
}

speed_t speed_code(int speed) {
  switch (speed) {
    case 75: return B75;
    case 110: return B110;
    case 150: return B150;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    // B0 marks a speed without a code, and parse_serial_options refuses it. It must not reach the
    // line settings, where it means hanging up.
    default: return B0;
  }
}

// Bytes from the tty as they arrive; a reply that does not come within the
// time-out is a device time-out.
class SerialInput final : public std::streambuf {
 public:
  SerialInput(int fd, std::filesystem::path device, std::chrono::milliseconds timeout)
      : fd_(fd), device_(std::move(device)), timeout_(timeout) {}

 protected:
  // Called when the buffer is used up. The time-out applies to each refill, not to a whole item,
  // so a reply that arrives in pieces can take longer in total.
  int_type underflow() override {
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(timeout_.count()));
    if (ready == 0) throw ServiceError(ErrorKind::device_timeout, device_.string() + ": no reply");
    const ssize_t n = ready > 0 ? ::read(fd_, buffer_, sizeof buffer_) : -1;
    if (n <= 0) device_failure(device_, "cannot read");
    setg(buffer_, buffer_, buffer_ + n);
    // The conversion keeps a byte of 255 from being taken for the end of the input.
    return traits_type::to_int_type(buffer_[0]);
  }

 private:
  int fd_;
  std::filesystem::path device_;
  std::chrono::milliseconds timeout_;
  char buffer_[256];
};

class SerialChannel final : public Channel {
 public:
  // input_, stream_ and reader_ are each built on the one before, so their order in the class
  // matters.
  SerialChannel(int fd, std::filesystem::path device, const SerialOptions& options,
                std::chrono::milliseconds reply_timeout)
      : fd_(fd), device_(device), options_(options), input_(fd, device, reply_timeout), stream_(&input_),
        reader_(stream_, LineEnds::serial) {
    // An istream catches what its buffer throws and only sets badbit; with this mask it throws the
    // same error again, so a time-out stays a time-out.
    stream_.exceptions(std::ios::badbit);  // the port's own errors reach the caller
  }
  ~SerialChannel() override { ::close(fd_); }

  ReadItem read_items() override { return reader_.next(); }

  // Nothing is waiting to be read.
  bool at_end() override {
    // Bytes already in the buffer are invisible to poll, so they are looked at first. True means
    // only that nothing is waiting now; more may still arrive.
    if (stream_.rdbuf()->in_avail() > 0) return false;
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) <= 0;
  }

  void write(std::string_view bytes) override {
    // CTS is awaited once, before the first byte, and not between the pieces below.
    wait_for_cts();
    while (!bytes.empty()) {
      pollfd p{fd_, POLLOUT, 0};
      // A CTS time-out of 0 becomes -1, which makes poll wait without limit.
      if (::poll(&p, 1, options_.cts_timeout_ms > 0 ? options_.cts_timeout_ms : -1) == 0)
        throw ServiceError(ErrorKind::device_timeout, device_.string() + ": cannot send");
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno != EAGAIN) device_failure(device_, "cannot send");
      // The tty may take only part of the bytes; the rest go round again, as they do after EAGAIN.
      if (n > 0) bytes.remove_prefix(size_t(n));
    }
  }

 private:
  // Devices without modem lines (a pseudo-terminal) cannot say; they send at once.
  void wait_for_cts() {
    if (options_.cts_timeout_ms == 0) return;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.cts_timeout_ms);
    for (;;) {
      int lines = 0;
      if (::ioctl(fd_, TIOCMGET, &lines) != 0 || (lines & TIOCM_CTS)) return;
      if (std::chrono::steady_clock::now() > give_up)
        throw ServiceError(ErrorKind::device_timeout, device_.string() + ": the device is not ready (no CTS)");
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  int fd_;
  std::filesystem::path device_;
  SerialOptions options_;
  SerialInput input_;
  std::istream stream_;
  ItemReader reader_;
};

}  // namespace

SerialOptions parse_serial_options(std::string_view options) {
  std::string_view rest = options;
  const auto colon = rest.find(':');
  if (colon == std::string_view::npos) bad_options(options, "no port name");
  // The port name before the colon is dropped without being checked.
  rest.remove_prefix(colon + 1);
  std::vector<std::string> fields;
  for (size_t start = 0;;) {
    const size_t comma = rest.find(',', start);
    // Empty fields are kept, so "COM1:,N" leaves the speed at its default and sets parity N.
    fields.emplace_back(rest.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  SerialOptions o;
  auto number = [&](const std::string& field, int low, int high) {
    int v = 0;
    for (char c : field) {
      // Stopping above 100000 before the next digit is added keeps v at 1000009 or less, so it
      // cannot overflow.
      if (c < '0' || c > '9' || v > 100000) bad_options(options, "\"" + field + "\" is not a number");
      v = v * 10 + (c - '0');
    }
    if (field.empty() || v < low || v > high) bad_options(options, "\"" + field + "\" is out of range");
    return v;
  };
  if (fields.size() > 0 && !fields[0].empty()) {
    o.speed = number(fields[0], 75, 19200);
    // The range alone would let through speeds such as 1000 that have no code.
    if (speed_code(o.speed) == B0) bad_options(options, "no such speed");
  }
  if (fields.size() > 1 && !fields[1].empty()) {
    if (fields[1].size() != 1 || std::string_view("NEOSM").find(fields[1][0]) == std::string_view::npos)
      bad_options(options, "no such parity");
    o.parity = fields[1][0];
  }
  if (fields.size() > 2 && !fields[2].empty()) o.data_bits = number(fields[2], 5, 8);
  if (fields.size() > 3 && !fields[3].empty()) o.stop_bits = number(fields[3], 1, 2);
  for (size_t i = 4; i < fields.size(); ++i) {
    const std::string& f = fields[i];
    // From the fifth field on, options may come in any order. "CS" alone means no waiting, "CS500"
    // waits up to 500 ms, and without CS the default of 1000 ms stays.
    if (f == "RS") o.rts_low = true;
    else if (f.rfind("CS", 0) == 0) o.cts_timeout_ms = f.size() == 2 ? 0 : number(f.substr(2), 0, 65535);
    else if (f.rfind("DS", 0) == 0 || f.rfind("CD", 0) == 0) continue;
    else bad_options(options, "unknown option \"" + f + "\"");
  }
  return o;
}

std::unique_ptr<Channel> open_serial_channel(const std::filesystem::path& device, const SerialOptions& o,
                                             std::chrono::milliseconds reply_timeout) {
  // O_NONBLOCK also keeps the opening from waiting for a carrier, and O_NOCTTY keeps the tty from
  // becoming the controlling terminal.
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) device_failure(device, "cannot open");
  termios tio{};
  // Fails for a file that is not a terminal. No channel owns the descriptor yet, so the failure
  // paths close it themselves.
  if (::tcgetattr(fd, &tio) != 0) {
    ::close(fd);
    device_failure(device, "not a serial port");
  }
  ::cfmakeraw(&tio);
  ::cfsetispeed(&tio, speed_code(o.speed));
  ::cfsetospeed(&tio, speed_code(o.speed));
  // Cleared first because the sizes share bits: adding CS7 to the CS8 left by cfmakeraw would
  // still be CS8.
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cflag |= o.data_bits == 5 ? CS5 : o.data_bits == 6 ? CS6 : o.data_bits == 7 ? CS7 : CS8;
  if (o.stop_bits == 2) tio.c_cflag |= CSTOPB;
  if (o.parity != 'N') tio.c_cflag |= PARENB;
  if (o.parity == 'O' || o.parity == 'M') tio.c_cflag |= PARODD;
  // CMSPAR makes the parity bit constant, and PARODD then chooses mark; without PARODD it is
  // space.
  if (o.parity == 'S' || o.parity == 'M') tio.c_cflag |= CMSPAR;
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
    ::close(fd);
    device_failure(device, "cannot set the line");
  }
  // The results are not looked at, as a device without modem lines can still be used.
  int rts = TIOCM_RTS, dtr = TIOCM_DTR;
  if (o.rts_low) ::ioctl(fd, TIOCMBIC, &rts);
  ::ioctl(fd, TIOCMBIS, &dtr);
  return std::make_unique<SerialChannel>(fd, device, o, reply_timeout);
}

}  // namespace torv
