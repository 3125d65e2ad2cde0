#pragma once

namespace quib {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Called
// first of all: a file the program opens would otherwise take the lowest
// free descriptor, and the report lines meant for standard error would be
// written into it.
void OpenClosedStandardStreams();

// Makes a write over the file size limit (`ulimit -f`) fail with EFBIG, to
// be reported like a full disk, instead of ending the process by SIGXFSZ.
void IgnoreFileSizeLimitSignal();

}  // namespace quib
