#pragma once

#include <span>
#include <string>

#include "platform/MappedFile.h"
#include "platform/PictureError.h"

namespace quib {

// What `read` makes of the bytes of `file`, named `path`. Another program
// may truncate or rewrite the file while it is read: `read` is then given a
// mix of old bytes, new ones and zeros, and whatever came of it, and
// whatever fault it found in it, the file changed: that is thrown as
// PictureError "File changed while it was read".
template <typename Read>
auto ReadUnchanged(const MappedFile& file, const std::string& path, Read read) {
    const auto requireUnchanged = [&] {
        if (file.changed()) throw PictureError(PictureError::Kind::Unreadable, "File changed while it was read", path);
    };
    try {
        auto result = read(file.bytes());
        requireUnchanged();
        return result;
    } catch (const PictureError&) {
        requireUnchanged();
        throw;
    }
}

}  // namespace quib
