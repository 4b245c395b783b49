// Speed of drawing objects' command strings, flood fill, ellipses and the
// whole-screen block that keeps the picture while text is shown.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lang/command_interpreter.h"
#include "machine/graphics/draw_commands.h"
#include "machine/graphics/raster.h"

namespace torv {
namespace {

constexpr int batch_size = 5000;

// Strings like the renderer and the line encoder write: a pen-up move to
// the object's corner with colour and scale, then up to 128 characters of
// direction and relative M segments, some of them pen-up.
std::vector<std::string> object_strings() {
  uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
  };
  constexpr char letters[] = "RDLUEFGH";
  std::vector<std::string> strings;
  for (int i = 0; i < batch_size; ++i) {
    std::string s = "BM ";
    s += std::to_string(next(280)) + ", " + std::to_string(next(160));
    s += "C " + std::to_string(1 + next(3));
    s += next(2) ? "S 4" : "S 8";
    while (s.size() < 110) {
      if (next(8) == 0) s += "B";
      if (next(4) == 0) {
        s += next(2) ? "M+" : "M-";
        s += std::to_string(next(20));
        s += next(2) ? ",-" : ",";
        s += std::to_string(next(20));
      } else {
        s += letters[next(8)];
        const int n = next(20);
        if (n != 1) s += std::to_string(n);
      }
    }
    strings.push_back(s);
  }
  return strings;
}

void BM_DrawObjectStrings(benchmark::State& bench) {
  const std::vector<std::string> strings = object_strings();
  VideoMemory vm;
  for (auto _ : bench) {
    vm.clear();
    DrawState state;
    for (const auto& s : strings) benchmark::DoNotOptimize(draw_commands(vm, state, s));
    benchmark::ClobberMemory();
  }
  bench.SetItemsProcessed(bench.iterations() * batch_size);
}
BENCHMARK(BM_DrawObjectStrings)->Unit(benchmark::kMillisecond);

void BM_FillWholeScreen(benchmark::State& bench) {
  VideoMemory vm;
  for (auto _ : bench) {
    vm.clear();
    fill_region(vm, 160, 100, 1, 3);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillWholeScreen)->Unit(benchmark::kMicrosecond);

void BM_Ellipse(benchmark::State& bench) {
  VideoMemory vm;
  const int r = static_cast<int>(bench.range(0));
  for (auto _ : bench) {
    draw_ellipse(vm, 160, 100, r, 3, 0.8);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Ellipse)->Arg(20)->Arg(120)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_WholeScreenBlock(benchmark::State& bench) {
  VideoMemory vm;
  for (auto _ : bench) {
    const Block block = capture_block(vm, 0, 0, 319, 199);
    place_block(vm, 0, 0, block, BlockMode::replace);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WholeScreenBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace torv

BENCHMARK_MAIN();
