#include "support/QtReference.h"

#include <QImage>
#include <QString>

namespace quib::test {

bool QtReference::Available() {
    return true;
}

QtReference QtReference::Read(const std::filesystem::path& path) {
    QtReference reference;
    const QImage image = QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGBA64);
    if (image.isNull()) return reference;
    reference.width = image.width();
    reference.height = image.height();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgba64*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgba64 pixel = row[x];
            reference.colors.push_back(static_cast<Rgb>(pixel.red() >> 8) | static_cast<Rgb>(pixel.green() >> 8) << 8 |
                                       static_cast<Rgb>(pixel.blue() >> 8) << 16);
            reference.alpha.push_back(static_cast<std::uint8_t>(pixel.alpha() >> 8));
        }
    }
    return reference;
}

}  // namespace quib::test
