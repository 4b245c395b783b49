// Block reads and writes behind ByteSource and ByteSink.
#include "codec/stream.h"

#include <unistd.h>

#include <cerrno>

namespace codec {

ByteSource::ByteSource(int fd) : fd_(fd), block_(stream_block_bytes) {
  next_ = end_ = block_.data();
}

ByteSource::ByteSource(std::span<const std::uint8_t> bytes)
    : next_(bytes.data()), end_(bytes.data() + bytes.size()) {}

void ByteSource::refill() {
  if (fd_ < 0 || read_failed()) return;
  ssize_t got;
  do {
    got = ::read(fd_, block_.data(), block_.size());
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    read_error_ = errno;
    got = 0;
  }
  next_ = block_.data();
  end_ = next_ + got;
}

ByteSink::ByteSink(int fd) : fd_(fd), block_(stream_block_bytes) { next_ = block_.data(); }

// Text in memory needs no large blocks; a small one keeps the many short puts cheap.
ByteSink::ByteSink(std::string& text) : text_(&text), block_(4096) { next_ = block_.data(); }

std::uint8_t* ByteSink::room(std::size_t count) {
  if (count > static_cast<std::size_t>(block_.data() + block_.size() - next_)) {
    flush();
    if (count > block_.size()) {
      block_.resize(count);
      next_ = block_.data();
    }
  }
  return next_;
}

void ByteSink::flush() {
  write_out(block_.data(), next_ - block_.data());
  next_ = block_.data();
}

void ByteSink::write_out(const std::uint8_t* bytes, std::size_t count) {
  if (text_ != nullptr) {
    text_->append(reinterpret_cast<const char*>(bytes), count);
    return;
  }
  while (count > 0 && !write_failed()) {
    ssize_t put = ::write(fd_, bytes, count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write that takes nothing and reports no error can only mean a full medium.
      write_error_ = put < 0 ? errno : ENOSPC;
      return;
    }
    bytes += put;
    count -= put;
  }
}

}  // namespace codec
