#pragma once

#include <string>

#include "platform/QtArguments.h"

namespace quib {

// What a run finds to show its window on.
enum class DisplayKind {
    Screen,       // a display that answers, or a platform we trust Qt to start
    Invisible,    // Qt's offscreen or minimal platform: nobody sees a window there
    None,         // no display named at all
    Unreachable,  // a display is named but cannot be opened
    Unsuitable,   // a platform that cannot show our window (a bare framebuffer, EGL full screen)
};

struct DisplayProbe {
    DisplayKind kind;
    std::string named;  // what was named, for a message: "DISPLAY=:99"
};

// Looks where Qt would look (its -platform and -display options,
// QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY) and, for X11 and Wayland,
// connects once, so that a stale display is found before Qt would abort on it.
DisplayProbe ProbeDisplay(const SplitArguments& arguments);

}  // namespace quib
