#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace quib::test {

// The public decoder conformance suites that sit beside the checkout. Tests
// that need them skip themselves when CorpusDir() is not a directory.
std::filesystem::path CorpusDir();

// Every file below `folder` (relative to the corpus) whose name ends in
// `extension` (compared without regard to case), in a stable order. Empty
// when the folder is missing.
std::vector<std::filesystem::path> CorpusFiles(std::string_view folder, std::string_view extension);

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);

}  // namespace quib::test
