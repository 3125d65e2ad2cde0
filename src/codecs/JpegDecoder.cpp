#include "codecs/JpegDecoder.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "codecs/ExifOrientation.h"
#include "codecs/PictureLimits.h"
#include "platform/MappedFile.h"
#include "platform/PictureError.h"

namespace quib {
namespace {

// libjpeg writes R, G, B and a filler byte a pixel; read back as an Rgb that
// is red in the low byte only on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

// What libjpeg may allocate for one picture. A progressive file keeps every
// coefficient of the picture in memory (about 3 bytes a pixel for the usual
// 4:2:0 sampling), so this is what bounds a progressive picture's size; it
// holds a 50-megapixel photograph. Beyond it libjpeg refuses the file.
constexpr long kMaxDecoderMemory = 160L * 1024 * 1024;
// A progressive file may hold any number of scans, each a pass over the whole
// picture; real encoders write about ten.
constexpr int kMaxScans = 500;
// A turned picture is decoded in bands of the stored picture, each held
// whole. Each band is one more pass over the file's data, so a very large
// window gets larger bands rather than more than kMaxBands passes.
constexpr std::int64_t kBandPixels = std::int64_t{1} << 22;
constexpr std::int64_t kMaxBands = 16;

// Takes the decoded rows of one pass: 4 bytes a pixel, columns rect.left to
// rect.right - 1 of stored row `fileRow`.
class FileRowReceiver {
public:
    virtual void take(int fileRow, const std::uint8_t* pixels) = 0;

protected:
    ~FileRowReceiver() = default;
};

// The pieces of an ICC profile as its APP2 segments bring them, in file
// order, each numbered 1 to `count` by its segment. No more than
// kMaxColorProfileBytes of them are kept: a profile beyond that is none.
struct ProfilePieces {
    struct Piece {
        int number = 0;
        int count = 0;
        std::size_t offset = 0;  // in bytes
        std::size_t size = 0;
    };
    Piece pieces[256] = {};  // a piece's number is one byte
    int pieceCount = 0;
    JOCTET* bytes = nullptr;  // malloc'd
    std::size_t size = 0;
    bool unusable = false;  // too large, or more pieces than numbers
};

// Hands libjpeg the file a megabyte at a time, from the start for each
// pass, and gives the pages it has gone past back to the system
// (ReleaseBehind): a file of any size, or of any number of segments skipped
// unread, keeps only a few megabytes of itself resident.
struct FileSource {
    jpeg_source_mgr manager{};  // first: libjpeg's pointer to it points to the whole
    std::span<const std::uint8_t> file;
    std::size_t handed = 0;  // the end of what libjpeg was given
    ReleaseBehind release{{}};
};

// Everything libjpeg's callbacks and the guarded steps touch. A plain
// structure owned by DecodeJpeg: nothing in it has a destructor, so a longjmp
// out of libjpeg leaves nothing half destroyed.
struct JpegJob {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    PictureError::Kind failure = PictureError::Kind::Invalid;
    bool created = false;

    FileSource source;

    // From the header.
    int width = 0;
    int height = 0;
    int orientationTag = 1;
    int reduction = 1;               // the sides divided by this while decoding (1, 2, 4 or 8)
    bool cmyk = false;               // CMYK or YCCK: decoded to CMYK, turned into RGB here
    bool invertedCmyk = false;       // Adobe's writers store CMYK inverted (0 = full ink)
    JOCTET* colorProfile = nullptr;  // the ICC profile from the APP2 segments, malloc'd
    unsigned int colorProfileSize = 0;
    std::size_t heldCoefficientBytes = 0;  // a file of several scans holds every coefficient

    // The segments kept while the header is read the first time.
    bool headerRead = false;  // the passes skip every segment
    bool exifSeen = false;
    ProfilePieces profile;

