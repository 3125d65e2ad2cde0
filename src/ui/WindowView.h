#pragma once

namespace quib {

// What the main window shows of the current picture.
enum class WindowView {
    Picture,     // the picture as loaded
    Screen,      // the .scr as a Spectrum shows it, FLASH included
    LostDetail,  // the screen dimmed, with the pixels it cannot show marked
};

}  // namespace quib
