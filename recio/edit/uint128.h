#pragma once
// The 128-bit unsigned integer of the digit generator and the real conversion. GCC and clang
// offer it as an extension; __extension__ keeps a consumer's -Wpedantic quiet about it.

namespace recio {

__extension__ typedef unsigned __int128 uint128;

}  // namespace recio