    // One pass.
    RowWindow rect;                    // of the stored picture
    std::uint8_t* scanline = nullptr;  // room for a whole stored row, 4 bytes a pixel
    FileRowReceiver* receiver = nullptr;
    bool readToEnd = false;  // check the data past the rect too, up to the end of the image
};

JpegJob& JobOf(j_common_ptr info) {
    return *reinterpret_cast<JpegJob*>(info->client_data);
}

// What a libjpeg message says about the file.
PictureError::Kind KindOf(int messageCode) {
    switch (messageCode) {
        case JWRN_JPEG_EOF: return PictureError::Kind::Truncated;
        // Its own memory ceiling: a progressive picture too large to hold.
        case JERR_OUT_OF_MEMORY:
        case JERR_NO_BACKING_STORE: return PictureError::Kind::TooLarge;
        default: return PictureError::Kind::Invalid;
    }
}

[[noreturn]] void Fail(j_common_ptr info) {
    JpegJob& job = JobOf(info);
    job.failure = KindOf(info->err->msg_code);
    if (job.failure == PictureError::Kind::TooLarge)
        std::snprintf(job.message, sizeof job.message, "picture too large to decode in the memory allowed");
    else
        (*info->err->format_message)(info, job.message);
    std::longjmp(job.jump, 1);
}

void OnJpegError(j_common_ptr info) {
    Fail(info);
}

// libjpeg carries on past damaged or missing data with grey blocks and a
// warning. Those warnings end the decode here: a broken picture is an error,
// as with the other formats. Other warnings (an unknown JFIF revision, odd
// bytes between markers) leave the picture intact and are ignored.
void OnJpegMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    switch (info->err->msg_code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_MUST_RESYNC:
        case JWRN_BOGUS_PROGRESSION: Fail(info);
        default: return;
    }
}

void OnProgress(j_common_ptr info) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number <= kMaxScans) return;
    JpegJob& job = JobOf(info);
    std::snprintf(job.message, sizeof job.message, "more than %d scans", kMaxScans);
    std::longjmp(job.jump, 1);
}

void CreateDecompressor(JpegJob& job) {
    job.info.err = jpeg_std_error(&job.errors);
    job.errors.error_exit = OnJpegError;
    job.errors.emit_message = OnJpegMessage;
    job.info.client_data = &job;
    jpeg_create_decompress(&job.info);
    job.created = true;
    job.info.client_data = &job;  // jpeg_create_decompress clears the structure
    job.info.mem->max_memory_to_use = kMaxDecoderMemory;
    job.progress.progress_monitor = OnProgress;
    job.info.progress = &job.progress;
}

FileSource& SourceOf(j_decompress_ptr info) {
    return *reinterpret_cast<FileSource*>(info->src);
}

void StartPart(j_decompress_ptr) {
}

// Like libjpeg's memory source, an end of the data gives a warning (an
// error here) and an end-of-image marker.
boolean NextPart(j_decompress_ptr info) {
    constexpr std::size_t kPart = std::size_t{1} << 20;
    static const JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};
    FileSource& source = SourceOf(info);
    if (source.handed >= source.file.size()) {
        WARNMS(info, JWRN_JPEG_EOF);
        source.manager.next_input_byte = kEndOfImage;
        source.manager.bytes_in_buffer = sizeof kEndOfImage;
        return TRUE;
    }
    source.release.advance(source.handed);
    const std::size_t part = std::min(kPart, source.file.size() - source.handed);
    source.manager.next_input_byte = source.file.data() + source.handed;
    source.manager.bytes_in_buffer = part;
    source.handed += part;
    return TRUE;
}

// Skipped bytes are never looked at.
void SkipBytes(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    FileSource& source = SourceOf(info);
    const auto skipped = static_cast<std::size_t>(count);
    if (skipped <= source.manager.bytes_in_buffer) {
        source.manager.next_input_byte += skipped;
        source.manager.bytes_in_buffer -= skipped;
        return;
    }
    source.handed += std::min(skipped - source.manager.bytes_in_buffer, source.file.size() - source.handed);
    source.manager.bytes_in_buffer = 0;
}

void EndPart(j_decompress_ptr) {
}

// Points libjpeg at the start of the file, for the header or another pass.
void ReadFromStart(JpegJob& job) {
    FileSource& source = job.source;
    source.manager.init_source = StartPart;
    source.manager.fill_input_buffer = NextPart;
    source.manager.skip_input_data = SkipBytes;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = EndPart;
    source.manager.next_input_byte = nullptr;
    source.manager.bytes_in_buffer = 0;
    source.handed = 0;
    source.release = ReleaseBehind(source.file);
    job.info.src = &source.manager;
}

constexpr std::size_t kExifSegmentMax = 0xFFFF;   // a segment's length field is 16 bits
constexpr char kExifHeader[] = "Exif\0";          // with the string's own terminator: "Exif\0\0"
constexpr char kProfileHeader[] = "ICC_PROFILE";  // with its terminator, then the piece's number and the count
constexpr std::size_t kProfileHeaderSize = sizeof kProfileHeader + 2;

