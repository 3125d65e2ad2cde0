#pragma once

#include <deque>
#include <string>

#include "zx/ScreenGeometry.h"
#include "zx/ScreenPicture.h"

namespace quib {

// The background choice standing for the remaining pictures of a batch.
enum class BatchBackground { Ask = 0, AllBlack = 1, AllWhite = 2, AllAuto = 3 };

// Everything one run of the program keeps between events: the settings a
// batch works with, the current picture and the queue of pending files.
struct Session {
    bool overwriteAll = false;
    bool overwriteOption = false;  // the command line said "O": drops keep overwriteAll
    bool commandLineMode = false;
    bool blackBackground = true;
    BatchBackground batchBackground = BatchBackground::Ask;
    std::string outputDir;   // ends in '/' when set
    std::string outputName;

    ScreenPicture picture;   // the last picture loaded
    AttrMap attributes{};    // of the last picture converted

    std::deque<std::string> queue;  // pending input paths, head first
    std::string loneFilePath;          // the path a lone picked or dropped file is converted from
};

}  // namespace quib
