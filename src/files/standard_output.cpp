/*
 * Writes the pieces in order, stopping at the first short write, and flushes at once.
 */
#include "files/standard_output.hpp"

#include <cstdio>

namespace eb_com {

bool write_standard_output(std::FILE* stream, std::span<const std::string_view> pieces) noexcept {
  for (const std::string_view piece : pieces) {
    if (std::fwrite(piece.data(), 1, piece.size(), stream) != piece.size()) return false;
  }
  // Bytes can sit in the buffer after every fwrite succeeds, so a failure to write them shows only
  // here.
  return std::fflush(stream) == 0;
}

}  // namespace eb_com
