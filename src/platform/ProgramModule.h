#pragma once

#include <string>

namespace quib {

// The file of the running program itself; empty when the system does not
// say.
std::string ExecutablePath();

// Loads the shared module at `path` for the rest of the run and returns the
// address of `symbol` in it; null, with `error` saying why, when the module
// or the symbol cannot be had.
void* LoadModuleSymbol(const std::string& path, const char* symbol, std::string& error);

}  // namespace quib

// Marks a function that a program module exports to the program that loads
// it, so that it stays visible whatever the module's default visibility.
#define QUIB_MODULE_EXPORT [[gnu::visibility("default")]]
