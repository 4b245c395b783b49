#include "lang/mirror.h"

namespace torv {

namespace {

constexpr size_t copied_after_sign = 3;

char mirrored(char c) {
  switch (c) {
    case 'E': return 'H';
    case 'H': return 'E';
    case 'F': return 'G';
    case 'G': return 'F';
    case 'R': return 'L';
    case 'L': return 'R';
    default: return c;
  }
}

}  // namespace

std::string mirror_commands(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 1);
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != 'M') {
      out += mirrored(s[i]);
      continue;
    }
    const bool plus = i + 1 < s.size() && s[i + 1] == '+';
    out += plus ? "M-" : "M+";
    if (i + 1 < s.size()) ++i;
    const std::string_view unexamined = s.substr(i + 1, copied_after_sign);
    out += unexamined;
    i += unexamined.size();
  }
  return out;
}

}  // namespace torv
