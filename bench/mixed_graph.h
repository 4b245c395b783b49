#pragma once
// A graph file of 5,000 mixed objects for the benchmarks: drawings with
// fill points, ellipses, text lines, plain and flipped symbols, each at a
// position and in a colour of a fixed pseudo-random sequence, with the
// test fixtures' small font and symbol library beside it as BENCH.GRF.

#include <cstdint>
#include <string>

#include "tests/support/graph_fixtures.h"

namespace torv {

inline constexpr int object_count = 5000;

class MixedGraph {
 public:
  int next(int n) {
    seed_ = seed_ * 1103515245u + 12345u;
    return static_cast<int>((seed_ >> 16) % static_cast<uint32_t>(n));
  }

  std::string header(const std::string& kind, int fills, int scale, int width, int height, int last_string) {
    return "\"" + kind + "\"," + std::to_string(fills) + "," + std::to_string(next(250)) + "," +
           std::to_string(next(150)) + "," + std::to_string(1 + next(3)) + "," + std::to_string(scale) + ",0,1," +
           std::to_string(width) + "," + std::to_string(height) + "," + std::to_string(last_string) + "," +
           std::to_string(next(16)) + "," + std::to_string(next(2)) + ",0,0\r\n";
  }

  // Segments as the line encoder writes them, up to 128 characters.
  std::string segments() {
    constexpr char letters[] = "RDLUEFGH";
    std::string s;
    while (s.size() < 110) {
      if (next(8) == 0) s += "B";
      if (next(4) == 0) {
        s += (next(2) ? "M+" : "M-") + std::to_string(next(20)) + (next(2) ? ",-" : ",") + std::to_string(next(20));
      } else {
        s += letters[next(8)];
        const int n = next(20);
        if (n != 1) s += std::to_string(n);
      }
    }
    return s;
  }

  std::string object(int i) {
    const int w = 10 + next(50), h = 10 + next(40);
    const bool filled = i % 8 == 0;
    const std::string fill = filled ? std::to_string(next(4)) + ",5,5\r\n" : "";
    switch (i % 4) {
      case 0:
        return header("D", filled, 4, w, h, 2) + fill + "\"\"\r\n\"R" + std::to_string(w) + "D" + std::to_string(h) +
               "L" + std::to_string(w) + "U" + std::to_string(h) + "\"\r\n\"" + segments() + "\"\r\n";
      case 1:
        return header("E", filled, 4 * (1 + next(2)), w, h, 0) + fill;
      case 2:
        return header("W", 0, 4, 8 * 12 - 1, 9, 0) + "\"Object " + std::to_string(i) + "\"\r\n";
      default:
        return header("1", 0, 8, 12, 10, 2) + (next(2) ? "\"BR 12\"\r\n" : "\"\"\r\n") +
               (next(2) ? "\"KITE      \"\r\n" : "\"BOAT      \"\r\n");
    }
  }

 private:
  uint32_t seed_ = 2024;
};

inline void write_mixed_graph(test::Desk& desk) {
  desk.use_library(test::library_with(
      {{{"KITE", 12, 10, {"R10E2M+3,-4F5G5H4", "BM-2,3D6"}}, {"BOAT", 12, 10, {"R12F3G3L6H3E3"}}}}));
  desk.write_file("TORV.FT1", test::font_fixture(1, {{'O', "NU5NR4BR8"}, {'b', "NU6NR3BR8"}}));
  MixedGraph graph;
  std::string file;
  for (int i = 0; i < object_count; ++i) file += graph.object(i);
  desk.write_file("BENCH.GRF", file);
}

}  // namespace torv
