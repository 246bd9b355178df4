// Text a program prints on standard output (or error, where its output
// holds a table), written and flushed at once, so that a failure to write
// it (a full disk, a closed pipe) is seen.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <span>
#include <string_view>

namespace eb_com {

// Whether every piece was written to the stream and flushed.
bool write_standard_output(std::FILE* stream, std::span<const std::string_view> pieces) noexcept;
inline bool write_standard_output(std::span<const std::string_view> pieces) noexcept {
  return write_standard_output(stdout, pieces);
}
inline bool write_standard_output(std::FILE* stream, std::initializer_list<std::string_view> pieces) noexcept {
  return write_standard_output(stream, std::span(pieces.begin(), pieces.size()));
}
inline bool write_standard_output(std::initializer_list<std::string_view> pieces) noexcept {
  return write_standard_output(stdout, pieces);
}

}  // namespace eb_com
