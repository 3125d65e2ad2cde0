/*
 * Sends libspectrum's error reports into a message kept per thread, which the next thrown error
 * carries, and moves bytes between vectors and buffers the library allocates. Initialise installs
 * KeepMessage as the library's error function once per process, before libspectrum_init. A failed
 * init or a failed write then reads the message through TakeMessage, which clears it.
 */
#include "codecs/Libspectrum.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>

namespace quib::libspectrum {
namespace {

// The library's last complaint on this thread.
thread_local std::string lastMessage;

libspectrum_error KeepMessage(libspectrum_error error, const char* format, va_list arguments) {
    char text[256];
    // A complaint longer than 255 characters is cut short, still ending in a terminator.
    std::vsnprintf(text, sizeof text, format, arguments);
    lastMessage = text;
    return error;
}

// The library's complaint without the name of the function that made it
// ("read_v2_block: not enough data in buffer"), or `fallback`.
std::string TakeMessage(std::string_view fallback) {
    std::string message = lastMessage.empty() ? std::string(fallback) : lastMessage;
    lastMessage.clear();
    const std::size_t colon = message.find(": ");
    // The prefix is dropped only when no space comes before the first ": ", so "read_v2_block: not
    // enough data" loses "read_v2_block: " while "bad value: 3" stays whole.
    if (colon != std::string::npos && message.find(' ') > colon) message.erase(0, colon + 2);
    return message;
}

}  // namespace

void Initialise() {
    static std::once_flag once;
    std::call_once(once, [] {
        libspectrum_error_function = KeepMessage;
        if (libspectrum_init() != LIBSPECTRUM_ERROR_NONE)
            throw std::runtime_error("libspectrum: " + TakeMessage("cannot initialise"));
    });
    // Cleared on every call, so a complaint left over from earlier work on this thread is not
    // taken for the next failure's.
    lastMessage.clear();
}

void CheckWrite(libspectrum_error error) {
    if (error == LIBSPECTRUM_ERROR_NONE || error == LIBSPECTRUM_ERROR_WARNING) return;
    if (error == LIBSPECTRUM_ERROR_MEMORY) throw std::bad_alloc();
    throw std::runtime_error("libspectrum: " + TakeMessage("cannot write the file"));
}

std::vector<std::uint8_t> TakeBuffer(libspectrum_byte* buffer, std::size_t length) {
    std::vector<std::uint8_t> bytes(buffer, buffer + length);
    libspectrum_free(buffer);
    return bytes;
}

libspectrum_byte* LibraryCopy(const std::uint8_t* bytes, std::size_t length) {
    libspectrum_byte* copy = libspectrum_new(libspectrum_byte, length);
    std::memcpy(copy, bytes, length);
    return copy;
}

}  // namespace quib::libspectrum