// The next `count` bytes of the segment being read. Data that ends first
// draws libjpeg's warning of an early end, which is an error here.
void ReadSegmentBytes(j_decompress_ptr info, JOCTET* out, std::size_t count) {
    jpeg_source_mgr& source = *info->src;
    std::size_t done = 0;
    while (done < count) {
        if (source.bytes_in_buffer == 0 && !(*source.fill_input_buffer)(info)) ERREXIT(info, JERR_CANT_SUSPEND);
        const std::size_t part = std::min(count - done, source.bytes_in_buffer);
        std::memcpy(out + done, source.next_input_byte, part);
        source.next_input_byte += part;
        source.bytes_in_buffer -= part;
        done += part;
    }
}

void TakeProfilePiece(j_decompress_ptr info, ProfilePieces& profile, const JOCTET* header, std::size_t size) {
    if (profile.unusable || profile.pieceCount == 256 || size > kMaxColorProfileBytes - profile.size) {
        profile.unusable = true;
        return (*info->src->skip_input_data)(info, static_cast<long>(size));
    }
    if (size > 0) {
        auto* grown = static_cast<JOCTET*>(std::realloc(profile.bytes, profile.size + size));
        if (grown == nullptr) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
        profile.bytes = grown;
        ReadSegmentBytes(info, profile.bytes + profile.size, size);
    }
    profile.pieces[profile.pieceCount++] = {header[sizeof kProfileHeader], header[sizeof kProfileHeader + 1],
                                            profile.size, size};
    profile.size += size;
}

// libjpeg would keep every APP1 and APP2 segment it is asked to save, a
// file's worth of them. Only two kinds are of use, and only they are read:
// the first Exif segment (for its orientation; at most 64 KiB) and the
// pieces of an ICC profile (at most kMaxColorProfileBytes). Every other
// segment is skipped unread.
boolean ReadAppSegment(j_decompress_ptr info) {
    JpegJob& job = JobOf(reinterpret_cast<j_common_ptr>(info));
    JOCTET lengthBytes[2];
    ReadSegmentBytes(info, lengthBytes, 2);
    const std::size_t length = static_cast<std::size_t>(lengthBytes[0] << 8 | lengthBytes[1]);
    if (length < 2) ERREXIT(info, JERR_BAD_LENGTH);
    std::size_t rest = length - 2;
    if (job.headerRead) {
        if (rest > 0) (*info->src->skip_input_data)(info, static_cast<long>(rest));
        return TRUE;
    }
    JOCTET header[kProfileHeaderSize] = {};
    const std::size_t headerSize = std::min(rest, sizeof header);
    ReadSegmentBytes(info, header, headerSize);
    rest -= headerSize;
    const bool exif = info->unread_marker == JPEG_APP0 + 1 && headerSize >= sizeof kExifHeader &&
                      std::memcmp(header, kExifHeader, sizeof kExifHeader) == 0 && !job.exifSeen;
    const bool profilePiece = info->unread_marker == JPEG_APP0 + 2 && headerSize == kProfileHeaderSize &&
                              std::memcmp(header, kProfileHeader, sizeof kProfileHeader) == 0;
    if (exif) {
        job.exifSeen = true;
        auto* segment = static_cast<JOCTET*>(
            (*info->mem->alloc_large)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, kExifSegmentMax));
        std::memcpy(segment, header, headerSize);
        ReadSegmentBytes(info, segment + headerSize, rest);
        job.orientationTag = ExifOrientationTag({segment, headerSize + rest});
    } else if (profilePiece) {
        TakeProfilePiece(info, job.profile, header, rest);
    } else if (rest > 0) {
        (*info->src->skip_input_data)(info, static_cast<long>(rest));
    }
    return TRUE;
}

// Joins the pieces of the profile in their numbered order, when they make
// one whole profile: every number from 1 to the count once, all saying the
// same count. Anything else leaves the picture without a profile.
void JoinProfile(JpegJob& job) {
    const ProfilePieces& profile = job.profile;
    if (profile.unusable || profile.pieceCount == 0 || profile.size == 0) return;
    const int count = profile.pieces[0].count;
    if (count != profile.pieceCount) return;
    const ProfilePieces::Piece* byNumber[256] = {};
    for (int i = 0; i < profile.pieceCount; ++i) {
        const ProfilePieces::Piece& piece = profile.pieces[i];
        if (piece.count != count || piece.number < 1 || piece.number > count || byNumber[piece.number]) return;
        byNumber[piece.number] = &piece;
    }
    job.colorProfile = static_cast<JOCTET*>(std::malloc(profile.size));
    if (job.colorProfile == nullptr) ERREXIT1(&job.info, JERR_OUT_OF_MEMORY, 0);
    std::size_t at = 0;
    for (int number = 1; number <= count; ++number) {
        std::memcpy(job.colorProfile + at, profile.bytes + byNumber[number]->offset, byNumber[number]->size);
        at += byNumber[number]->size;
    }
    job.colorProfileSize = static_cast<unsigned int>(profile.size);
}

