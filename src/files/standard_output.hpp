// Text a program prints on standard output, written and flushed at once, so
// that a failure to write it (a full disk, a closed pipe) is seen.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

namespace eb_com {

// Whether every piece was written and flushed.
bool write_standard_output(std::span<const std::string_view> pieces) noexcept;
inline bool write_standard_output(std::initializer_list<std::string_view> pieces) noexcept {
  return write_standard_output(std::span(pieces.begin(), pieces.size()));
}

}  // namespace eb_com
