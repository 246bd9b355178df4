/*
 * Decides from the arguments whether eb-com runs at all, before any file is opened. With no
 * arguments it returns -1 so the conversion goes ahead. A lone --help or --version writes text
 * assembled from pieces and gives the exit status. Any other argument is named on standard error,
 * and the call returns 2.
 */
#include "eb-com/command_line.hpp"

#include <cstdio>
#include <string_view>

#include "centre_of_mass/formula.hpp"
#include "files/data_file_names.hpp"
#include "files/error_lines.hpp"
#include "files/standard_output.hpp"

#ifndef EB_COM_VERSION
#error "EB_COM_VERSION, the release, is set by the build (CMakeLists.txt)"
#endif

namespace eb_com {
namespace {

// Kept as pieces so the file names and mass ratio come from their own constants;
// write_standard_output writes them in order.
constexpr std::string_view help_pieces[] = {
    "Usage: eb-com [--help | --version]\n"
    "\n"
    "Run without arguments in the folder that holds ",
    input_file_name,
    "\n(one observation a line: the abscissa, then the velocities of components\n"
    "1 and 2), eb-com writes the abscissa and the centre-of-mass velocity of each\n"
    "to ",
    output_file_name,
    " there, replacing that file, and a\n"
    "transcript to standard output. Lines it cannot read whole are named on\n"
    "standard error.\n"
    "\n"
    "This build's mass ratio: q = M2/M1 = ",
    mass_ratio_text,
    "\n"
    "\n"
    "  --help     print this and exit\n"
    "  --version  print the version and the mass ratio, and exit\n"
    "\n"
    "man eb-com has the rest: the formula, the files, the warnings, the exit\n"
    "statuses, and how to build eb-com for another mass ratio.\n"};

// EB_COM_VERSION must be a string literal, joined at compile time into the first piece.
constexpr std::string_view version_pieces[] = {"eb-com " EB_COM_VERSION " (mass ratio q = M2/M1 = ", mass_ratio_text,
                                               ")\n"};

}  // namespace

int answer_command_line(int argc, const char* const* argv) noexcept {
  if (argc <= 1) return -1;
  const std::string_view first = argv[1];
  // Either option must stand alone: "--help --version" or "--help x" is refused.
  if (argc == 2 && (first == "--help" || first == "--version")) {
    // Exit status 1 when standard output cannot be written.
    return first == "--help" ? (write_standard_output(help_pieces) ? 0 : 1)
                             : (write_standard_output(version_pieces) ? 0 : 1);
  }
  // The first argument that is not one of the two alone.
  const std::string_view refused = first == "--help" || first == "--version" ? argv[2] : first;
  write_error_line(stderr, {"unexpected argument '", refused, "': eb-com takes no file name or option, and reads ",
                            input_file_name, " in the current folder (see eb-com --help)"});
  return 2;
}

}  // namespace eb_com
