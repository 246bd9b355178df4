#include "files/output_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform.hpp"

namespace {

namespace fs = std::filesystem;
using eb_com::OutputFile;

std::string contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::size_t entries(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class OutputFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("eb-com-output-file-" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string at(const char* name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

// A regular file, under its name or through a link, is replaced whole: the
// old bytes stay until the commit, then the new ones are there, with the old
// permission bits, and the link is still a link.
TEST_F(OutputFiles, ARegularFileIsReplacedWholeKeepingItsLinkAndPermissions) {
  put(at("table"), "old\n");
  fs::permissions(at("table"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("table", at("link"));
  fs::create_symlink("nowhere-yet", at("dangling"));
  for (const char* name : {"table", "link", "dangling"}) {
    const std::string before = contents(at(name));
    OutputFile file;
    ASSERT_TRUE(file.open(at(name))) << name;
    EXPECT_EQ(file.write("new "), 0);
    EXPECT_EQ(file.write(name), 0);
    EXPECT_EQ(contents(at(name)), before) << name;
    EXPECT_EQ(file.commit(), 0);
    EXPECT_EQ(contents(at(name)), std::string("new ") + name);
  }
  EXPECT_TRUE(fs::is_symlink(at("link")));
  EXPECT_TRUE(fs::is_symlink(at("dangling")));
  EXPECT_EQ(contents(at("nowhere-yet")), "new dangling");
  EXPECT_EQ(fs::status(at("table")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Nothing left beside them.
  EXPECT_EQ(entries(folder_), 4u);
}

// Abandoned, or failing to write, it leaves the old file and creates nothing.
// A limit on file sizes fails the write, in a child so that the tests keep
// no limit.
TEST_F(OutputFiles, AFailedOrAbandonedFileLeavesTheOldOneAndCreatesNothing) {
  put(at("table"), "old\n");
  {
    OutputFile file;
    ASSERT_TRUE(file.open(at("table")));
    ASSERT_TRUE(file.open(at("new")));  // opening another abandons the first
    file.write("half");
  }
  EXPECT_EQ(contents(at("table")), "old\n");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4, 4};
    setrlimit(RLIMIT_FSIZE, &limit);
    OutputFile file;
    const bool failed = file.open(at("table")) && file.write("longer than four") == EFBIG;
    file.abandon();
    _exit(failed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(contents(at("table")), "old\n");
  EXPECT_EQ(entries(folder_), 1u);
  // Putting it in place fails where a folder took the name meanwhile.
  OutputFile file;
  ASSERT_TRUE(file.open(at("taken")));
  EXPECT_EQ(file.write("new"), 0);
  fs::create_directory(at("taken"));
  EXPECT_NE(file.commit(), 0);
  EXPECT_TRUE(fs::is_directory(at("taken")));
  EXPECT_EQ(entries(folder_), 2u);
}

// A FIFO and a device are written as they are, never replaced.
TEST_F(OutputFiles, AFifoOrADeviceIsWrittenAsItIs) {
  ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);
  // The reading end first, without waiting, so that a FIFO replaced by
  // mistake fails the test rather than hangs it.
  const int reader = open(at("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  OutputFile fifo;
  ASSERT_TRUE(fifo.open(at("fifo")));
  EXPECT_EQ(fifo.write("through the pipe\n"), 0);
  EXPECT_EQ(fifo.commit(), 0);
  char read_back[64] = {};
  EXPECT_EQ(read(reader, read_back, sizeof read_back), 17);
  EXPECT_STREQ(read_back, "through the pipe\n");
  close(reader);
  EXPECT_TRUE(fs::is_fifo(at("fifo")));

  // Devices of the test's own where it may make them (as root, who could
  // replace the system's): a fault here must not cost the machine its
  // /dev/null.
  const bool own_devices = geteuid() == 0 && mknod(at("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
                           mknod(at("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
  const std::string null = own_devices ? at("null") : "/dev/null", full = own_devices ? at("full") : "/dev/full";
  OutputFile device;
  ASSERT_TRUE(device.open(null));
  EXPECT_EQ(device.write("gone"), 0);
  EXPECT_EQ(device.commit(), 0);
  EXPECT_TRUE(fs::is_character_file(null));
  if (eb_com::system_has_dev_full) {
    ASSERT_TRUE(device.open(full));
    EXPECT_EQ(device.write("x"), ENOSPC);
    EXPECT_EQ(device.commit(), 0);
    EXPECT_TRUE(fs::is_character_file(full));
  }
}

// "-", and a name that is the file standard output writes (/dev/stdout
// where it is redirected to a file), go through standard output itself.
TEST_F(OutputFiles, StandardOutputUnderAnyNameIsWrittenThroughIt) {
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int redirected = open(at("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(redirected, STDOUT_FILENO);
  for (const std::string& name : {std::string("-"), std::string("/dev/stdout"), at("stdout")}) {
    OutputFile file;
    ASSERT_TRUE(file.open(name)) << name;
    EXPECT_TRUE(file.is_standard_output()) << name;
    EXPECT_EQ(file.write(name + "\n"), 0);
    EXPECT_EQ(file.commit(), 0);
  }
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(redirected);
  EXPECT_EQ(contents(at("stdout")), "-\n/dev/stdout\n" + at("stdout") + "\n");
}

// A folder cannot be written, and the file that is the other one (the
// input), under any name, is refused untouched.
TEST_F(OutputFiles, AFolderOrTheOtherFileIsRefused) {
  OutputFile file;
  EXPECT_FALSE(file.open(folder_.string()));
  EXPECT_EQ(file.error(), EISDIR);
  put(at("input"), "1 2 3\n");
  fs::create_symlink("input", at("link"));
  fs::create_hard_link(at("input"), at("hard"));
  struct stat input {};
  ASSERT_EQ(stat(at("input").c_str(), &input), 0);
  for (const char* name : {"input", "link", "hard"}) {
    EXPECT_FALSE(file.open(at(name), &input)) << name;
    EXPECT_TRUE(file.is_other()) << name;
  }
  EXPECT_EQ(eb_com::write_output_file(at("link"), "x", &input), -1);
  EXPECT_EQ(contents(at("input")), "1 2 3\n");
  EXPECT_FALSE(file.open(at("no-such-folder/table")));
  EXPECT_EQ(file.error(), ENOENT);
}

}  // namespace
