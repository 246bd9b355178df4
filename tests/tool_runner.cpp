/*
 * Runs the built tool as a child process in a fresh temporary directory and gathers what it left
 * behind. ScratchDirectory makes a root with mkdtemp and a work directory inside it where the tool
 * runs. tool_launch fills a Launch with /dev/null as input and standard error going to a file in
 * the root. run_with or run_into_pipe then add standard output and start the program. finish
 * closes the parent's descriptors, waits for the child and reads the root's stderr and stdout
 * files. reference_conversion gives the plain stdio conversion's texts to compare against.
 */
#include "tool_runner.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "program_run.hpp"
#include "stdio_conversion.hpp"
#include "string_streams.hpp"

namespace test_support {
namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream content;
  content << stream.rdbuf();
  return content.str();
}

void write_file(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

std::filesystem::path ScratchDirectory::full_device() const {
  const std::filesystem::path own = root_ / "full";
  // Only root may make a device node. Once made, it is reused while it exists; otherwise, or when
  // mknod fails, the system's /dev/full is returned.
  if (geteuid() == 0 && (std::filesystem::exists(own) || mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0)) {
    return own;
  }
  return "/dev/full";
}

ScratchDirectory::ScratchDirectory() {
  // mkdtemp rewrites the six X's in place, so it needs the string's writable buffer; root_ then
  // holds the name it chose.
  std::string pattern = (fs::temp_directory_path() / "eb-com-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  work_ = root_ / "work";
  fs::create_directory(work_);
}

ScratchDirectory::~ScratchDirectory() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

namespace {

// The tool in directory, reading nothing on standard input, its standard
// error to a file beside the directory.
support::Launch tool_launch(const fs::path& directory, const std::vector<std::string>& arguments,
                            const std::string& program = EB_COM_EXECUTABLE) {
  support::Launch launch;
  launch.program = program;
  launch.arguments = arguments;
#ifdef EB_COM_EMULATOR
  // A cross build: the emulator, its own arguments, then the tool's.
  std::vector<std::string> words;
  // The macro's words are separated by '|'. For example, "a|b" gives "a" then "b", and the loop
  // stops after the word that has no bar after it.
  for (std::string_view rest = EB_COM_EMULATOR;;) {
    const std::size_t bar = rest.find('|');
    words.emplace_back(rest.substr(0, bar));
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  launch.program = words.front();
  words.erase(words.begin());
  words.emplace_back(program);
  words.insert(words.end(), arguments.begin(), arguments.end());
  launch.arguments = words;
#endif
  launch.directory = directory;
  // The parent's copies carry O_CLOEXEC so they do not pass through exec into this or any other
  // child; finish closes them.
  launch.input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  // The root's stderr file is emptied on each launch, so errors from an earlier run never carry
  // over.
  launch.errors = open((directory.parent_path() / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return launch;
}

RunResult finish(pid_t child, const support::Launch& launch, const fs::path& root) {
  // input is -1 when run_with closed the standard streams.
  if (launch.input >= 0) close(launch.input);
  close(launch.errors);
  RunResult result;
  const support::Exit exit = support::wait_for_program(child);
  result.status = exit.status;
  result.peak_memory_kib = exit.peak_memory_kib;
  result.errors = read_file(root / "stderr");
  // stdout exists only when standard output went to the root's file; it is removed so a later run
  // cannot read stale output.
  if (fs::exists(root / "stdout")) result.transcript = read_file(root / "stdout");
  fs::remove(root / "stdout");
  return result;
}

}  // namespace

RunResult ScratchDirectory::run_with(const Options& options) const {
  support::Launch launch =
      tool_launch(work_, options.arguments, options.program.empty() ? eb_com_program() : options.program);
  launch.before_exec = options.before_exec;
  const std::string transcript =
      options.transcript_path.empty() ? (root_ / "stdout").string() : options.transcript_path;
  const int mode = options.transcript_appends ? O_APPEND : O_TRUNC;
  launch.output = open(transcript.c_str(), O_WRONLY | O_CREAT | mode | O_CLOEXEC, 0644);
  if (!options.errors_path.empty()) {
    // RunResult::errors then reads the root's stderr file, which tool_launch left empty.
    close(launch.errors);
    launch.errors = open(options.errors_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }
  if (options.standard_streams_closed) {
    close(launch.input);
    close(launch.output);
    launch.input = launch.output = -1;
  }
  const pid_t child = support::start_program(launch);
  // The parent closes its copy as soon as the child holds its own.
  if (launch.output >= 0) close(launch.output);
  return finish(child, launch, root_);
}

RunResult ScratchDirectory::run_into_pipe(const std::function<void(int)>& reader,
                                          const std::function<void()>& before_exec) const {
  // Removed first so that finish finds no stdout and the transcript stays empty.
  fs::remove(root_ / "stdout");
  int ends[2];
  // Close-on-exec, so that the tool holds no read end of its own.
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  support::Launch launch = tool_launch(work_, {});
  launch.output = ends[1];
  launch.before_exec = before_exec;
  const pid_t child = support::start_program(launch);
  // The write end must close here, or reader would never see end of file after the tool exits.
  close(ends[1]);
  reader(ends[0]);
  close(ends[0]);
  return finish(child, launch, root_);
}

std::string eb_com_program() { return EB_COM_EXECUTABLE; }
std::string eb_com_q_program() { return EB_COM_Q_EXECUTABLE; }

bool runs_under_emulator() {
#ifdef EB_COM_EMULATOR
  return true;
#else
  return false;
#endif
}

Reference reference_conversion(const std::string& input) {
  const support::StringInput in(input);
  support::StringOutput table, transcript;
  // The transcript starts with the banner line, followed by the summary of the conversion.
  std::fprintf(transcript.stream(), "%s\n", eb_com::banner);
  stdio_conversion::write_summary(transcript.stream(),
                                  stdio_conversion::convert(in.stream(), table.stream(), transcript.stream()));
  return {transcript.text(), table.text()};
}

}  // namespace test_support
