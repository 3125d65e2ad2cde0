#pragma once

#include <deque>
#include <string>

#include "control/ScreenOutput.h"
#include "intake/PictureFit.h"
#include "zx/ScreenConversion.h"

namespace quib {

// The background choice standing for the remaining pictures of a batch.
enum class BatchBackground { Ask = 0, AllBlack = 1, AllWhite = 2, AllAuto = 3 };

// Everything one run of the program keeps between events: the settings a
// batch works with and the queue of pending files. A picture and its
// attributes live only while its conversion runs.
struct Session {
    bool overwriteAll = false;
    bool overwriteOption = false;  // the command line said "O": drops keep overwriteAll
    bool commandLineMode = false;
    bool blackBackground = true;
    BatchBackground batchBackground = BatchBackground::Ask;
    std::string outputDir;  // ends in '/' when set
    std::string outputName;
    ConversionChoice conversion;                 // how every picture of the run is converted
    Fit fit = Fit::Crop;                         // and fitted onto the screen
    OutputKind outputKind = OutputKind::Screen;  // and written

    std::deque<std::string> queue;  // pending input paths, head first
    std::string loneFilePath;       // the path a lone picked or dropped file is converted from
};

}  // namespace quib
