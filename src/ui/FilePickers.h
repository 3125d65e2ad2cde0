#pragma once

#include <QString>
#include <array>
#include <string>
#include <vector>

class QFileDialog;
class QWidget;

namespace quib {

// The window's file pickers. Each starts in the folder of the picture or
// file opened or written last, and is the desktop's own file dialog where
// the platform offers one (a GNOME or KDE session, a portal), Qt's own
// elsewhere.
class FilePickers {
public:
    enum class Picker { OpenPictures, SaveScreen, OpenScreen, SaveView, SaveTape, SaveSnapshot };

    // The pickers are the window's children, centred over it.
    explicit FilePickers(QWidget& window);

    // The files chosen (file system names), none when the picker is
    // cancelled. A save picker offers the name chosen again the next time,
    // or `proposed` (a path) when given.
    std::vector<std::string> choose(Picker picker, const std::string& proposed = {});
    // The pickers start in this file's folder from now on.
    void rememberFolderOf(const std::string& path);

private:
    QFileDialog& dialog(Picker picker) const { return *dialogs_[static_cast<std::size_t>(picker)]; }

    QWidget& window_;
    std::array<QFileDialog*, 6> dialogs_{};
    QString lastFolder_;
};

}  // namespace quib
