#include "FuzzDecoder.h"
#include "platform/JpegDecoder.h"

namespace {

// Asks for the middle 256 x 192 of the picture, as the screen does, and
// throws the rows away.
class ScreenWindow final : public quib::RowSink {
public:
    void begin(const quib::PictureShape&) override {}
    quib::RowWindow beginFrame(const quib::FrameShape& frame) override {
        const int left = frame.width > 256 ? (frame.width - 256) / 2 : 0;
        const int top = frame.height > 192 ? (frame.height - 192) / 2 : 0;
        return {left, top, left + 256, top + 192};
    }
    void row(int, std::span<const quib::Rgb>, std::span<const std::uint8_t>) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return quib::FuzzDecoder(data, size, [](std::span<const std::uint8_t> file, std::string_view name) {
        ScreenWindow sink;
        quib::DecodeJpeg(file, name, sink);
    });
}
