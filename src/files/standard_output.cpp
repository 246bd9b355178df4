#include "files/standard_output.hpp"

#include <cstdio>

namespace eb_com {

bool write_standard_output(std::span<const std::string_view> pieces) noexcept {
  for (const std::string_view piece : pieces) {
    if (std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size()) return false;
  }
  return std::fflush(stdout) == 0;
}

}  // namespace eb_com
