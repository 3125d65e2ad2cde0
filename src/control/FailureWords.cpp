#include "control/FailureWords.h"

#include <new>

#include "platform/OutputError.h"
#include "platform/Paths.h"
#include "platform/PictureError.h"

namespace quib {

std::string HeadlineOf(const std::string& path, const std::exception& error) {
    const std::string name = FileNamePart(path);
    if (const auto* picture = dynamic_cast<const PictureError*>(&error)) {
        switch (picture->kind()) {
            case PictureError::Kind::Unreadable: return name + " cannot be opened";
            case PictureError::Kind::Invalid: return name + " is damaged and cannot be read";
            case PictureError::Kind::Truncated: return name + " is incomplete and cannot be read";
            case PictureError::Kind::TooLarge: return name + " is too large to convert";
            case PictureError::Kind::NoImage: return name + " holds no picture";
        }
    }
    if (const auto* output = dynamic_cast<const OutputError*>(&error)) {
        const std::string written = FileNamePart(output->file());
        switch (output->kind()) {
            case OutputError::Kind::NoRoom: return written + " cannot be written: there is no room for it";
            case OutputError::Kind::NotAllowed: return written + " cannot be written there: choose another place";
            case OutputError::Kind::Failed: return written + " cannot be written";
        }
    }
    if (dynamic_cast<const std::bad_alloc*>(&error)) return "not enough memory to convert " + name;
    return name + " cannot be converted";
}

}  // namespace quib
