#include <cstdio>
#include <ctime>
#include <istream>
#include <streambuf>

#include "machine/serial/serial_device.h"

namespace torv {

namespace {

constexpr std::chrono::milliseconds look_interval{10};

// No plotter's reply comes near this; a device that goes on sending without
// ending its reply (a wrong speed, a device that is no plotter) is cut off
// here, since its bytes keep every wait for them short.
constexpr size_t longest_reply = 1024;

std::string seconds(std::chrono::milliseconds ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", ms.count() / 1000.0);
  return text;
}

// One log line per piece of traffic: the time of day, the direction and
// the bytes, printable ones as they are and the others as \r or \xNN.
class SerialLog {
 public:
  explicit SerialLog(const std::filesystem::path& path)
      : file_(path.empty() ? nullptr : std::fopen(path.c_str(), "ab")) {
    if (!path.empty() && !file_)
      throw ServiceError(ErrorKind::device_io_error, path.string() + ": the serial log cannot be written");
  }
  ~SerialLog() {
    if (file_) std::fclose(file_);
  }
  SerialLog(const SerialLog&) = delete;
  SerialLog& operator=(const SerialLog&) = delete;

  void write(const char* direction, std::string_view bytes) {
    if (!file_ || bytes.empty()) return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    std::string text;
    for (unsigned char c : bytes) {
      if (c == '\r') text += "\\r";
      else if (c == '\n') text += "\\n";
      else if (c == '\\') text += "\\\\";
      else if (c >= 32 && c < 127) text += char(c);
      else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        text += hex;
      }
    }
    std::fprintf(file_, "%s.%03dZ %s %s\n", stamp, int(ms), direction, text.c_str());
    std::fflush(file_);
  }

 private:
  std::FILE* file_;
};

// Bytes from the device as the readers need them, each wait bounded.
class SerialInput final : public std::streambuf {
 public:
  SerialInput(SerialDevice& device, std::chrono::milliseconds timeout, Clock& clock, SerialLog& log)
      : device_(device), timeout_(timeout), clock_(clock), log_(log) {}

  // A reply begins: it must end within the time-out and the longest reply,
  // however its bytes come.
  void begin_reply() {
    reply_ends_ = clock_.now() + timeout_;
    reply_bytes_ = 0;
  }

  // Takes what has arrived without waiting; false when nothing has.
  bool take_waiting() {
    if (gptr() < egptr()) return true;
    return fill(device_.receive(std::chrono::milliseconds(0)));
  }

 protected:
  int_type underflow() override {
    for (;;) {
      if (reply_bytes_ > longest_reply)
        throw ServiceError(ErrorKind::device_timeout,
                           "no end of the reply in its first " + std::to_string(longest_reply) + " bytes");
      if (clock_.now() >= reply_ends_)
        throw ServiceError(ErrorKind::device_timeout, "no reply within " + seconds(timeout_));
      if (fill(device_.receive(look_interval))) return traits_type::to_int_type(*gptr());
      clock_.sleep(look_interval);
    }
  }

 private:
  bool fill(std::string bytes) {
    if (bytes.empty()) return false;
    log_.write("<-", bytes);
    reply_bytes_ += bytes.size();
    buffer_ = std::move(bytes);
    setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
    return true;
  }

  SerialDevice& device_;
  std::chrono::milliseconds timeout_;
  Clock& clock_;
  SerialLog& log_;
  std::string buffer_;
  std::chrono::milliseconds reply_ends_{0};
  size_t reply_bytes_ = 0;
};

class SerialChannel final : public Channel {
 public:
  SerialChannel(std::shared_ptr<SerialDevice> device, const SerialLineSettings& settings, Clock& clock)
      : device_(std::move(device)), clock_(clock), log_(settings.log),
        input_(*device_, settings.reply_timeout, clock_, log_), stream_(&input_),
        reader_(stream_, LineEnds::serial) {
    stream_.exceptions(std::ios::badbit);  // the port's own errors reach the caller
  }
  ~SerialChannel() override { device_->close(); }

  // A time-out leaves the stream failed; the next reply is read afresh.
  ReadItem read_items() override {
    stream_.clear();
    input_.begin_reply();
    return reader_.next();
  }

  // A reply line whole, up to its carriage return; a line feed left from
  // the line before is passed over.
  std::string read_line() override {
    std::string line;
    stream_.clear();
    input_.begin_reply();
    while (stream_.peek() == '\n') stream_.get();
    for (int c; (c = stream_.get()) != '\r';)
      if (line.size() < ItemReader::longest_item) line += char(c);
    return line;
  }

  bool at_end() override { return !input_.take_waiting(); }

  void write(std::string_view bytes) override {
    log_.write("->", bytes);
    device_->send(bytes, clock_);
  }

 private:
  std::shared_ptr<SerialDevice> device_;
  Clock& clock_;
  SerialLog log_;
  SerialInput input_;
  std::istream stream_;
  ItemReader reader_;
};

}  // namespace

std::unique_ptr<Channel> open_serial_line(std::shared_ptr<SerialDevice> device, const SerialLineSettings& settings,
                                          Clock& clock) {
  return std::make_unique<SerialChannel>(std::move(device), settings, clock);
}

}  // namespace torv
