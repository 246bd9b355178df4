/*
 * Guards eb-com's data files against its own standard streams and opens them.
 * fill_standard_descriptors runs first, so that no data file can be handed descriptor 0, 1 or 2.
 * open_input then opens the input and refuses a directory. refuse_data_file_streams checks, by
 * device and inode, whether standard output or standard error is the input or the table, and
 * open_table gives OutputFile the input's status so it can refuse the same file. Each opener
 * returns an OpenedFile: a stream, or a message format with the errno behind it.
 */
#include "eb-com/data_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "eb-com/fill_in.hpp"
#include "eb-com/tool_texts.hpp"

namespace eb_com {
namespace {

// One file under two names or descriptors.
bool same_file(const struct stat& first, const struct stat& second) noexcept {
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Which data file, if any, the descriptor writes to: only a regular file can
// be one (a terminal, a pipe or /dev/null is shared by design).
const char* data_file_of(int descriptor, const struct stat* input, const struct stat* table) noexcept {
  struct stat status;
  // An fstat failure or any non-regular file counts as no data file.
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  if (input != nullptr && same_file(status, *input)) return input_file_name;
  if (table != nullptr && same_file(status, *table)) return output_file_name;
  return nullptr;
}

}  // namespace

bool fill_standard_descriptors() noexcept {
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    // open returns the lowest free descriptor, so as 0, 1 and 2 are filled in order, a closed one
    // should come back as /dev/null; any other result fails.
    if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF && open("/dev/null", O_RDWR) != descriptor) return false;
  }
  return true;
}

OpenedFile open_input() noexcept {
  std::FILE* input = std::fopen(input_file_name, "r");
  if (input == nullptr) {
    // Saved at once, before any later call can change errno.
    const int cause = errno;
    return {nullptr, cause == ENOMEM ? out_of_memory_format : no_input_format, cause};
  }
  struct stat status;
  // Opening a directory for reading can succeed, so it is caught here and reported with EISDIR; if
  // fstat itself fails, the stream is returned as it is.
  if (fstat(fileno(input), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(input);
    return {nullptr, no_input_format, EISDIR};
  }
  return {input, nullptr, 0};
}

bool refuse_data_file_streams(std::FILE* input) noexcept {
  struct stat input_status, table_status;
  const bool input_known = input != nullptr && fstat(fileno(input), &input_status) == 0;
  // The table is not open yet, so it is looked up by name; if it does not exist, only the input is
  // compared.
  const bool table_known = stat(output_file_name, &table_status) == 0;
  const char* const output_file =
      data_file_of(STDOUT_FILENO, input_known ? &input_status : nullptr, table_known ? &table_status : nullptr);
  const char* const errors_file =
      data_file_of(STDERR_FILENO, input_known ? &input_status : nullptr, table_known ? &table_status : nullptr);
  // When both streams are data files, nothing is written, as neither stream is left to carry the
  // message.
  if (output_file == nullptr && errors_file == nullptr) return false;
  if (errors_file == nullptr) {
    fill_in_to(stderr, output_file == input_file_name ? transcript_is_input_format : transcript_is_table_format,
               output_file);
  } else if (output_file == nullptr) {
    fill_in_to(stdout, errors_file == input_file_name ? errors_are_input_format : errors_are_table_format, errors_file);
  }
  return true;
}

OpenedFile open_table(std::FILE* input, OutputFile& table) noexcept {
  // A table whose input cannot be looked at is not opened either: it might
  // be the input.
  struct stat input_status;
  // A failed fstat reports errno under the table's message.
  if (fstat(fileno(input), &input_status) != 0) return {nullptr, no_table_format, errno};
  if (!table.open(output_file_name, &input_status)) {
    // The table would be the input file; there is no errno for that.
    if (table.is_other()) return {nullptr, table_is_input_format, 0};
    return {nullptr, table.error() == ENOMEM ? out_of_memory_format : no_table_format, table.error()};
  }
  std::FILE* stream = table.stream();
  if (stream == nullptr) {
    // The error is read before abandon, which may change it.
    const int cause = table.error();
    table.abandon();
    return {nullptr, cause == ENOMEM ? out_of_memory_format : no_table_format, cause};
  }
  return {stream, nullptr, 0};
}

}  // namespace eb_com
