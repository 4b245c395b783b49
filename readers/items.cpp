#include "readers/items.h"

#include "core/constants.h"

#include <charconv>
#include <string_view>

namespace torv {

std::optional<int> item_number(const ReadItem& item) {
  if (item.quoted) return std::nullopt;
  std::string_view s = item.text;
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  if (value < int16_min || value > int16_max) return std::nullopt;
  return value;
}

}  // namespace torv
