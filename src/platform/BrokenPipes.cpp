#include "platform/BrokenPipes.h"

#include <csignal>

namespace quib {

void IgnoreBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace quib
