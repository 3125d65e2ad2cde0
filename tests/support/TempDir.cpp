/*
 * Makes a uniquely named directory under the system temporary path and works inside it.
 * Destruction returns to the previous directory and deletes the tree.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <vector>

namespace quib::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quibscr-test-XXXXXX").string();
    // mkdtemp rewrites its template in place, so the pattern goes into a writable, terminated
    // buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    path_ = mkdtemp(buffer.data());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code error;
    std::filesystem::current_path(previous_, error);
    std::filesystem::remove_all(path_, error);
}

}  // namespace quib::test