// A file of several scans (progressive) keeps every coefficient of the
// picture while it is decoded: 128 bytes a block, each component's blocks
// rounded up to whole units of its sampling.
void MeasureHeldCoefficients(JpegJob& job) {
    job.heldCoefficientBytes = 0;
    if (!jpeg_has_multiple_scans(&job.info)) return;
    const auto roundUp = [](std::size_t value, int unit) {
        return (value + static_cast<std::size_t>(unit) - 1) / static_cast<std::size_t>(unit) *
               static_cast<std::size_t>(unit);
    };
    for (int c = 0; c < job.info.num_components; ++c) {
        const jpeg_component_info& component = job.info.comp_info[c];
        job.heldCoefficientBytes += roundUp(component.width_in_blocks, component.h_samp_factor) *
                                    roundUp(component.height_in_blocks, component.v_samp_factor) * sizeof(JBLOCK);
    }
}

void ReadHeader(JpegJob& job) {
    ReadFromStart(job);
    jpeg_set_marker_processor(&job.info, JPEG_APP0 + 1, ReadAppSegment);
    jpeg_set_marker_processor(&job.info, JPEG_APP0 + 2, ReadAppSegment);
    jpeg_read_header(&job.info, TRUE);
    job.width = static_cast<int>(job.info.image_width);
    job.height = static_cast<int>(job.info.image_height);
    job.cmyk = job.info.jpeg_color_space == JCS_CMYK || job.info.jpeg_color_space == JCS_YCCK;
    job.invertedCmyk = job.cmyk && job.info.saw_Adobe_marker;
    JoinProfile(job);
    MeasureHeldCoefficients(job);
    job.headerRead = true;
    jpeg_abort_decompress(&job.info);
}

// Decodes rows rect.top to rect.bottom - 1 of the stored picture, only the
// columns around the rect where libjpeg can skip the others (it decodes
// whole blocks of 8 or 16 columns), and skips the rows above the rect.
// Smoothly upsampled colour reads its neighbours, and at the edge of a
// cropped or skipped part libjpeg repeats the edge instead: a margin of
// decoded pixels around the rect keeps its pixels those of the whole picture.
void DecodeRect(JpegJob& job) {
    constexpr int kMargin = 16;
    ReadFromStart(job);
    jpeg_read_header(&job.info, TRUE);
    job.info.out_color_space = job.cmyk ? JCS_CMYK : JCS_EXT_RGBX;
    job.info.scale_num = 1;
    job.info.scale_denom = static_cast<unsigned int>(job.reduction);
    jpeg_start_decompress(&job.info);
    if (job.info.output_components != 4) ERREXIT(&job.info, JERR_CONVERSION_NOTIMPL);
    if (job.info.output_width != static_cast<JDIMENSION>(job.width) ||
        job.info.output_height != static_cast<JDIMENSION>(job.height))
        ERREXIT(&job.info, JERR_NOTIMPL);
    const int left = std::max(0, job.rect.left - kMargin);
    const int right = std::min(job.width, job.rect.right + kMargin);
    JDIMENSION firstColumn = static_cast<JDIMENSION>(left);
    JDIMENSION columns = static_cast<JDIMENSION>(right - left);
    if (columns < job.info.output_width) jpeg_crop_scanline(&job.info, &firstColumn, &columns);
    const std::size_t lead = (static_cast<JDIMENSION>(job.rect.left) - firstColumn) * 4;
    const int top = std::max(0, job.rect.top - kMargin);
    if (top > 0) jpeg_skip_scanlines(&job.info, static_cast<JDIMENSION>(top));
    for (int y = top; y < job.rect.bottom; ++y) {
        JSAMPROW row = job.scanline;
        jpeg_read_scanlines(&job.info, &row, 1);
        if (y >= job.rect.top) job.receiver->take(y, job.scanline + lead);
    }
    if (job.readToEnd) {
        // Skipped rows are still entropy-decoded, only not transformed: the
        // rest of the data is checked at a fraction of decoding it. (A skip
        // to the very end would skip without decoding: the last row is read.)
        const JDIMENSION rest = job.info.output_height - job.info.output_scanline;
        if (rest > 1) jpeg_skip_scanlines(&job.info, rest - 1);
        if (rest > 0) {
            JSAMPROW row = job.scanline;
            jpeg_read_scanlines(&job.info, &row, 1);
        }
        jpeg_finish_decompress(&job.info);
    } else {
        jpeg_abort_decompress(&job.info);
    }
}

