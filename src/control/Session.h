#pragma once

#include <deque>
#include <string>

#include "control/ConversionRequest.h"
#include "control/RunInputs.h"

namespace quib {

// Everything one run of the program keeps between events: the settings a
// batch works with and the queue of pending files. A picture and its
// attributes live only while its conversion runs.
struct Session {
    bool overwriteAll = false;
    bool overwriteOption = false;  // the command line said "O": drops keep overwriteAll
    bool commandLineMode = false;
    Background background = Background::Black;  // of the current picture
    ConversionRequest request;                  // how every picture of the run is converted
    std::string outputDir;                      // ends in '/' when set
    std::string outputName;

    std::deque<std::string> queue;  // pending input paths, head first
    std::string loneFilePath;       // the path a lone picked or dropped file is converted from
    RunInputs inputs;               // the batch's pictures, which no output replaces
};

}  // namespace quib
