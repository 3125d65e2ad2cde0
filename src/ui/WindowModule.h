#pragma once

// The window lives in a module of its own, loaded only when there is a
// display: a batch without one never loads Qt's libraries.

namespace quib {

struct ProgramOptions;

// Qt's arguments (program name first), the program's own arguments and the
// long options read from them (the module and the program are built
// together, so the options cross as they are).
using RunWindowFunction = int (*)(int qtArgc, char** qtArgv, int programArgc, char** programArgv,
                                  const ProgramOptions* options);

inline constexpr const char* kRunWindowSymbol = "QuibscrRunWindow";

}  // namespace quib
