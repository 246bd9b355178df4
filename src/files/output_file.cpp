#include "files/output_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/error_lines.hpp"

namespace eb_com {
namespace {

bool same_file(const struct stat& a, const struct stat& b) noexcept {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The descriptor of standard output or error where it writes the file, else -1.
int standard_stream_of(const struct stat& file) noexcept {
  for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && same_file(status, file)) return descriptor;
  }
  return -1;
}

// Copies the pieces into out as one path; false where it would not fit.
bool joined(char (&out)[PATH_MAX], std::initializer_list<std::string_view> pieces) noexcept {
  std::size_t length = 0;
  for (const std::string_view piece : pieces) {
    // An empty view may hold no pointer, which memcpy may not be given.
    if (piece.empty()) continue;
    if (piece.size() >= PATH_MAX - length) return false;
    std::memcpy(out + length, piece.data(), piece.size());
    length += piece.size();
  }
  out[length] = '\0';
  return true;
}

// The folder part of a path, with its last slash; empty for a bare name.
std::string_view folder_of(std::string_view path) noexcept {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// The file a chain of symbolic links ends at, which need not exist yet, into
// path; the path itself where it is no link. As many links as the system
// follows; false where the chain's path would not fit.
bool follow_links(char (&path)[PATH_MAX]) noexcept {
  for (int followed = 0; followed < 40; ++followed) {
    struct stat status {};
    if (lstat(path, &status) != 0 || !S_ISLNK(status.st_mode)) return true;
    char target[PATH_MAX];
    const ssize_t length = readlink(path, target, sizeof target);
    if (length <= 0 || length == sizeof target) return true;
    const std::string_view next(target, static_cast<std::size_t>(length));
    char joined_path[PATH_MAX];
    if (!joined(joined_path, {next[0] == '/' ? std::string_view() : folder_of(path), next})) return false;
    std::memcpy(path, joined_path, sizeof path);
  }
  return true;
}

// A new file beside target, ".name.<number>", with the permission bits a new
// file gets under the process's umask: the replacement. Its descriptor, or
// -1 with errno set.
int create_beside(const char* target, char (&created)[PATH_MAX]) noexcept {
  static unsigned long attempt = 0;
  const std::string_view path = target;
  const std::string_view folder = folder_of(path);
  for (int tries = 0; tries < 100; ++tries) {
    unsigned long number = static_cast<unsigned long>(getpid()) * 1000 + attempt++;
    char digits[24];
    char* first = digits + sizeof digits;
    do {
      *--first = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number != 0);
    if (!joined(created, {folder,
                          ".",
                          path.substr(folder.size()),
                          ".",
                          {first, static_cast<std::size_t>(digits + sizeof digits - first)}})) {
      errno = ENAMETOOLONG;
      return -1;
    }
    const int descriptor = ::open(created, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

}  // namespace

bool OutputFile::open(std::string_view name, const struct stat* other) noexcept {
  abandon();
  error_ = 0;
  is_other_ = false;
  if (name == "-") {
    descriptor_ = STDOUT_FILENO;
    return true;
  }
  if (!joined(target_, {name})) {
    error_ = ENAMETOOLONG;
    return false;
  }
  struct stat status {};
  const bool exists = stat(target_, &status) == 0;
  if (!exists && errno != ENOENT) {
    error_ = errno;
  } else if (exists && other != nullptr && same_file(status, *other)) {
    is_other_ = true;
  } else if (exists && S_ISDIR(status.st_mode)) {
    error_ = EISDIR;
  } else if (const int standard = exists ? standard_stream_of(status) : -1; standard >= 0) {
    descriptor_ = standard;
  } else if (exists && !S_ISREG(status.st_mode)) {
    descriptor_ = ::open(target_, O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor_ < 0) error_ = errno;
  } else if (!follow_links(target_)) {
    error_ = ENAMETOOLONG;
  } else if ((descriptor_ = create_beside(target_, replacement_)) < 0) {
    error_ = errno;
    replacement_[0] = '\0';
  } else if (exists && fchmod(descriptor_, status.st_mode & 07777) != 0) {
    error_ = errno;
    abandon();
  } else if (exists) {
    // The old file's owner where the system lets us; its group at least,
    // where we belong to it.
    if (fchown(descriptor_, status.st_uid, status.st_gid) != 0) {
      [[maybe_unused]] const int group_only = fchown(descriptor_, static_cast<uid_t>(-1), status.st_gid);
    }
  }
  return is_open();
}

int OutputFile::write(std::string_view text) noexcept {
  std::size_t done = 0;
  while (done < text.size()) {
    errno = 0;
    const ssize_t put = ::write(descriptor_, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return failure_errno();
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

std::FILE* OutputFile::stream() noexcept {
  if (stream_ == nullptr) {
    errno = 0;
    // The standard streams are the process's, already there.
    stream_ = descriptor_ == STDOUT_FILENO ? stdout : descriptor_ == STDERR_FILENO ? stderr : fdopen(descriptor_, "w");
    if (stream_ == nullptr) error_ = failure_errno();
  }
  return stream_;
}

int OutputFile::close_descriptor() noexcept {
  int error = 0;
  errno = 0;
  if (descriptor_ <= STDERR_FILENO) {
    // The standard streams stay open for the rest of the run.
    if (stream_ != nullptr && std::fflush(stream_) != 0) error = failure_errno();
  } else if (stream_ != nullptr ? std::fclose(stream_) != 0 : close(descriptor_) != 0) {
    error = failure_errno();
  }
  stream_ = nullptr;
  descriptor_ = -1;
  return error;
}

int OutputFile::commit() noexcept {
  if (!is_open()) return error_ != 0 ? error_ : EBADF;
  int error = close_descriptor();
  if (replacement_[0] != '\0') {
    if (error == 0 && rename(replacement_, target_) != 0) error = errno;
    if (error != 0) unlink(replacement_);
    replacement_[0] = '\0';
  }
  return error;
}

void OutputFile::abandon() noexcept {
  if (is_open()) close_descriptor();
  if (replacement_[0] != '\0') unlink(replacement_);
  replacement_[0] = '\0';
}

bool names_standard_output(std::string_view name) noexcept {
  if (name == "-") return true;
  char path[PATH_MAX];
  struct stat status {};
  return joined(path, {name}) && stat(path, &status) == 0 && standard_stream_of(status) == STDOUT_FILENO;
}

int write_output_file(std::string_view name, std::string_view text, const struct stat* other) noexcept {
  OutputFile file;
  if (!file.open(name, other)) return file.is_other() ? -1 : file.error();
  if (const int error = file.write(text); error != 0) return error;
  return file.commit();
}

}  // namespace eb_com
