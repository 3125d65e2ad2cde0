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
    // SaveScreen names the batch's output when its own cannot be written;
    // SaveScreenAs saves the screen on show.
    enum class Picker { OpenPictures, SaveScreen, OpenScreen, SaveView, SaveTape, SaveSnapshot, SaveScreenAs };

    // The pickers are the window's children, centred over it.
    explicit FilePickers(QWidget& window);

    // The files chosen (file system names), none when the picker is
    // cancelled. A save picker offers `proposedName` (a file name), or else
    // the name chosen in it last.
    std::vector<std::string> choose(Picker picker, const std::string& proposedName = {});
    // The pickers start in this file's folder from now on.
    void rememberFolderOf(const std::string& path);

private:
    QFileDialog& dialog(Picker picker) const { return *dialogs_[static_cast<std::size_t>(picker)]; }

    QWidget& window_;
    std::array<QFileDialog*, 7> dialogs_{};
    QString lastFolder_;
};

}  // namespace quib
