// An output file, written one way whatever its name names, so that no
// failure costs the file that was there before:
// - "-" is standard output, and a name that is the file standard output or
//   standard error already writes is written through that stream;
// - a FIFO, a device (/dev/stdout among them) or any other file that is not
//   a regular one is written as it is, never replaced;
// - a regular file, new or old, is written beside itself and put in place
//   whole only once everything was written (a symbolic link's target, the
//   link staying a link), with the old file's permission bits; what is
//   abandoned, or fails, leaves the old file as it was and creates nothing.
// Its paths are held within it, so that opening one allocates nothing.
#pragma once

#include <limits.h>
#include <sys/stat.h>

#include <cstdio>
#include <string_view>

namespace eb_com {

class OutputFile {
 public:
  OutputFile() noexcept = default;
  ~OutputFile() { abandon(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens name for writing; true where it is open. A name that is the file
  // other names (the input, which writing would destroy) is refused, and
  // is_other() says so; anything else that fails leaves its errno in
  // error(). Either way nothing is touched.
  bool open(std::string_view name, const struct stat* other = nullptr) noexcept;

  bool is_open() const noexcept { return descriptor_ >= 0; }
  int error() const noexcept { return error_; }
  bool is_other() const noexcept { return is_other_; }
  // Whether it goes to standard output, where an answer for a person must
  // not be mixed in.
  bool is_standard_output() const noexcept { return descriptor_ == 1; }

  // Writes all of text; returns 0 or the errno of the write that failed.
  int write(std::string_view text) noexcept;
  // A stream over the file, for writers that want one; after it, write
  // through the stream alone. Null, with the errno in error(), where it
  // cannot be had.
  std::FILE* stream() noexcept;

  // Ends the writing: the file is closed and a replacement put in place.
  // Returns 0, or the errno of what failed, the old file then kept.
  int commit() noexcept;
  // Ends it without putting anything in place.
  void abandon() noexcept;

 private:
  int close_descriptor() noexcept;

  char target_[PATH_MAX] = {};       // the name, or its links' target
  char replacement_[PATH_MAX] = {};  // written beside the target; empty where written in place
  int descriptor_ = -1;
  std::FILE* stream_ = nullptr;
  int error_ = 0;
  bool is_other_ = false;
};

// Whether what is written to name goes to standard output: "-", or the
// file standard output writes under another name.
bool names_standard_output(std::string_view name) noexcept;

// The whole of text to name, as OutputFile writes it: 0, or the errno of
// what failed; -1 where name is the file other names.
int write_output_file(std::string_view name, std::string_view text, const struct stat* other = nullptr) noexcept;

}  // namespace eb_com
