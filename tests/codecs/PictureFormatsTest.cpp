#include "codecs/PictureFormats.h"

#include <gtest/gtest.h>

#include <string>

namespace quib {
namespace {

// The formats the README, the package, the desktop entry and the manual page
// name (cmake/ProgramFacts.cmake) are those the program has decoders for.
TEST(PictureFormats, AreThoseTheDocumentsName) {
    std::string names;
    for (const PictureFormat& format : PictureFormats()) names += (names.empty() ? "" : " ") + std::string(format.name);
    EXPECT_EQ(names, QUIB_PICTURE_FORMATS);
}

TEST(PictureFormats, KindIsToldByContentOrForAnUnreadableFileByName) {
    const struct {
        std::string path;
        std::string head;
        std::string_view kind;  // empty: none
    } cases[] = {
        {"a.bmp", "BM\x36\x00", "BMP"},        {"a.png", "\x89PNG\r\n", "PNG"}, {"a.gif", "GIF89a", "GIF"},
        {"a.jpg", "\xFF\xD8\xFF\xE0", "JPEG"}, {"a.jpeg", "\x89GIF", "GIF"},    {"a.txt", "\xFF\xD8\x00", ""},
    };
    for (const auto& c : cases) {
        const auto* format = FormatOfContent({reinterpret_cast<const std::uint8_t*>(c.head.data()), c.head.size()});
        EXPECT_EQ(format ? format->name : "", c.kind) << c.path;
    }
    for (const auto& [path, kind] :
         {std::pair{"a.JPEG", "JPEG"}, std::pair{"a.jpg", "JPEG"}, std::pair{"b.Png", "PNG"}, std::pair{"c.bmp", "BMP"},
          std::pair{"d.gif", "GIF"}, std::pair{"e.tif", ""}, std::pair{"noextension", ""}}) {
        const auto* format = FormatOfName(path);
        EXPECT_EQ(format ? format->name : "", kind) << path;
    }
}

// The pictures a mask or a slideshow takes are named as the decoders' files
// are, in any case; a name that only starts like one is not a picture.
TEST(PictureFormats, PicturesAreToldByTheirWholeExtension) {
    for (const auto& [path, picture] :
         {std::pair{"a.bmp", true}, std::pair{"b.GIF", true}, std::pair{"c.Png", true}, std::pair{"d.jpg", true},
          std::pair{"e.JPEG", true}, std::pair{"dir.png/f.jpeg", true}, std::pair{"g.jpe", false},
          std::pair{"h.pngx", false}, std::pair{"i.scr", false}, std::pair{"dir.png/noextension", false},
          std::pair{"j.png.txt", false}})
        EXPECT_EQ(HasPictureExtension(path), picture) << path;
}

}  // namespace
}  // namespace quib
