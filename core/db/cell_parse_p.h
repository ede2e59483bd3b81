// Typing of cells the server sends as text: integers, numbers, dates and times, without
// allocating. A cell that does not parse falls back to the Variant rules of the caller.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/datetime.h"

namespace quenda::cellparse {

bool Int(std::string_view s, int64_t& out);
bool UInt(std::string_view s, uint64_t& out);
bool Float(std::string_view s, double& out);
// "yyyy-mm-dd[ hh:nn:ss[.ffffff]]"; the zero date gives TDateTime().
bool DateTime(std::string_view s, TDateTime& out);
// "[-]h..h:nn:ss[.ffffff]" as a fraction of a day (may pass one day or be negative).
bool Time(std::string_view s, TDateTime& out);
// A BIT value: big-endian bytes.
int64_t Bits(std::string_view s);

}  // namespace quenda::cellparse
