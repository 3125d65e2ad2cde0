#pragma once

namespace quib {

// Keeps memory a picture frees for the next one instead of handing it back
// to the system and mapping it afresh: a batch converts pictures of similar
// sizes one after another. Blocks of several megabytes are given back, so
// that what a batch holds stays what its pictures hold at the time. Where
// the C library offers no such setting this does nothing.
void KeepFreedMemoryForReuse();

}  // namespace quib
