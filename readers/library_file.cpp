#include "readers/library_file.h"

#include <algorithm>

namespace torv::library {

int record_int(const Record& r, int at) { return static_cast<int16_t>(r[at] | r[at + 1] << 8); }

void put_record_int(Record& r, int at, int v) {
  r[at] = static_cast<uint8_t>(v & 0xFF);
  r[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

int group_count(const Record& first) { return record_int(first, 0); }

int group_start_record(const Record& first, int g) { return record_int(first, 2 * g); }

std::string device_settings(const Record& first) {
  return std::string(first.begin() + settings_at, first.begin() + settings_at + settings_length);
}

Record with_device_settings(const Record& first, std::string_view settings) {
  Record r;
  r.fill(' ');
  std::copy(first.begin(), first.begin() + settings_at, r.begin());
  std::copy_n(settings.begin(), std::min<size_t>(settings.size(), record_size - settings_at), r.begin() + settings_at);
  return r;
}

DirectoryEntry directory_entry(const Record& r, int i) {
  const int at = i * entry_size;
  return {std::string(r.begin() + at, r.begin() + at + name_length), record_int(r, at + 10),
          record_int(r, at + 12), record_int(r, at + 14)};
}

void put_directory_entry(Record& r, int i, const DirectoryEntry& e) {
  const int at = i * entry_size;
  std::string name = e.name;
  name.resize(name_length, ' ');
  std::copy(name.begin(), name.end(), r.begin() + at);
  put_record_int(r, at + 10, e.start);
  put_record_int(r, at + 12, e.width);
  put_record_int(r, at + 14, e.height);
}

GroupDirectory read_group_directory(int first, const std::function<std::optional<Record>(int)>& get,
                                    size_t most) {
  GroupDirectory d;
  for (int n = first;; ++n) {
    const std::optional<Record> r = get(n);
    if (!r) return d;
    for (int i = 0; i < entries_per_record; ++i) {
      const DirectoryEntry e = directory_entry(*r, i);
      if (e.ends_directory()) {
        d.end = e.start;
        d.complete = true;
        return d;
      }
      if (d.symbols.size() == most) return d;
      d.symbols.push_back(e);
    }
  }
}

std::vector<int> data_starts(const GroupDirectory& dir, int first) {
  std::vector<int> starts;
  for (const DirectoryEntry& e : dir.symbols) starts.push_back(first + e.start - 1);
  starts.push_back(first + dir.end - 1);
  return starts;
}

std::string data_string(const Record& r) { return std::string(r.begin(), r.end()); }

Record data_record(std::string_view commands) {
  Record r;
  r.fill(' ');
  std::copy_n(commands.begin(), std::min<size_t>(commands.size(), record_size), r.begin());
  return r;
}

namespace {

std::string bytes_of(const Record& r) { return std::string(r.begin(), r.end()); }

// A group's directory records followed by its data records.
std::string group_records(const std::vector<Symbol>& symbols) {
  const int directory_records = static_cast<int>(symbols.size()) / entries_per_record + 1;
  std::vector<Record> directory(directory_records);
  for (Record& r : directory) r.fill(' ');
  std::string data;
  int start = directory_records + 1;
  for (size_t i = 0; i <= symbols.size(); ++i) {
    DirectoryEntry e{std::string(name_length, ' '), start};
    if (i < symbols.size()) {
      e = {symbols[i].name, start, symbols[i].width, symbols[i].height};
      for (const std::string& commands : symbols[i].records) data += bytes_of(data_record(commands));
      start += static_cast<int>(symbols[i].records.size());
    }
    put_directory_entry(directory[i / entries_per_record], static_cast<int>(i % entries_per_record), e);
  }
  std::string bytes;
  for (const Record& r : directory) bytes += bytes_of(r);
  return bytes + data;
}

}  // namespace

std::string library_bytes(const std::vector<std::vector<Symbol>>& groups, std::string_view settings) {
  constexpr int group_total = 6;  // the groups the SYMBOLS tool offers
  Record first{};
  put_record_int(first, 0, group_total);
  std::string body;
  int next_record = 2;
  for (int g = 1; g <= group_total; ++g) {
    const std::vector<Symbol> none;
    const auto& symbols = g <= static_cast<int>(groups.size()) ? groups[g - 1] : none;
    put_record_int(first, 2 * g, next_record);
    const std::string records = group_records(symbols);
    body += records;
    next_record += static_cast<int>(records.size()) / record_size;
  }
  return bytes_of(with_device_settings(first, settings)) + body;
}

}  // namespace torv::library
