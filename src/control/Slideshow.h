#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "control/LongOptions.h"

namespace quib {

// The tape a slideshow goes to: the last file argument, when it ends in
// ".tap" and the arguments before it name more than one picture or screen
// (a mask, or the list form). Nothing otherwise.
std::optional<std::string> SlideshowTapeNamed(const std::vector<std::string>& arguments);

// Writes one tape to `tapePath` that shows the pictures (converted as
// `options` say) and .scr screens the other arguments name, in queue order,
// a key press between them. One line per picture; returns 0 when the tape
// holds every one of them, 1 otherwise.
int WriteSlideshow(const std::string& tapePath, const std::vector<std::string>& arguments,
                   const ProgramOptions& options, std::ostream& report);

}  // namespace quib
