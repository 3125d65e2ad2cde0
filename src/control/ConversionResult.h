#pragma once

#include <string>

namespace quib {

// How one file's conversion ended.
struct ConversionResult {
    enum class Outcome {
        Written,      // output holds the screen
        NotAPicture,  // missing, not a regular file, or not a BMP, GIF, PNG or JPEG by its first bytes
        Skipped,      // the user (or the console's rules) chose not to write it
        Cancelled,    // "Cancel All": the batch stops
        Failed,       // the picture could not be decoded or the output not written
    };
    Outcome outcome = Outcome::Skipped;
    std::string output;      // Written: the output path
    std::string detail;      // Skipped/Failed: why
    std::string headline{};  // Failed: what a person is told first (HeadlineOf), when known
};

}  // namespace quib
