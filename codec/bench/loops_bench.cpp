// Times the inner loops of every variant this processor runs, on the bytes
// of a file held in memory (no file system in the figures), against R as
// defined: one rotation and one addition a byte, a serial chain of two
// one-cycle operations, so about two cycles a byte. That chain is the floor
// for a checksum computed one byte after the other; the loops' figures are
// given in nanoseconds a byte and in cycles a byte, counting the chain's
// time as two cycles a byte. Each figure is the best of five runs.
//
//   loops_bench FILE          (run by scripts/bench_codec.sh)
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codec/body_loops.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

template <typename Work>
double best_ns_per_byte(std::size_t bytes, Work work) {
  double best = 0;
  for (int run = 0; run < 5; ++run) {
    auto start = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    double per_byte = took.count() / static_cast<double>(bytes);
    if (run == 0 || per_byte < best) best = per_byte;
  }
  return best;
}

// The text of the file's body as the encoder writes it, lines of 78.
void encode(const codec::BodyLoops& loops, const Bytes& file, Bytes& text) {
  constexpr std::uint32_t line_length = 78;
  std::size_t groups = file.size() / 4;
  text.resize(groups * 5 + 2 * (groups * 5 / line_length + 1) + codec::loop_overrun_bytes);
  codec::BodyCursor end =
      loops.encode_groups(file.data(), groups, {text.data(), text.data() + line_length}, line_length);
  text.resize(end.next - text.data());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: loops_bench FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < 4) {
    std::fprintf(stderr, "loops_bench: %s is too short\n", argv[1]);
    return 1;
  }
  std::uint32_t r = 0;
  double chain = best_ns_per_byte(file.size(), [&] {
    r = 0;
    for (std::uint8_t b : file) r = std::rotl(r, 1) + b;
  });
  std::printf("R one byte after the other: %.3f ns a byte (R %x), taken as 2 cycles a byte\n",
              chain, r);
  auto cycles = [&](double ns) { return 2 * ns / chain; };
  for (const codec::BodyLoops& loops : codec::runnable_loops()) {
    codec::Checksums sums;
    double checksums = best_ns_per_byte(file.size(), [&] {
      sums = {};
      loops.add_to_checksums(sums, file);
    });
    Bytes text;
    double encoding = best_ns_per_byte(file.size(), [&] { encode(loops, file, text); });
    Bytes decoded(file.size() + codec::loop_overrun_bytes);
    double decoding = best_ns_per_byte(file.size(), [&] {
      codec::DecodeRun run{.next = text.data(), .out = decoded.data()};
      run = loops.decode_chars(run, text.data() + text.size());
    });
    bool same = std::equal(file.begin(), file.begin() + file.size() / 4 * 4, decoded.begin()) &&
                sums.r == r;
    std::printf(
        "%-7s checksums %.3f ns a byte (%.2f cycles), encoding %.3f (%.2f), decoding %.3f (%.2f)%s\n",
        std::string(loops.processor).c_str(), checksums, cycles(checksums), encoding,
        cycles(encoding), decoding, cycles(decoding), same ? "" : "  WRONG RESULT");
    if (!same) return 1;
  }
  return 0;
}
