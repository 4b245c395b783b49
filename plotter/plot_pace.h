#pragma once
// How long a plot has still to go: the bytes still to send at the slower
// of two paces, the line's own (ten bits a byte at its speed) and the
// plotter's so far (time gone for each byte sent), so a plotter that draws
// slowly and holds the line back is seen as soon as it does. Choice 2 and
// the command line's plot both tell it.

#include <chrono>
#include <cstddef>
#include <string>

namespace torv {

// bits_per_second 0: no line to wait for (only the pace so far counts).
std::chrono::seconds plot_time_left(size_t bytes_left, size_t bytes_sent, std::chrono::milliseconds gone,
                                    int bits_per_second);

// m:ss, or h:mm:ss from an hour on.
std::string clock_text(std::chrono::seconds s);

}  // namespace torv
