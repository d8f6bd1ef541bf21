#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recio/edit/format_cache.h"

namespace recio {
namespace {

// The entries compile_format makes of the text, kind and operands.
std::vector<std::string> entries_of(const CompiledFormat& format) {
  std::vector<std::string> out;
  for (const FormatEntry& e : format.entries) {
    out.push_back(std::to_string(static_cast<int>(e.kind)) + ":" + std::to_string(e.repeat) + "," +
                  std::to_string(e.w) + "," + std::to_string(e.d) + "," + std::to_string(e.e));
  }
  return out;
}

std::vector<std::string> freshly_compiled(const char* text, int32_t length) {
  CompiledFormat format;
  compile_format(text, length, format);
  return entries_of(format);
}

TEST(FormatCache, TheSameTextIsCompiledOnce) {
  const auto first = compiled_format_of("(F7.5)", 6);
  const auto again = compiled_format_of("(F7.5)", -1);  // up to the NUL: the same text
  EXPECT_EQ(first.get(), again.get());
  EXPECT_EQ(entries_of(*first), freshly_compiled("(F7.5)", 6));
}

// The key is the text the length selects, not the pointer: a prefix or a changed buffer is
// another format.
TEST(FormatCache, TextsThatDifferAreDifferentFormats) {
  char buffer[] = "(I4,'AB')";
  const auto whole = compiled_format_of(buffer, 9);
  const auto prefix = compiled_format_of(buffer, 4);  // "(I4," ends in a fault
  EXPECT_NE(whole.get(), prefix.get());
  EXPECT_EQ(entries_of(*prefix), freshly_compiled(buffer, 4));
  buffer[2] = '7';
  const auto changed = compiled_format_of(buffer, 9);
  EXPECT_NE(whole.get(), changed.get());
  EXPECT_EQ(entries_of(*changed), freshly_compiled("(I7,'AB')", 9));
  EXPECT_EQ(entries_of(*whole), freshly_compiled("(I4,'AB')", 9));
}

// Many formats push the oldest out; a statement that still holds it keeps a sound copy.
TEST(FormatCache, AnEntryLetGoStaysValidWhileHeld) {
  const auto held = compiled_format_of("(3X,A)", -1);
  for (int i = 1; i <= 40; ++i) {
    const std::string text = "(I" + std::to_string(i) + ")";
    EXPECT_EQ(entries_of(*compiled_format_of(text.c_str(), -1)), freshly_compiled(text.c_str(), -1));
  }
  EXPECT_EQ(entries_of(*held), freshly_compiled("(3X,A)", -1));
  EXPECT_EQ(entries_of(*compiled_format_of("(3X,A)", -1)), freshly_compiled("(3X,A)", -1));
}

// A statement in a loop holds its format from one run to the next; the text is still what
// decides: the same buffer with other contents, or a shorter length, is held anew.
TEST(FormatCache, AHeldFormatIsKeptOnlyForTheSameText) {
  char buffer[] = "(F7.5)";
  std::shared_ptr<const CompiledFormat> held;
  hold_compiled_format(held, buffer, 6);
  const CompiledFormat* const first = held.get();
  hold_compiled_format(held, buffer, -1);
  EXPECT_EQ(held.get(), first);
  buffer[2] = '9';
  hold_compiled_format(held, buffer, 6);
  EXPECT_NE(held.get(), first);
  EXPECT_EQ(entries_of(*held), freshly_compiled("(F9.5)", 6));
  hold_compiled_format(held, buffer, 3);  // "(F9": a fault of its own
  EXPECT_EQ(entries_of(*held), freshly_compiled("(F9", 3));
  // Held from before the cache let it go: the same text again is the cache's form.
  std::shared_ptr<const CompiledFormat> old;
  hold_compiled_format(old, "(2X,I3)", -1);
  for (int i = 1; i <= 20; ++i) compiled_format_of(("(I" + std::to_string(i) + ")").c_str(), -1);
  hold_compiled_format(old, "(2X,I3)", -1);
  EXPECT_EQ(old.get(), compiled_format_of("(2X,I3)", -1).get());
  EXPECT_EQ(entries_of(*old), freshly_compiled("(2X,I3)", -1));
}

}  // namespace
}  // namespace recio
