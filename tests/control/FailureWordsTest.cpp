/*
 * Checks that HeadlineOf turns each failure a conversion can throw into one short sentence that
 * names the file by its last path component. Picture errors are worded by their kind, output
 * errors by their errno, and memory and other exceptions by fallbacks.
 */
#include "control/FailureWords.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <new>

#include "platform/OutputError.h"
#include "platform/PictureError.h"

namespace quib {
namespace {

TEST(FailureWords, EachFailureIsNamedInPlainWords) {
    using Kind = PictureError::Kind;
    const std::string path = "/pictures/holiday/b-corrupt.png";
    const struct {
        // Each error travels as an exception_ptr, so one table can hold exceptions of unrelated
        // types.
        std::exception_ptr error;
        const char* headline;
    } cases[] = {
        {std::make_exception_ptr(PictureError(Kind::Invalid, "PNG: invalid chunk type", path)),
         "b-corrupt.png is damaged and cannot be read"},
        {std::make_exception_ptr(PictureError(Kind::Truncated, "GIF: premature end", path)),
         "b-corrupt.png is incomplete and cannot be read"},
        {std::make_exception_ptr(PictureError(Kind::Unreadable, "Cannot open file", path)),
         "b-corrupt.png cannot be opened"},
        {std::make_exception_ptr(PictureError(Kind::TooLarge, "too large", path)),
         "b-corrupt.png is too large to convert"},
        {std::make_exception_ptr(PictureError(Kind::NoImage, "no frame", path)), "b-corrupt.png holds no picture"},
        {std::make_exception_ptr(OutputError(ENOSPC, "/out/b-corrupt.scr")),
         "b-corrupt.scr cannot be written: there is no room for it"},
        {std::make_exception_ptr(OutputError(EROFS, "/out/b-corrupt.scr")),
         "b-corrupt.scr cannot be written there: choose another place"},
        {std::make_exception_ptr(OutputError(EIO, "/out/b-corrupt.scr")), "b-corrupt.scr cannot be written"},
        {std::make_exception_ptr(std::bad_alloc()), "not enough memory to convert b-corrupt.png"},
        {std::make_exception_ptr(std::runtime_error("odd")), "b-corrupt.png cannot be converted"},
    };
    // Rethrowing each error and catching it as std::exception hands HeadlineOf the base type it
    // takes. The decoder's own message never appears in the headline. EIO has no special wording
    // and gets the plain sentence.
    for (const auto& c : cases) {
        try {
            std::rethrow_exception(c.error);
        } catch (const std::exception& error) {
            EXPECT_EQ(HeadlineOf(path, error), c.headline);
        }
    }
}

}  // namespace
}  // namespace quib
