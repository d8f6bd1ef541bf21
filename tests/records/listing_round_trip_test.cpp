// Whatever bytes a file holds, the walk ends in a listing or a reported fault, and a listing
// said to be whole gives back the file: its records, put back in the form's layout, are the
// file's bytes. The files are seeded random ones: records put in the layout, some with one
// byte changed, and plain random bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "byte_lines.h"
#include "byte_source.h"
#include "record_walks.h"

namespace recio::records {
namespace {

using Bytes = std::string;

struct Walked {
  WalkResult result;
  std::string listing;
};

Walked walk(const Bytes& file, const RecordsOptions& options) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::fwrite(file.data(), 1, file.size(), in);
  std::rewind(in);
  ByteSource source(in);
  Listing listing(out);
  Walked w{walk_records(source, options, listing), {}};
  std::rewind(out);
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) w.listing.append(buf, n);
  std::fclose(in);
  std::fclose(out);
  return w;
}

int hex_value(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// The records of a listing, read back from its byte lines; checks each line's offset and
// text column on the way. A listing without headers (a binary file) is one record.
std::vector<Bytes> records_of(const std::string& listing) {
  std::vector<Bytes> records;
  std::size_t at = 0;
  while (at < listing.size()) {
    const std::size_t end = listing.find('\n', at);
    const std::string line = listing.substr(at, end - at);
    at = end + 1;
    if (line.rfind("record ", 0) == 0) {
      records.emplace_back();
    } else if (line.rfind("  ", 0) == 0) {
      if (records.empty()) records.emplace_back();
      Bytes& r = records.back();
      EXPECT_EQ(std::stoull(line.substr(2, 8), nullptr, 16), r.size()) << line;
      const std::size_t bar = line.find("  |");
      Bytes got;
      for (std::size_t i = 11; i < bar && line[i + 1] != ' '; i += 3)
        got.push_back(static_cast<char>(hex_value(line[i + 1]) * 16 + hex_value(line[i + 2])));
      std::string text;
      for (char c : got) text.push_back(c >= 0x20 && c <= 0x7e ? c : '.');
      EXPECT_EQ(line.substr(bar + 3), text + "|") << line;
      r += got;
    }
  }
  return records;
}

Bytes marker(std::size_t n) {
  return {static_cast<char>(n & 0xff), static_cast<char>(n >> 8 & 0xff),
          static_cast<char>(n >> 16 & 0xff), static_cast<char>(n >> 24 & 0xff)};
}

// The file a listing stands for, in the layout of the form.
Bytes laid_out(const std::vector<Bytes>& records, RecordsForm form) {
  Bytes file;
  for (const Bytes& r : records) {
    if (form == RecordsForm::unformatted) file += marker(r.size()) + r + marker(r.size());
    else if (form == RecordsForm::direct_formatted) file += r + "\r\n";
    else file += r;
  }
  return file;
}

Bytes random_bytes(std::mt19937& rng, std::size_t n) {
  Bytes b(n, '\0');
  for (char& c : b) c = static_cast<char>(rng() & 0xff);
  return b;
}

struct FormCase {
  RecordsForm form;
  std::uint64_t recl;
};

std::string form_name(const testing::TestParamInfo<FormCase>& info) {
  constexpr const char* names[] = {"unformatted", "direct", "direct_formatted", "binary"};
  static_assert(std::size(names) == static_cast<std::size_t>(RecordsForm::binary) + 1);
  return names[static_cast<int>(info.param.form)];
}

class ListingRoundTrip : public testing::TestWithParam<FormCase> {};

TEST_P(ListingRoundTrip, any_bytes_are_listed_whole_or_a_fault_is_named) {
  const RecordsOptions options{"f", GetParam().form, GetParam().recl};
  std::mt19937 rng(20261221);
  int listed = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<Bytes> records(rng() % 5);
    for (Bytes& r : records)
      r = random_bytes(rng, options.recl ? options.recl : rng() % 40);
    Bytes file = round % 4 == 3 ? random_bytes(rng, rng() % 60) : laid_out(records, options.form);
    if (round % 4 == 2 && !file.empty()) file[rng() % file.size()] ^= static_cast<char>(1 + rng() % 255);
    const Walked w = walk(file, options);
    if (w.result.end == WalkEnd::listed) {
      ++listed;
      EXPECT_EQ(laid_out(records_of(w.listing), options.form), file) << w.listing;
    } else {
      EXPECT_EQ(w.result.end, WalkEnd::malformed);
      EXPECT_FALSE(w.result.message.empty());
    }
  }
  EXPECT_GE(listed, 200);
}

INSTANTIATE_TEST_SUITE_P(Forms, ListingRoundTrip,
                         testing::Values(FormCase{RecordsForm::unformatted, 0},
                                         FormCase{RecordsForm::direct, 7},
                                         FormCase{RecordsForm::direct_formatted, 3},
                                         FormCase{RecordsForm::binary, 0}),
                         form_name);

}  // namespace
}  // namespace recio::records
