#include "machine/files/block_writer.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <unistd.h>

namespace torv {

BlockWriter::BlockWriter()
    : buffer_(new char[block_size]), at_(buffer_.get()), end_(at_ + block_size), file_(nullptr), temporary_(true) {}

BlockWriter::BlockWriter(std::FILE* file)
    : buffer_(new char[block_size]), at_(buffer_.get()), end_(at_ + block_size), file_(file), temporary_(false) {
  if (!file_) failure_ = EBADF;
}

BlockWriter::~BlockWriter() {
  if (temporary_ && file_) std::fclose(file_);
}

void BlockWriter::fail(int err) {
  if (failure_ == 0) failure_ = err != 0 ? err : EIO;
}

bool BlockWriter::has_file() {
  if (!file_ && temporary_ && failure_ == 0 && !(file_ = std::tmpfile())) fail(errno);
  return file_ && failure_ == 0;
}

void BlockWriter::send() {
  const size_t n = size_t(at_ - buffer_.get());
  at_ = buffer_.get();
  if (n == 0 || !has_file()) return;
  errno = 0;
  if (std::fwrite(buffer_.get(), 1, n, file_) != n) return fail(errno);
  sent_ += n;
}

void BlockWriter::long_text(std::string_view s) {
  send();
  if (s.size() < block_size) return text(s);
  if (!has_file()) return;
  errno = 0;
  if (std::fwrite(s.data(), 1, s.size(), file_) != s.size()) return fail(errno);
  sent_ += s.size();
}

void BlockWriter::overwrite(uint64_t offset, std::string_view bytes) {
  send();
  if (!has_file()) return;
  errno = 0;
  if (std::fseek(file_, long(offset), SEEK_SET) != 0 || std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
      std::fseek(file_, 0, SEEK_END) != 0)
    fail(errno);
}

void BlockWriter::write_through(const std::function<bool(std::FILE*)>& write) {
  send();
  if (!has_file()) return;
  errno = 0;
  if (!write(file_)) return fail(errno);
  const long end = std::ftell(file_);
  if (end < 0) return fail(errno);
  sent_ = uint64_t(end);
}

bool BlockWriter::copy(uint64_t from, uint64_t to, std::FILE* out) {
  auto failed = [&](int err) {
    fail(err);
    errno = failure_;
    return false;
  };
  errno = 0;
  if (failure_ != 0) return failed(failure_);
  // The part already in the file, read where it lies without moving the
  // stream, which goes on writing at its end.
  if (from < sent_) {
    if (std::fflush(file_) != 0) return failed(errno);
    std::vector<char> piece(1 << 16);
    const uint64_t end = std::min(to, sent_);
    while (from < end) {
      const ssize_t got = ::pread(fileno(file_), piece.data(), size_t(std::min<uint64_t>(piece.size(), end - from)),
                                  off_t(from));
      if (got <= 0) return failed(got < 0 ? errno : EIO);
      if (std::fwrite(piece.data(), 1, size_t(got), out) != size_t(got)) return false;
      from += uint64_t(got);
    }
  }
  if (from >= to) return true;
  const size_t n = size_t(to - from);
  return std::fwrite(buffer_.get() + (from - sent_), 1, n, out) == n;
}

}  // namespace torv
