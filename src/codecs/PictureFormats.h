#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "codecs/RowSink.h"

namespace quib {

using PictureDecoder = void (*)(std::span<const std::uint8_t> file, std::string_view name, RowSink& sink);

// A kind of picture the program reads, and the decoder that reads it as the
// program loads pictures.
struct PictureFormat {
    std::string_view name;       // as the program's texts spell it: "BMP", "GIF", "PNG", "JPEG"
    std::string_view signature;  // its first bytes
    // How its files are named, upper case; a format with one extension
    // leaves the second place empty.
    std::array<std::string_view, 2> extensions;
    PictureDecoder decode;
};

// Every kind, in the order the program's texts list them.
std::span<const PictureFormat> PictureFormats();

// The kind a file is, told by its first bytes (after a leading byte 137,
// PNG's, when there is one); null when none of them.
const PictureFormat* FormatOfContent(std::span<const std::uint8_t> head);

// The kind a file that cannot be opened would be, told by the two characters
// after the dot of its extension as they begin the kind's first extension
// (.jpg, .jpeg and .jpe all give "JP"): its decoder
// is the one to say why it cannot be read. Null when none of them.
const PictureFormat* FormatOfName(const std::string& path);

// The kinds' names as a list: "BMP, GIF, PNG and JPEG" when the last
// separator is " and ".
std::string FormatNames(std::string_view lastSeparator);

// The kinds' file names as a file picker's filter lists them:
// "*.bmp *.gif *.png *.jpg *.jpeg".
std::string PictureNamePatterns();

// True for a path named as one of the kinds' files are, in any case.
bool HasPictureExtension(std::string_view path);

}  // namespace quib
