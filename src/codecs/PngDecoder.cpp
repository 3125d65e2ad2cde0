#include "codecs/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "codecs/ByteReader.h"
#include "codecs/PackedRows.h"
#include "codecs/PictureLimits.h"
#include "platform/MappedFile.h"
#include "platform/PictureError.h"

namespace quib {
namespace {

// libpng writes every row as four bytes a pixel, red first; read back as a
// packed pixel that is red in the low byte only on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

// libpng's ceiling for the data of one chunk held in memory. The largest chunk
// still read (see ReadHeader) is a colour profile: libpng checks the size a
// profile declares against this before holding it, and ignores a larger one.
constexpr png_alloc_size_t kMaxChunkBytes = kMaxColorProfileBytes;

// Everything libpng's callbacks and the guarded steps touch. A plain
// structure owned by DecodePng: nothing in it has a destructor, so a longjmp
// out of libpng leaves nothing half destroyed.
struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
    ReleaseBehind* release = nullptr;
    char message[200] = {};
    bool ranOut = false;  // the file ended before libpng was done

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    bool keyedColor = false;                 // grey or RGB with a tRNS colour: its pixels stay undrawn
    bool alphaByte = false;                  // rows arrive with alpha (or key) in the fourth byte
    const png_byte* colorProfile = nullptr;  // iCCP, inflated; held by libpng's info
    png_uint_32 colorProfileSize = 0;

