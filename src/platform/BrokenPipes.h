#pragma once

namespace quib {

// Makes a write to a closed pipe or socket fail with an error instead of
// ending the process: a batch whose standard error is closed loses its
// lines, never its pictures.
void IgnoreBrokenPipes();

}  // namespace quib
