#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/status.h"

namespace tribolex::shell {

// The program's options:
//   tribolex [FOLDER]                                interactive
//   tribolex --headless (--keys KEYS | --keys-file FILE) [FOLDER]
//   tribolex SUBCOMMAND ARGS...                      batch commands
struct CommandLine {
  bool headless = false;
  std::string keys;    // key script (key_script.h), from --keys or --keys-file
  std::string folder;  // working folder; empty: the current one
};

// Parses the options (argv without the program name). A malformed line
// gives InvalidArgument with the usage text.
Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args);

// Runs a batch subcommand (args[0] names it) and returns its exit status,
// or nullopt when args[0] is no subcommand.
std::optional<int> DispatchSubcommand(const std::vector<std::string>& args);

// The whole program: subcommand or screen session. Returns the exit status:
// 0 normal end, 1 failure to start, 2 usage error, 3 headless keys exhausted.
int RunProgram(const std::vector<std::string>& args);

}  // namespace tribolex::shell
