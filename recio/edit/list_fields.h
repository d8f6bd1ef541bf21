#pragma once
#include <cstdint>
namespace recio {
constexpr int list_field_capacity = 32;
int list_integer_text(int32_t value, char* out);
int list_real_text(float value, char* out);
int list_real_text(double value, char* out);
int list_logical_text(int32_t value, char* out);
}
