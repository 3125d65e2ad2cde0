#include "intake/LoadScreen.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/Files.h"
#include "platform/PictureError.h"

namespace quib {

SpectrumScreen LoadScreen(const std::string& path) {
    // One byte more than the largest screen file tells a longer file apart
    // without reading all of it.
    constexpr std::size_t kLongest = 128 + kScrFileSize;
    if (IsExistingDirectory(path)) throw PictureError(PictureError::Kind::Unreadable, "Cannot open file: it is a folder", path);
    const std::optional<std::vector<std::uint8_t>> content = ReadFileStart(path, kLongest + 1);
    if (!content) throw PictureError(PictureError::Kind::Unreadable, std::string("Cannot open file: ") + std::strerror(errno), path);
    if (const auto bytes = ScreenBytesOf(*content)) return ReadScreen(*bytes);
    std::error_code error;
    const std::uintmax_t size = content->size() > kLongest ? std::filesystem::file_size(path, error) : content->size();
    throw PictureError(PictureError::Kind::Invalid, "not a Spectrum screen: " + std::to_string(size) + " bytes", path);
}

}  // namespace quib
