#pragma once

#include <cstdint>
#include <span>

namespace quib {

// Keeps a file mapping from killing the process when its file shrinks while
// it is read (another program truncates or rewrites it): the system then
// raises SIGBUS on the first look at a page past the file's new end. While
// a guard is alive, such a fault inside its mapping puts zero pages there in
// place of the file and marks the guard; the read goes on over zeros, and the
// owner reports the file as changed once the decoder is done with it.
//
// No jump out of the signal handler: a decoder's C++ frames unwind normally.
class MappingFaultGuard {
public:
    explicit MappingFaultGuard(std::span<const std::uint8_t> mapping);
    ~MappingFaultGuard();
    MappingFaultGuard(const MappingFaultGuard&) = delete;
    MappingFaultGuard& operator=(const MappingFaultGuard&) = delete;

    // Whether a page of the mapping was found gone.
    bool faulted() const;

private:
    int slot_;
};

}  // namespace quib
