#include "control/LongOptions.h"

#include <charconv>

#include "control/CommandLine.h"

namespace quib {
namespace {

bool ReadThreads(ProgramOptions& options, std::string_view value) {
    int threads = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), threads);
    if (error != std::errc() || end != value.data() + value.size() || threads < 1 || threads > 256) return false;
    options.threads = threads;
    return true;
}

bool ReadQuality(ProgramOptions& options, std::string_view) {
    options.conversion = options.conversion.value_or(ConversionChoice{});
    options.conversion->quality = true;
    return true;
}

bool ReadDither(ProgramOptions& options, std::string_view value) {
    const std::optional<Dithering> dithering = DitheringNamed(value);
    if (!dithering) return false;
    ReadQuality(options, value);
    options.conversion->dithering = *dithering;
    return true;
}

bool ReadFit(ProgramOptions& options, std::string_view value) {
    options.fit = FitNamed(value);
    return options.fit.has_value();
}

}  // namespace

const std::vector<LongOption> kLongOptions = {
    {"help", false, [](ProgramOptions& options, std::string_view) { return options.help = true; }},
    {"version", false, [](ProgramOptions& options, std::string_view) { return options.version = true; }},
    {"console", false, [](ProgramOptions& options, std::string_view) { return options.console = true; }},
    {"png", false, [](ProgramOptions& options, std::string_view) { return options.png = true; }},
    {"gif", false, [](ProgramOptions& options, std::string_view) { return options.gif = true; }},
    {"threads", true, ReadThreads},
    {"quality", false, ReadQuality},
    {"dither", true, ReadDither},
    {"fit", true, ReadFit},
    {"window-choices", false, [](ProgramOptions& options, std::string_view) { return options.windowChoices = true; }},
    {"tap", false,
     [](ProgramOptions& options, std::string_view) { return (options.outputKind = OutputKind::Tape), true; }},
    {"sna", false,
     [](ProgramOptions& options, std::string_view) { return (options.outputKind = OutputKind::Sna), true; }},
    {"z80", false,
     [](ProgramOptions& options, std::string_view) { return (options.outputKind = OutputKind::Z80), true; }},
};

bool IsEndOfOptions(const std::string& argument) {
    return argument == "--";
}

bool IsLongOption(const std::string& argument) {
    const std::string text = Dequote(argument);
    return text.size() > 2 && text.starts_with("--");
}

bool ReadLongOptions(const std::vector<std::string>& arguments, ProgramOptions& options, std::string& error) {
    for (const std::string& argument : arguments) {
        if (IsEndOfOptions(argument)) break;
        if (!IsLongOption(argument)) continue;
        const std::string text = Dequote(argument);
        const std::size_t equals = text.find('=');
        const std::string_view name =
            std::string_view(text).substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const std::string_view value =
            equals == std::string::npos ? std::string_view() : std::string_view(text).substr(equals + 1);
        const LongOption* known = nullptr;
        for (const LongOption& option : kLongOptions)
            if (option.name == name) known = &option;
        if (!known) {
            error = "unknown option '" + text + "'";
            return false;
        }
        if (known->takesValue != (equals != std::string::npos)) {
            error = "option '" + text +
                    (known->takesValue ? "' needs a value (--" + std::string(name) + "=...)" : "' takes no value");
            return false;
        }
        if (!known->apply(options, value)) {
            error = "option '" + text + "': value not understood";
            return false;
        }
    }
    return true;
}

}  // namespace quib
