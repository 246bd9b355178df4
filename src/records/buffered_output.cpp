/*
 * Fills one fixed buffer through reserve and commit or through write, and drain hands it to the
 * stream when a line would not fit. The first failed write's errno is kept, so each later drain
 * and flush writes nothing.
 */
#include "records/buffered_output.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/error_lines.hpp"

namespace eb_com {

// The buffer is written before anything reads it, so it is left as it is.
BufferedOutput::BufferedOutput(std::FILE* stream, std::size_t block_size) : stream_(stream), block_size_(block_size) {
  assert(block_size >= min_block_size && block_size <= capacity);
}

void BufferedOutput::write(std::string_view text) noexcept {
  while (!text.empty()) {
    // Asking for at most min_block_size keeps reserve's assert true, and reserve drains when less
    // room than that remains, so part is never zero. With a block of 1024, 1000 used and 100
    // characters left, the 24 free bytes are too few, so it drains and copies all 100.
    char* out = reserve(std::min(text.size(), min_block_size));
    const std::size_t room = block_size_ - used_;
    const std::size_t part = std::min(text.size(), room);
    std::memcpy(out, text.data(), part);
    used_ += part;
    text.remove_prefix(part);
  }
}

void BufferedOutput::drain() noexcept {
  if (used_ != 0 && error_ == 0) {
    errno = 0;
    if (std::fwrite(buffer_, 1, used_, stream_) != used_) error_ = failure_errno();
  }
  // Emptied even after a failure, so dropped output never fills the buffer.
  used_ = 0;
}

void BufferedOutput::flush() noexcept {
  drain();
  errno = 0;
  if (error_ == 0 && std::fflush(stream_) != 0) error_ = failure_errno();
}

}  // namespace eb_com
