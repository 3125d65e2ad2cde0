#include "platform/QtArguments.h"

#include <array>
#include <string_view>

namespace quib {
namespace {

struct QtOption {
    std::string_view name;
    bool takesValue;
};

// QGuiApplication's and QApplication's documented options.
constexpr std::array<QtOption, 16> kQtOptions = {{
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"reverse", false},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"style", true},
    {"stylesheet", true},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
}};

// The option Qt would read in `argument` ("-name" or "--name"), if any.
const QtOption* QtOptionOf(std::string_view argument) {
    if (argument.starts_with("--"))
        argument.remove_prefix(2);
    else if (argument.starts_with("-"))
        argument.remove_prefix(1);
    else
        return nullptr;
    for (const QtOption& option : kQtOptions)
        if (option.name == argument) return &option;
    return nullptr;
}

}  // namespace

SplitArguments SplitQtArguments(int argc, char** argv) {
    SplitArguments split;
    split.qt.emplace_back(argc > 0 ? argv[0] : "quibscr");
    for (int i = 1; i < argc; ++i) {
        // After "--" everything is the program's, a file named "-style" too.
        if (std::string_view(argv[i]) == "--") {
            split.program.insert(split.program.end(), argv + i, argv + argc);
            break;
        }
        const QtOption* option = QtOptionOf(argv[i]);
        if (!option) {
            split.program.emplace_back(argv[i]);
            continue;
        }
        split.qt.emplace_back(argv[i]);
        if (option->takesValue && i + 1 < argc) split.qt.emplace_back(argv[++i]);
    }
    return split;
}

std::optional<std::string> QtOptionValue(const SplitArguments& arguments, std::string_view name) {
    std::optional<std::string> value;
    for (std::size_t i = 1; i + 1 < arguments.qt.size(); ++i)
        if (const QtOption* option = QtOptionOf(arguments.qt[i]); option && option->takesValue) {
            if (option->name == name) value = arguments.qt[i + 1];
            ++i;
        }
    return value;
}

}  // namespace quib
