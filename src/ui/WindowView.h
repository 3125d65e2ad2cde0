#pragma once

#include "platform/NameTable.h"

namespace quib {

// What the main window shows of the current picture.
enum class WindowView {
    Picture,     // the picture as loaded
    Screen,      // the .scr as a Spectrum shows it, FLASH included
    LostDetail,  // the screen dimmed, with the pixels it cannot show marked
    SideBySide,  // the picture and the screen next to each other
};

// The names the saved settings use.
inline constexpr NameTable<WindowView, 4> kWindowViewNames{{{WindowView::Picture, "picture"},
                                                            {WindowView::Screen, "screen"},
                                                            {WindowView::LostDetail, "lost-detail"},
                                                            {WindowView::SideBySide, "side-by-side"}}};

}  // namespace quib
