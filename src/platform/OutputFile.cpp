#include "platform/OutputFile.h"

#include <QSaveFile>
#include <QFile>

#include "platform/PictureError.h"

namespace quib {

OutputFile::OutputFile() = default;
OutputFile::~OutputFile() = default;

bool OutputFile::open(const std::string& path) {
    path_ = path;
    file_ = std::make_unique<QSaveFile>(QFile::decodeName(path.c_str()));
    return file_->open(QIODevice::WriteOnly);
}

void OutputFile::write(std::span<const std::uint8_t> bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    if (file_->write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file_->commit())
        throw PictureError("Cannot write file: " + file_->errorString().toStdString(), path_);
}

}  // namespace quib