    RowWindow window;                                 // the rows and columns the sink wants
    png_bytep wholeRow = nullptr;                     // one row of the whole width
    ScatteredOrGathered* interlacedPixels = nullptr;  // interlaced: where each pass's pixels go
    RowHandOff* handOff = nullptr;                    // sequential: where each window row goes at once
};

void OnPngError(png_structp png, png_const_charp message) {
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    std::snprintf(job->message, sizeof job->message, "%s", message != nullptr ? message : "decoding failed");
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {
}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (length > job->size - job->offset) {
        job->ranOut = true;
        png_error(png, "unexpected end of file");
    }
    std::copy_n(job->data + job->offset, length, out);
    job->offset += length;
    job->release->advance(job->offset);
}

void ReadHeader(PngJob& job) {
    png_set_read_fn(job.png, &job, ReadFromMemory);
    png_set_user_limits(job.png, kMaxFrameWidth, kMaxFramePixels);
    png_set_chunk_malloc_max(job.png, kMaxChunkBytes);
    // Only tRNS and the colour profile matter besides the critical chunks.
    // Every other ancillary chunk is skipped unread (its CRC still checked):
    // libpng would allocate a text chunk at its declared size, the limit
    // above only draws a warning, and a file may declare 2 GiB. A profile is
    // inflated in small steps and allocated only after the size it declares
    // has been checked against the limit; libpng drops a damaged profile, one
    // too large, or one that does not fit the colour type, with a warning.
    png_set_keep_unknown_chunks(job.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    static constexpr png_byte kProfileChunk[] = "iCCP";
    png_set_keep_unknown_chunks(job.png, PNG_HANDLE_CHUNK_AS_DEFAULT, kProfileChunk, 1);
    png_read_info(job.png, job.info);
    job.width = png_get_image_width(job.png, job.info);
    job.height = png_get_image_height(job.png, job.info);
    job.bitDepth = png_get_bit_depth(job.png, job.info);
    job.colorType = png_get_color_type(job.png, job.info);
    const bool hasTrns = png_get_valid(job.png, job.info, PNG_INFO_tRNS) != 0;
    job.keyedColor = hasTrns && (job.colorType == PNG_COLOR_TYPE_GRAY || job.colorType == PNG_COLOR_TYPE_RGB);
    job.alphaByte = hasTrns || (job.colorType & PNG_COLOR_MASK_ALPHA) != 0;
    png_charp profileName = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileSize = 0;
    if (png_get_iCCP(job.png, job.info, &profileName, &compression, &profile, &profileSize) != 0) {
        job.colorProfile = profile;
        job.colorProfileSize = profileSize;
    }
}

// Sets libpng up to deliver every pixel as R, G, B and a fourth byte, 8 bits
// each, in its stored colour: no gamma, no background, no sBIT shift. 16-bit
// samples keep their high byte, low-depth grey is widened by bit replication.
// The fourth byte is the tRNS key's verdict for keyed grey and RGB images and
// is thrown away for every other kind. A palette's tRNS turns into alpha in
// palette_to_rgb; dropping that byte is what keeps palette images opaque.
// An index past the palette's end comes out black: libpng keeps a zeroed
// 256-entry palette.
void SetTransforms(PngJob& job) {
    if (job.bitDepth == 16) png_set_strip_16(job.png);
    if (job.colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(job.png);
    if ((job.colorType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_expand_gray_1_2_4_to_8(job.png);
        png_set_gray_to_rgb(job.png);
    }
    if (job.keyedColor) png_set_tRNS_to_alpha(job.png);
    if (!job.alphaByte) png_set_filler(job.png, 0, PNG_FILLER_AFTER);
    png_read_update_info(job.png, job.info);
    if (png_get_rowbytes(job.png, job.info) != static_cast<png_size_t>(job.width) * 4)
        png_error(job.png, "unexpected row layout");
}

// A PNG whose image data ends before the last row is an error, like any
// other damage: libpng stops with "Not enough image data" (or the read
// callback with "unexpected end of file"). Every row is decoded, those
// outside the window without being copied anywhere. Chunks after the image
// data are not read.
void ReadPixels(PngJob& job) {
    SetTransforms(job);
    const RowWindow& window = job.window;
    png_bytep windowPart = job.wholeRow + static_cast<std::size_t>(window.left) * 4;
    for (png_uint_32 row = 0; row < job.height; ++row) {
        const int y = static_cast<int>(row);
        if (y < window.top || y >= window.bottom) {
            png_read_row(job.png, nullptr, nullptr);
        } else {
            png_read_row(job.png, job.wholeRow, nullptr);
            job.handOff->hand(y, reinterpret_cast<const PackedPixel*>(windowPart));
        }
    }
}

// An interlaced image is read as its seven passes, each a small image of
// its own whose pixels lie spread over the picture (libpng leaves the
// passes apart when its interlace handling is not asked for, and skips the
// passes an image too small has no pixels in): the window's pixels of each
// pass row go on as they are decoded.
void ReadPasses(PngJob& job) {
    SetTransforms(job);
    const RowWindow& window = job.window;
    const auto* packed = reinterpret_cast<const PackedPixel*>(job.wholeRow);
    for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
        const png_uint_32 columns = PNG_PASS_COLS(job.width, pass);
        const png_uint_32 rows = PNG_PASS_ROWS(job.height, pass);
        if (columns == 0 || rows == 0) continue;
        // The pass's columns inside the window: first to end - 1.
        const int start = PNG_PASS_START_COL(pass), step = 1 << PNG_PASS_COL_SHIFT(pass);
        const auto passColumn = [&](int x) {
            return std::clamp<std::int64_t>(x <= start ? 0 : (x - start + step - 1) / step, 0, columns);
        };
        const std::int64_t first = passColumn(window.left), end = passColumn(window.right);
        for (png_uint_32 passRow = 0; passRow < rows; ++passRow) {
            const int y = static_cast<int>(PNG_ROW_FROM_PASS_ROW(passRow, pass));
            if (y < window.top || y >= window.bottom || first >= end) {
                png_read_row(job.png, nullptr, nullptr);
                continue;
            }
            png_read_row(job.png, job.wholeRow, nullptr);
            job.interlacedPixels->target().pixels(y, static_cast<int>(start + first * step), step,
                                                  {packed + first, static_cast<std::size_t>(end - first)},
                                                  job.keyedColor);
        }
    }
}

// The one place that catches libpng's longjmp. The steps it runs, and the
// callbacks libpng calls from them, keep no objects with destructors alive.
bool RunGuarded(PngJob& job, void (*step)(PngJob&)) {
    if (setjmp(png_jmpbuf(job.png)) != 0) return false;
    step(job);
    return true;
}

class PngReadStruct {
public:
    explicit PngReadStruct(PngJob& job) : job_(job) {
        job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, OnPngError, OnPngWarning);
        if (job.png != nullptr) job.info = png_create_info_struct(job.png);
    }
    ~PngReadStruct() { png_destroy_read_struct(&job_.png, job_.info != nullptr ? &job_.info : nullptr, nullptr); }
    PngReadStruct(const PngReadStruct&) = delete;
    PngReadStruct& operator=(const PngReadStruct&) = delete;

    bool ready() const { return job_.png != nullptr && job_.info != nullptr; }

private:
    PngJob& job_;
};

// libpng refuses a side beyond its user limit with a bare "Invalid IHDR
// data". The header chunk sits right after the signature in every PNG libpng
// accepts, so its declared size is looked at first to say what is wrong.
void RefuseOversizedHeader(std::span<const std::uint8_t> file, std::string_view name) {
    if (file.size() < 24 || std::memcmp(file.data() + 12, "IHDR", 4) != 0) return;
    const ByteReader header(file, ByteOrder::BigEndian);
    const std::uint32_t width = header.u32(16);
    const std::uint32_t height = header.u32(20);
    if (width != 0 && height != 0) RequireAllowedSize(width, height, name);
}

[[noreturn]] void ThrowPngError(const PngJob& job, std::string_view name) {
    throw PictureError(job.ranOut ? PictureError::Kind::Truncated : PictureError::Kind::Invalid,
                       std::string("PNG: ") + job.message, name);
}

}  // namespace

void DecodePng(std::span<const std::uint8_t> file, std::string_view name, RowSink& sink) {
    RefuseOversizedHeader(file, name);

    ReleaseBehind release(file);
    PngJob job;
    job.data = file.data();
    job.size = file.size();
    job.release = &release;
    PngReadStruct readStruct(job);
    if (!readStruct.ready()) throw std::bad_alloc();

    if (!RunGuarded(job, ReadHeader)) ThrowPngError(job, name);
    RequireAllowedSize(job.width, job.height, name);

    const int width = static_cast<int>(job.width);
    const int height = static_cast<int>(job.height);
    sink.begin({width, height, 1, {job.colorProfile, job.colorProfileSize}});
    const FrameShape frame{0, 0, 0, width, height};
    job.window = ClipToFrame(sink.beginFrame(frame), frame);

    // The transforms give four bytes a pixel; the row may take more before
    // they are applied (16-bit RGBA), which libpng keeps in its own buffers.
    std::vector<png_byte> wholeRow(static_cast<std::size_t>(width) * 4);
    job.wholeRow = wholeRow.data();
    // The fourth byte is the tRNS key's verdict only for keyed images.
    if (png_get_interlace_type(job.png, job.info) == PNG_INTERLACE_NONE) {
        RowHandOff handOff(sink, job.window.width(), job.keyedColor);
        job.handOff = &handOff;
        if (!RunGuarded(job, ReadPixels)) ThrowPngError(job, name);
        return;
    }
    ScatteredOrGathered pixels(sink, job.window, job.keyedColor);
    job.interlacedPixels = &pixels;
    if (!RunGuarded(job, ReadPasses)) ThrowPngError(job, name);
    pixels.finish();
}

}  // namespace quib