// The one place that catches libjpeg's longjmp. The steps it runs, and the
// callbacks libjpeg calls from them, keep no objects with destructors alive
// across a libjpeg call.
bool RunGuarded(JpegJob& job, void (*step)(JpegJob&)) {
    if (setjmp(job.jump) != 0) return false;
    step(job);
    return true;
}

class Decompressor {
public:
    explicit Decompressor(JpegJob& job) : job_(job) {}
    ~Decompressor() {
        if (job_.created) jpeg_destroy_decompress(&job_.info);
        std::free(job_.colorProfile);
        std::free(job_.profile.bytes);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

private:
    JpegJob& job_;
};

[[noreturn]] void ThrowJpegError(const JpegJob& job, std::string_view name) {
    throw PictureError(job.failure, std::string("JPEG: ") + job.message, name);
}

std::uint8_t Scale255(unsigned a, unsigned b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

// Decoded pixels (4 bytes each) to colours.
void ToColors(const JpegJob& job, const std::uint8_t* bytes, int count, Rgb* out) {
    if (!job.cmyk) {
        std::memcpy(out, bytes, static_cast<std::size_t>(count) * 4);
        for (int i = 0; i < count; ++i) out[i] &= 0xFFFFFF;
        return;
    }
    for (int i = 0; i < count; ++i, bytes += 4) {
        // Ink removes light: each channel keeps what its ink and black let through.
        unsigned c = bytes[0], m = bytes[1], y = bytes[2], k = bytes[3];
        if (!job.invertedCmyk) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        out[i] = static_cast<Rgb>(Scale255(c, k)) | static_cast<Rgb>(Scale255(m, k)) << 8 |
                 static_cast<Rgb>(Scale255(y, k)) << 16;
    }
}

// An upright or only left-right mirrored picture: each stored row is a
// displayed row, handed on as it is decoded.
class RowByRow final : public FileRowReceiver {
public:
    RowByRow(const JpegJob& job, bool mirror, int windowWidth, RowSink& sink)
        : job_(job), mirror_(mirror), colors_(static_cast<std::size_t>(windowWidth)), sink_(sink) {}

    void take(int fileRow, const std::uint8_t* pixels) override {
        ToColors(job_, pixels, static_cast<int>(colors_.size()), colors_.data());
        if (mirror_) std::reverse(colors_.begin(), colors_.end());
        sink_.row(fileRow, colors_, {});
    }

private:
    const JpegJob& job_;
    bool mirror_;
    std::vector<Rgb> colors_;
    RowSink& sink_;
};

// Keeps the stored rows of one band whole, to be read back turned.
class BandBuffer final : public FileRowReceiver {
public:
    explicit BandBuffer(const JpegJob& job) : job_(job) {}

    void start(const RowWindow& rect) {
        rect_ = rect;
        colors_.resize(static_cast<std::size_t>(rect.width()) * static_cast<std::size_t>(rect.height()));
    }
    void take(int fileRow, const std::uint8_t* pixels) override {
        ToColors(job_, pixels, rect_.width(), &colors_[index(rect_.left, fileRow)]);
    }
    Rgb at(int x, int y) const { return colors_[index(x, y)]; }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y - rect_.top) * static_cast<std::size_t>(rect_.width()) +
               static_cast<std::size_t>(x - rect_.left);
    }

    const JpegJob& job_;
    RowWindow rect_;
    std::vector<Rgb> colors_;
};

// The stored rectangle that displayed rows top to bottom - 1, columns
// window.left to window.right - 1, come from.
RowWindow StoredRect(const Orientation& turn, const RowWindow& window, int top, int bottom, int width, int height) {
    const auto span = [](bool mirror, int from, int to, int extent) {
        return mirror ? std::pair{extent - to, extent - from} : std::pair{from, to};
    };
    const auto [columnsFrom, columnsTo] =
        turn.swapAxes ? span(turn.mirrorX, top, bottom, width) : span(turn.mirrorX, window.left, window.right, width);
    const auto [rowsFrom, rowsTo] =
        turn.swapAxes ? span(turn.mirrorY, window.left, window.right, height) : span(turn.mirrorY, top, bottom, height);
    return {columnsFrom, rowsFrom, columnsTo, rowsTo};
}

}  // namespace

