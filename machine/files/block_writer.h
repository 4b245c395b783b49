#pragma once
// Text made of millions of small pieces (the shapes of an SVG, the strokes
// of a plotter sheet), written at about the cost of copying it: the pieces
// and their numbers go straight into a buffer of a megabyte, which goes to
// its file a block at a time.
//
// The file is given when the writer is made, or made by the writer when the
// first block goes: an unnamed temporary file, for text kept until it is
// copied into the file it belongs to. A failure to make or to write the file
// is kept (the system's first reason) and what follows is dropped, so a
// writer called in the middle of other work never throws; its owner asks
// failure() when it is done.

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

namespace torv {

// Writes the decimal digits of v at at, which has room for 20 characters;
// returns their end. The small numbers that most pieces hold come from a
// table.
inline char* write_decimal(char* at, long long v) {
  struct Digits {
    char text[3];
    uint8_t length;
  };
  static constexpr auto small = [] {
    std::array<Digits, 1000> table{};
    for (int n = 0; n < 1000; ++n) {
      Digits& d = table[size_t(n)];
      d.length = uint8_t(n < 10 ? 1 : n < 100 ? 2 : 3);
      for (int i = d.length - 1, rest = n; i >= 0; --i, rest /= 10) d.text[i] = char('0' + rest % 10);
    }
    return table;
  }();
  if (v < 0 && v > -1000) {
    *at++ = '-';
    v = -v;
  }
  if (v < 0 || v >= 1000) return std::to_chars(at, at + 20, v).ptr;
  const Digits& d = small[size_t(v)];
  std::memcpy(at, d.text, 3);
  return at + d.length;
}

class BlockWriter {
 public:
  static constexpr size_t block_size = size_t(1) << 20;  // bytes

  // The blocks go to a temporary file of the writer's own, removed when the
  // writer goes.
  BlockWriter();
  // The blocks go to file, not closed here; a null file is one that could
  // not be made, and everything is dropped.
  explicit BlockWriter(std::FILE* file);
  ~BlockWriter();
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  void text(std::string_view s) {
    if (s.size() > size_t(end_ - at_)) return long_text(s);
    std::memcpy(at_, s.data(), s.size());
    at_ += s.size();
  }
  void put(char c) {
    if (at_ == end_) send();
    *at_++ = c;
  }
  void number(long long v) {
    if (end_ - at_ < 24) send();
    at_ = write_decimal(at_, v);
  }
  // The bytes written so far, sent or not.
  uint64_t size() const { return sent_ + uint64_t(at_ - buffer_.get()); }

  // Sends what the buffer holds to the file.
  void send();
  // Everything sent, then bytes put over those written at offset, which
  // must be before size().
  void overwrite(uint64_t offset, std::string_view bytes);
  // Everything sent, then write puts its bytes straight into the file (as
  // a writer of write_whole_file does); they count as written.
  void write_through(const std::function<bool(std::FILE*)>& write);
  // Copies the bytes from offset from up to to into out; false when out
  // does not take them (errno says why). The writer goes on after them.
  bool copy(uint64_t from, uint64_t to, std::FILE* out);
  // The reason (an errno) the file could not be made or written; 0 if none.
  int failure() const { return failure_; }

 private:
  void long_text(std::string_view s);
  bool has_file();
  void fail(int err);

  std::unique_ptr<char[]> buffer_;
  char* at_;
  char* end_;
  std::FILE* file_;
  bool temporary_;
  uint64_t sent_ = 0;  // bytes in the file
  int failure_ = 0;
};

}  // namespace torv
