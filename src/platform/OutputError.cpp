/*
 * Builds the error's message from strerror and the file name, and sorts the errno value into a
 * Kind a person can act on.
 */
#include "platform/OutputError.h"

#include <cerrno>
#include <cstring>

namespace quib {
namespace {

// Any errno not listed, EIO for one, falls to Failed.
OutputError::Kind KindOf(int systemError) {
    switch (systemError) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return OutputError::Kind::NoRoom;
        case EACCES:
        case EPERM:
        case EROFS: return OutputError::Kind::NotAllowed;
        default: return OutputError::Kind::Failed;
    }
}

}  // namespace

OutputError::OutputError(int systemError, std::string_view file)
    : std::runtime_error("Cannot write file: " + std::string(std::strerror(systemError)) + " (" + std::string(file) +
                         ")"),
      kind_(KindOf(systemError)), file_(file) {
}

}  // namespace quib