// Pictures decoded at the same time on other threads share the ceiling of
// what libjpeg may allocate: four threads never hold four ceilings' worth.
MemoryBudget& JpegHeldCoefficientBudget() {
    static MemoryBudget budget(static_cast<std::size_t>(kMaxDecoderMemory));
    return budget;
}

void DecodeJpeg(std::span<const std::uint8_t> file, std::string_view name, RowSink& sink) {
    JpegJob job;
    job.source.file = file;
    Decompressor decompressor(job);
    if (!RunGuarded(job, CreateDecompressor) || !RunGuarded(job, ReadHeader)) ThrowJpegError(job, name);
    RequireAllowedSize(job.width, job.height, name);
    if (job.heldCoefficientBytes > JpegHeldCoefficientBudget().total())
        throw PictureError(PictureError::Kind::TooLarge, "JPEG: picture too large to decode in the memory allowed",
                           name);
    const MemoryBudget::Lease coefficients = JpegHeldCoefficientBudget().lease(job.heldCoefficientBytes);

    const Orientation turn = Orientation::FromExifTag(job.orientationTag);
    const auto shown = [&](int along, int across) { return turn.swapAxes ? across : along; };
    const std::span<const std::uint8_t> profile(job.colorProfile, job.colorProfileSize);
    const int reduction =
        sink.acceptedReduction({shown(job.width, job.height), shown(job.height, job.width), 1, profile});
    for (const int factor : {8, 4, 2})
        if (reduction >= factor) {
            // libjpeg's output size: each side divided, rounded up.
            job.reduction = factor;
            job.width = (job.width + factor - 1) / factor;
            job.height = (job.height + factor - 1) / factor;
            break;
        }
    const FrameShape frame{0, 0, 0, shown(job.width, job.height), shown(job.height, job.width)};
    sink.begin({frame.width, frame.height, 1, profile});
    const RowWindow window = ClipToFrame(sink.beginFrame(frame), frame);

    std::vector<std::uint8_t> scanline(static_cast<std::size_t>(job.width) * 4);
    job.scanline = scanline.data();
    // A damaged file is refused whatever part of it the sink keeps, so the
    // first pass runs over all of the data.
    job.readToEnd = true;

    if (window.empty() || (!turn.swapAxes && !turn.mirrorY)) {
        RowByRow rows(job, turn.mirrorX, window.empty() ? 0 : window.width(), sink);
        job.receiver = &rows;
        job.rect =
            window.empty() ? RowWindow{} : StoredRect(turn, window, window.top, window.bottom, job.width, job.height);
        if (!RunGuarded(job, DecodeRect)) ThrowJpegError(job, name);
        return;
    }

    // Displayed rows come from stored columns, or from stored rows bottom
    // first: a band of displayed rows is decoded whole, then read back turned.
    const std::int64_t windowPixels = std::int64_t{window.width()} * (window.bottom - window.top);
    const std::int64_t bandPixels = std::max(kBandPixels, (windowPixels + kMaxBands - 1) / kMaxBands);
    const int bandRows = static_cast<int>(std::max<std::int64_t>(1, bandPixels / window.width()));
    BandBuffer band(job);
    job.receiver = &band;
    std::vector<Rgb> colors(static_cast<std::size_t>(window.width()));
    for (int top = window.top; top < window.bottom; top += bandRows) {
        const int bottom = std::min(window.bottom, top + bandRows);
        job.rect = StoredRect(turn, window, top, bottom, job.width, job.height);
        band.start(job.rect);
        if (!RunGuarded(job, DecodeRect)) ThrowJpegError(job, name);
        job.readToEnd = false;
        for (int y = top; y < bottom; ++y) {
            for (int x = window.left; x < window.right; ++x) {
                const int u = turn.swapAxes ? y : x;  // along the stored row
                const int v = turn.swapAxes ? x : y;  // down the stored column
                colors[static_cast<std::size_t>(x - window.left)] =
                    band.at(turn.mirrorX ? job.width - 1 - u : u, turn.mirrorY ? job.height - 1 - v : v);
            }
            sink.row(y, colors, {});
        }
    }
}

}  // namespace quib
