#pragma once

// The window lives in a module of its own, loaded only when there is a
// display: a batch without one never loads Qt's libraries.

namespace quib {

// Qt's arguments (program name first) and the program's own arguments.
using RunWindowFunction = int (*)(int qtArgc, char** qtArgv, int programArgc, char** programArgv);

inline constexpr const char* kRunWindowSymbol = "QuibscrRunWindow";

}  // namespace quib
