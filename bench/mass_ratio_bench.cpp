// eb-com-q's figures: the CPU time of the whole answer for many small files
// (a survey's run, each file an orbit of 20 lines, half with errors, one in
// fifty of those with a centre of mass that moves), with the motion of the
// centre of mass and without it (--motion=none) in turn; and the periodogram of 1,000
// epochs on 100,000 frequencies in the process, beside its direct
// evaluation (a sine and a cosine for every point and frequency).
//
//   eb-com-q-bench EB_COM_Q [FILES [RUNS [SCRATCH_DIR]]]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "periodic/periodogram.hpp"
#include "program_run.hpp"
#include "splitmix64.hpp"

namespace fs = std::filesystem;

namespace {

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const auto middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double uniform(test_support::SplitMix64& random) { return static_cast<double>(random() >> 11) * 0x1p-53; }

// An orbit's lines: q = 0.5 to 1, noise of about 1 km/s, the centre of mass
// moving by an outer orbit of 3 km/s in one file of fifty.
std::vector<std::string> write_files(const fs::path& directory, int count) {
  fs::create_directories(directory);
  test_support::SplitMix64 random(45);
  std::vector<std::string> names;
  for (int f = 0; f < count; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "s%05d.txt", f);
    names.push_back((directory / name).string());
    std::FILE* file = std::fopen(names.back().c_str(), "w");
    if (file == nullptr) {
      std::perror(names.back().c_str());
      std::exit(2);
    }
    const double ratio = 0.5 + 0.5 * uniform(random), k1 = 40 + 60 * uniform(random), period = 1 + 9 * uniform(random);
    const bool errors = f % 2 == 0, moving = f % 50 == 0;
    for (int i = 0; i < 20; ++i) {
      const double t = 2458000 + 3000 * uniform(random), s = std::sin(2 * M_PI * t / period);
      const double gamma = -10 + (moving ? 3 * std::cos(2 * M_PI * t / 1700) : 0);
      const double v1 = gamma + k1 * s + 2 * (uniform(random) - 0.5),
                   v2 = gamma - k1 / ratio * s + 2 * (uniform(random) - 0.5);
      if (errors) {
        std::fprintf(file, "%.5f %.3f 0.60 %.3f 0.60\n", t, v1, v2);
      } else {
        std::fprintf(file, "%.5f %.3f %.3f\n", t, v1, v2);
      }
    }
    std::fclose(file);
  }
  return names;
}

double cpu_seconds_of(const std::string& program, const std::vector<std::string>& arguments, const fs::path& output) {
  support::Launch launch;
  launch.program = program;
  launch.arguments = arguments;
  launch.directory = output.parent_path();
  launch.output = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  launch.errors = STDERR_FILENO;
  const support::Exit exit = support::wait_for_program(support::start_program(launch));
  close(launch.output);
  if (exit.status != 0) {
    std::fprintf(stderr, "%s failed with status %d, signal %d\n", program.c_str(), exit.status, exit.signal);
    std::exit(2);
  }
  return exit.cpu_seconds;
}

// The process's CPU time since start, std::clock()'s.
double seconds_since(std::clock_t start) { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s EB_COM_Q [FILES [RUNS [SCRATCH_DIR]]]\n", argv[0]);
    return 2;
  }
  const std::string eb_com_q = fs::absolute(argv[1]).string();
  const int files = argc > 2 ? std::atoi(argv[2]) : 10000;
  const int runs = std::max(3, argc > 3 ? std::atoi(argv[3]) : 5);
  const fs::path scratch = argc > 4 ? fs::path(argv[4]) : fs::temp_directory_path() / "eb-com-q-bench";

  const std::vector<std::string> names = write_files(scratch / "files", files);
  std::vector<std::string> with_motion = {"--format=tsv"}, without = {"--format=tsv", "--motion=none"};
  with_motion.insert(with_motion.end(), names.begin(), names.end());
  without.insert(without.end(), names.begin(), names.end());
  std::vector<double> motion_cpu, plain_cpu;
  for (int i = 0; i < runs; ++i) {
    motion_cpu.push_back(cpu_seconds_of(eb_com_q, with_motion, scratch / "answer.tsv"));
    plain_cpu.push_back(cpu_seconds_of(eb_com_q, without, scratch / "answer-none.tsv"));
  }
  std::printf(
      "eb-com-q --format=tsv on %d files of 20 lines: %.3f s of CPU (median of %d), %.3f s with "
      "--motion=none\n",
      files, median(motion_cpu), runs, median(plain_cpu));

  // 1,000 epochs over 3,000 days with errors, a signal and noise.
  test_support::SplitMix64 random(46);
  std::vector<double> times, values, weights;
  for (int i = 0; i < 1000; ++i) {
    times.push_back(3000 * uniform(random) - 1500);
    values.push_back(3 * std::sin(2 * M_PI * times.back() / 1700) + 2 * (uniform(random) - 0.5));
    weights.push_back(1 / (0.5 + uniform(random)));
  }
  const eb_com::FrequencyGrid grid{1e-5, 1e-5, 100000};
  std::vector<double> periodogram_seconds;
  double checksum = 0;
  for (int i = 0; i < runs; ++i) {
    const std::clock_t start = std::clock();
    const std::vector<double> powers = eb_com::generalised_lomb_scargle(times, values, weights, grid);
    periodogram_seconds.push_back(seconds_since(start));
    checksum += powers[12345];
  }
  // The direct evaluation on a tenth of the grid, for the ratio.
  const std::clock_t start = std::clock();
  for (std::size_t k = 0; k < grid.count / 10; ++k) {
    const double angular = 2 * M_PI * grid.frequency(k);
    double c = 0, s = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
      c += weights[i] * std::cos(angular * times[i]);
      s += weights[i] * std::sin(angular * times[i]);
    }
    checksum += c * s * 1e-300;
  }
  const double direct = 10 * seconds_since(start);
  std::printf(
      "periodogram of 1000 epochs on 100000 frequencies: %.3f s of CPU (median of %d); the sines and "
      "cosines alone, evaluated directly: %.2f s (%.1f times) [%g]\n",
      median(periodogram_seconds), runs, direct, direct / median(periodogram_seconds), checksum);
  return 0;
}
