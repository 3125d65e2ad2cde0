// Loads one picture file as the converter does, fitted as asked, and prints
// where it landed on the screen: a whole load in a process of its own, so
// that bench/memory.sh can measure its peak memory and time.
// Usage: load_fitted crop|scale|fill PICTURE

#include <cstdio>
#include <cstring>
#include <exception>

#include "intake/LoadPicture.h"

int main(int argc, char** argv) {
    using quib::Fit;
    if (argc != 3) {
        std::fprintf(stderr, "usage: load_fitted crop|scale|fill PICTURE\n");
        return 2;
    }
    const Fit fit = std::strcmp(argv[1], "scale") == 0  ? Fit::Scale
                    : std::strcmp(argv[1], "fill") == 0 ? Fit::Fill
                                                        : Fit::Crop;
    try {
        const std::optional<quib::LoadedPicture> loaded = quib::LoadPicture(argv[2], fit).loaded;
        if (!loaded) {
            std::fprintf(stderr, "not a picture: %s\n", argv[2]);
            return 1;
        }
        const quib::ScreenArea area =
            loaded->picture.scaledArea.value_or(quib::ScreenArea{0, 0, loaded->picture.width, loaded->picture.height});
        std::printf("%s: %d x %d at %d, %d\n", argv[1], area.width, area.height, area.left, area.top);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
