#include "platform/MemoryReuse.h"

// Any C library header defines __GLIBC__ for the test below; without one it
// is never defined and the setting silently does nothing.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quib {

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Blocks of a screen's size and a row's are kept; large ones (a
    // progressive JPEG's coefficients, a turned JPEG's band) are mapped and
    // given back when freed: a thread's memory would otherwise stay at the
    // largest picture it ever decoded, and a batch's at the sum over its
    // threads.
    mallopt(M_MMAP_THRESHOLD, 8 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
#endif
}

}  // namespace quib
