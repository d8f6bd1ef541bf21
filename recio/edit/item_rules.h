#pragma once
// Which item a data edit descriptor takes, on output and on input: the one table of item rules
// that the format interpreter and formatted input both read.
//
// Every item kind belongs to one of four classes (a complex item: each part a real). A data
// edit descriptor takes the classes of its row below; G first becomes the descriptor that the
// item's class chooses (I for an integer, L for a logical, A for a character item, G itself
// for a real). An item that meets a descriptor which does not take it, or that meets no
// descriptor at all, fails with the error of its class.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "recio/edit/format_compile.h"
#include "recio/edit/output_item.h"

namespace recio {

constexpr int error_character_item = 6205;
constexpr int error_real_item = 6206;
constexpr int error_integer_item = 6207;
constexpr int error_logical_item = 6208;

enum class ItemClass : uint8_t { integer, logical, character, real, count };
constexpr size_t item_class_count = static_cast<size_t>(ItemClass::count);

// A set of item classes, a bit for each.
using ItemClasses = uint8_t;
constexpr ItemClasses class_bit(ItemClass item) { return static_cast<ItemClasses>(1u << static_cast<unsigned>(item)); }
constexpr ItemClasses no_items = 0;
constexpr ItemClasses integers = class_bit(ItemClass::integer);
constexpr ItemClasses logicals = class_bit(ItemClass::logical);
constexpr ItemClasses characters = class_bit(ItemClass::character);
constexpr ItemClasses reals = class_bit(ItemClass::real);
constexpr ItemClasses every_item = integers | logicals | characters | reals;

// The class of each item kind, a row per kind.
struct ItemKindRule {
  ItemKind kind;
  ItemClass item;
};
constexpr std::array item_kind_rules = std::to_array<ItemKindRule>({
    {ItemKind::integer1, ItemClass::integer},
    {ItemKind::integer2, ItemClass::integer},
    {ItemKind::integer4, ItemClass::integer},
    {ItemKind::logical1, ItemClass::logical},
    {ItemKind::logical2, ItemClass::logical},
    {ItemKind::logical4, ItemClass::logical},
    {ItemKind::character, ItemClass::character},
    {ItemKind::real4, ItemClass::real},
    {ItemKind::real8, ItemClass::real},
    {ItemKind::complex8, ItemClass::real},
    {ItemKind::complex16, ItemClass::real},
});

// What each class fails with, and what G is for it. Indexed by ItemClass: a row per class, in
// the enum's order, each naming its class so that the check below holds it to its place.
struct ItemClassRule {
  ItemClass item;
  int error;                   // the item meets a descriptor that does not take it, or none
  FormatEntryKind general_as;  // the descriptor G acts as
};
constexpr std::array<ItemClassRule, item_class_count> item_class_rules{{
    {ItemClass::integer, error_integer_item, FormatEntryKind::integer},        // Iw.m with m = d
    {ItemClass::logical, error_logical_item, FormatEntryKind::logical},        // Lw
    {ItemClass::character, error_character_item, FormatEntryKind::character},  // Aw
    {ItemClass::real, error_real_item, FormatEntryKind::general},              // G proper
}};

// The classes each data edit descriptor takes on output and on input. Indexed by the kind,
// from FormatEntryKind::integer on: a row per data edit descriptor, in the enum's order.
struct DescriptorRule {
  FormatEntryKind kind;
  std::string_view letters;  // as the descriptor is written
  ItemClasses output;
  ItemClasses input;
};
constexpr size_t data_descriptor_count =
    static_cast<size_t>(FormatEntryKind::characters_remaining) - static_cast<size_t>(FormatEntryKind::integer) + 1;
constexpr std::array<DescriptorRule, data_descriptor_count> descriptor_rules{{
    {FormatEntryKind::integer, "I", integers, integers},
    {FormatEntryKind::fixed, "F", reals, reals},
    {FormatEntryKind::exponent, "E", reals, reals},
    {FormatEntryKind::double_exponent, "D", reals, reals},
    {FormatEntryKind::general, "G", every_item, every_item},  // each class as its G choice
    {FormatEntryKind::engineering, "EN", reals, reals},
    {FormatEntryKind::scientific, "ES", reals, reals},
    {FormatEntryKind::logical, "L", logicals, logicals},
    {FormatEntryKind::character, "A", every_item, every_item},  // other items as their bytes
    {FormatEntryKind::hexadecimal, "Z", every_item, every_item},
    {FormatEntryKind::octal, "O", every_item, every_item},
    {FormatEntryKind::base_two, "B", every_item, every_item},
    {FormatEntryKind::characters_remaining, "Q", no_items, integers},  // input only
}};

constexpr const DescriptorRule& descriptor_rule(FormatEntryKind kind) {
  return descriptor_rules[static_cast<size_t>(kind) - static_cast<size_t>(FormatEntryKind::integer)];
}

// F, E, D, G, EN and ES: the descriptors that edit a real as a number.
constexpr bool is_real_descriptor(FormatEntryKind kind) {
  return kind >= FormatEntryKind::fixed && kind <= FormatEntryKind::scientific;
}

// A complex item is two elements, its real and its imaginary part; every other item one.
constexpr int item_parts(ItemKind kind) {
  return kind == ItemKind::complex8 || kind == ItemKind::complex16 ? 2 : 1;
}

namespace item_rules_detail {

// Item kinds are small codes, complex16 the largest.
constexpr size_t item_kind_codes = static_cast<size_t>(ItemKind::complex16) + 1;
constexpr size_t entry_kinds = static_cast<size_t>(FormatEntryKind::error) + 1;  // error is the last kind

// The rows spread out for lookups of one load: the class by kind code (a code without a row
// counts as a real), and whether a kind of entry takes a class in each direction (no control
// entry takes any).
struct Lookups {
  ItemClass class_by_code[item_kind_codes];
  bool output[entry_kinds][item_class_count];
  bool input[entry_kinds][item_class_count];

