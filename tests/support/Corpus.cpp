#include "support/Corpus.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace quib::test {
namespace {

bool EndsWithIgnoringCase(const std::string& text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    return std::equal(
        ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
}

}  // namespace

std::filesystem::path CorpusDir() {
    return QUIB_CORPUS_DIR;
}

std::vector<std::filesystem::path> CorpusFiles(std::string_view folder, std::string_view extension) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path root = CorpusDir() / folder;
    if (!std::filesystem::is_directory(root)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && EndsWithIgnoringCase(entry.path().filename().string(), extension))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace quib::test
