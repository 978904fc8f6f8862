/*
 * Chooses how the program runs from its arguments. When the first word names a batch command
 * (import, export, calc, wealth, reindex), that command runs and its exit status is returned.
 * Otherwise the arguments are parsed as an interactive or headless session, and the screens run on
 * a console made from them. A headless session needs exactly one source of keys. A session ends
 * with 3 when its keys run out, or 128 plus the signal on termination; a parse failure returns 2.
 */
#include "app/command_line.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include "app/batch_commands.h"
#include "app/red.h"
#include "app/reindex_command.h"
#include "platform/console.h"
#include "platform/file.h"
#include "shell/run_state.h"
#include "shell/screen.h"
#include "shell/settings.h"

namespace tribolex::shell {
namespace {

constexpr const char* kUsage =
    "usage: tribolex [FOLDER]\n"
    "       tribolex --headless (--keys KEYS | --keys-file FILE) [FOLDER]\n";

// A key file may end with a newline that is not meant as a key.
Result<std::string> ReadKeyFile(const std::string& path) {
  auto keys = platform::ReadWholeFile(path);
  if (!keys.ok()) return keys;
  while (!keys->empty() && (keys->back() == '\n' || keys->back() == '\r')) keys->pop_back();
  return keys;
}

int RunSession(const CommandLine& line) {
  platform::ConsoleOptions options;
  options.headless = line.headless;
  options.keys = line.keys;
  auto console = platform::MakeConsole(options);
  if (!console.ok()) {
    std::fprintf(stderr, "tribolex: %s\n", console.status().message().c_str());
    return 1;
  }
  RunState run;
  Settings settings;
  Screen screen(**console, run, settings);
  try {
    return RED(screen, RedOptions{line.folder, line.headless});
  } catch (const platform::KeysExhausted&) {
    return 3;
  } catch (const platform::TerminationRequested& ended) {
    // Example: termination by signal 15 exits with 143.
    return 128 + ended.signal;  // the console's destructor puts the terminal back
  }
  return 0;
}

}  // namespace

Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool keys_given = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--headless") {
      line.headless = true;
    } else if (arg == "--keys" || arg == "--keys-file") {
      // A second --keys or --keys-file, or one with nothing after it, is a usage error.
      if (i + 1 >= args.size() || keys_given) return Status::InvalidArgument(kUsage);
      keys_given = true;
      if (arg == "--keys") {
        line.keys = args[++i];
      } else {
        auto keys = ReadKeyFile(args[++i]);
        if (!keys.ok()) return keys.status();
        line.keys = std::move(keys.value());
      }
    } else if (!arg.empty() && arg[0] == '-') {
      // An unknown option, or a second non-option argument, is refused; only one folder is taken.
      return Status::InvalidArgument(kUsage);
    } else if (line.folder.empty()) {
      line.folder = arg;
    } else {
      return Status::InvalidArgument(kUsage);
    }
  }
  // Keys without --headless, or --headless without keys, are both refused.
  if (keys_given != line.headless) return Status::InvalidArgument(kUsage);
  return line;
}

std::optional<int> DispatchSubcommand(const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  // ---- Batch subcommands hook in here: ----------------------------------
  // Each returns its exit status. Anything else is not a subcommand.
  if (args[0] == "import") return RunImport(args, std::cout, std::cerr);
  if (args[0] == "export") return RunExport(args, std::cout, std::cerr);
  if (args[0] == "calc") return RunCalc(args, std::cout, std::cerr);
  if (args[0] == "wealth") return RunWealth(args, std::cout, std::cerr);
  if (args[0] == "reindex") return RunReindex(args, std::cout, std::cerr);
  return std::nullopt;
}

int RunProgram(const std::vector<std::string>& args) {
  // Subcommands are tried before parsing, so a first argument equal to a subcommand name is never
  // taken as the session folder.
  if (std::optional<int> status = DispatchSubcommand(args)) return *status;
  auto line = ParseCommandLine(args);
  if (!line.ok()) {
    // kUsage already ends in a newline, so none is added here.
    std::fprintf(stderr, "tribolex: %s", line.status().message().c_str());
    return 2;
  }
  return RunSession(*line);
}

}  // namespace tribolex::shell
