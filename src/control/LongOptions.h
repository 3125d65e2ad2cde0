#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "control/ConversionRequest.h"

namespace quib {

// What the long options ("--name" or "--name=value") of a run ask for.
struct ProgramOptions {
    bool help = false;     // --help: print the usage and stop
    bool version = false;  // --version: print the program's version and stop
    bool console = false;  // --console: the batch runs in the console even with a display
    bool png = false;      // --png: the .scr files named are written as PNG pictures
    bool gif = false;      // --gif: the .scr files named are written as GIF pictures
    int threads = 0;       // --threads=N: a console batch works on N threads; 0: one per processor
    // --window-choices: pictures named convert in the window with the
    // conversion and fit saved there, as files opened from the desktop do.
    bool windowChoices = false;
    // What the conversion options (--quality, --dither, --fit, --tap, ...)
    // change, in their order, over the request a run starts from: the
    // defaults, or the window's saved choices. An option not given leaves
    // its part of that request as it is.
    std::vector<std::function<void(ConversionRequest&)>> requestChanges;
    // Why the last value was not understood, where more can be said than
    // that (a palette file that cannot be read).
    std::string valueProblem;

    ConversionRequest requestOver(ConversionRequest base) const {
        for (const auto& change : requestChanges) change(base);
        return base;
    }
};

// One long option. A value, where the option takes one, follows an "=" in
// the same argument, so a long option never takes a file argument for
// itself. apply returns false when the value is not one the option accepts.
struct LongOption {
    std::string_view name;  // without the leading "--"
    bool takesValue;
    bool (*apply)(ProgramOptions& options, std::string_view value);
};

// Every long option the program knows.
extern const std::vector<LongOption> kLongOptions;

// True for "--", after which every argument is a file argument.
bool IsEndOfOptions(const std::string& argument);
// True for an argument that is a long option ("--" and more), never a file
// or option letters.
bool IsLongOption(const std::string& argument);

// Applies every long option among the arguments to `options`. On an
// unknown option or a value it does not accept, returns false with a
// one-line reason in `error`.
bool ReadLongOptions(const std::vector<std::string>& arguments, ProgramOptions& options, std::string& error);

}  // namespace quib