  constexpr Lookups() : class_by_code(), output(), input() {
    for (ItemClass& item : class_by_code) item = ItemClass::real;
    for (const ItemKindRule& rule : item_kind_rules) class_by_code[static_cast<size_t>(rule.kind)] = rule.item;
    for (const DescriptorRule& rule : descriptor_rules) {
      for (size_t item = 0; item < item_class_count; ++item) {
        const ItemClasses bit = class_bit(static_cast<ItemClass>(item));
        output[static_cast<size_t>(rule.kind)][item] = (rule.output & bit) != 0;
        input[static_cast<size_t>(rule.kind)][item] = (rule.input & bit) != 0;
      }
    }
  }
};
inline constexpr Lookups lookups;

constexpr bool every_row_at_its_place() {
  for (size_t i = 0; i < item_class_rules.size(); ++i)
    if (static_cast<size_t>(item_class_rules[i].item) != i) return false;
  for (size_t i = 0; i < descriptor_rules.size(); ++i)
    if (static_cast<size_t>(descriptor_rules[i].kind) != static_cast<size_t>(FormatEntryKind::integer) + i) return false;
  return true;
}
static_assert(every_row_at_its_place(), "item_class_rules and descriptor_rules hold one row per enumerator, in order");

constexpr bool every_kind_once() {
  for (size_t i = 0; i < item_kind_rules.size(); ++i) {
    if (static_cast<size_t>(item_kind_rules[i].kind) >= item_kind_codes) return false;
    for (size_t j = 0; j < i; ++j)
      if (item_kind_rules[j].kind == item_kind_rules[i].kind) return false;
  }
  return true;
}
static_assert(every_kind_once(), "item_kind_rules names each item kind once");

// G becomes a descriptor that takes the item, and a real descriptor takes reals: the fast
// roads of output and input edit a real under a real descriptor without asking the table.
constexpr bool choices_agree() {
  for (const ItemClassRule& rule : item_class_rules) {
    const DescriptorRule& chosen = descriptor_rule(rule.general_as);
    if ((chosen.output & chosen.input & class_bit(rule.item)) == 0) return false;
  }
  for (const DescriptorRule& rule : descriptor_rules)
    if (is_real_descriptor(rule.kind) && (rule.output & rule.input & reals) == 0) return false;
  return true;
}
static_assert(choices_agree(), "the G choice takes its item and every real descriptor takes reals");

}  // namespace item_rules_detail

constexpr ItemClass item_class(ItemKind kind) {
  const auto code = static_cast<size_t>(kind);
  return code < item_rules_detail::item_kind_codes ? item_rules_detail::lookups.class_by_code[code] : ItemClass::real;
}

constexpr int item_error(ItemClass item) { return item_class_rules[static_cast<size_t>(item)].error; }

// The descriptor kind that edits an item of the class: G's choice for it, else the kind itself.
constexpr FormatEntryKind fitted_kind(FormatEntryKind kind, ItemClass item) {
  return kind == FormatEntryKind::general ? item_class_rules[static_cast<size_t>(item)].general_as : kind;
}

// Whether a descriptor of the kind, once fitted, takes an item of the class.
constexpr bool takes_on_output(FormatEntryKind kind, ItemClass item) {
  return item_rules_detail::lookups.output[static_cast<size_t>(kind)][static_cast<size_t>(item)];
}
constexpr bool takes_on_input(FormatEntryKind kind, ItemClass item) {
  return item_rules_detail::lookups.input[static_cast<size_t>(kind)][static_cast<size_t>(item)];
}

}  // namespace recio
