// The registry of cvtool's subcommands. Each command file defines one static Registrar.
#pragma once
#include <vector>

namespace cvtool {

struct Command {
  const char* name;
  const char* usage;                  // arguments after the command name
  const char* summary;                // one line
  int (*run)(int argc, char** argv);  // argv holds the arguments after the command name
  const char* help;                   // what each argument and option means, lines of "  NAME  text"
};

std::vector<Command>& Commands();

struct Registrar {
  explicit Registrar(Command c) { Commands().push_back(c); }
};

}  // namespace cvtool
