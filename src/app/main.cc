// Entry point: hands the command line to the shell.
#include <string>
#include <vector>

#include "app/command_line.h"

int main(int argc, char** argv) {
  return tribolex::shell::RunProgram(std::vector<std::string>(argv + 1, argv + argc));
}
