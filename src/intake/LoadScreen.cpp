#include "intake/LoadScreen.h"

#include "platform/MappedFile.h"
#include "platform/PictureError.h"

namespace quib {

SpectrumScreen LoadScreen(const std::string& path) {
    // Mapped, so that only a regular file is ever read: a FIFO or a device
    // with a screen's name would block the reader or never end.
    const MappedFile file(path);
    switch (file.status()) {
        case MappedFile::Status::CannotOpen:
            throw PictureError(PictureError::Kind::Unreadable, "Cannot open file: " + file.problem(), path);
        case MappedFile::Status::NotRegularFile:
            throw PictureError(PictureError::Kind::Unreadable, "Cannot open file: not a regular file", path);
        case MappedFile::Status::Mapped: break;
    }
    if (const auto bytes = ScreenBytesOf(file.bytes())) return ReadScreen(*bytes);
    throw PictureError(PictureError::Kind::Invalid,
                       "not a Spectrum screen: " + std::to_string(file.bytes().size()) + " bytes", path);
}

}  // namespace quib
