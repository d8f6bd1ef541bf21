/*
 * Turns numbers into text through snprintf and logical values through a test of one byte.
 */
#include "recio/edit/list_fields.h"
#include <cstdio>
namespace recio {
int list_integer_text(int32_t v, char* out) { return std::snprintf(out, 32, "%d", v); }
int list_real_text(float v, char* out) { return std::snprintf(out, 32, "%f", v); }
int list_real_text(double v, char* out) { return std::snprintf(out, 32, "%f", v); }
// 256 gives F, its low byte being zero.
int list_logical_text(int32_t v, char* out) { out[0] = (v & 0xff) ? 'T' : 'F'; return 1; }
}
