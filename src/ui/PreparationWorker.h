#pragma once

#include <QThreadPool>
#include <functional>
#include <string>

#include "control/ConvertFile.h"

class QObject;

namespace quib {

// Loads and converts the window's pictures on one thread of its own, one
// after the other, so that the window goes on answering, and hands each
// result to the window's thread. Its end waits for the picture under way.
class PreparationWorker {
public:
    using Preparation = std::function<PreparedConversion(const std::string&, const UnaskedBatch&)>;
    using Done = std::function<void(PreparedConversion)>;

    // `done` runs in the event loop of `receiver`'s thread, and not at all
    // once `receiver` is gone.
    explicit PreparationWorker(QObject* receiver, Preparation preparation = ConvertUnasked);
    ~PreparationWorker();
    PreparationWorker(const PreparationWorker&) = delete;
    PreparationWorker& operator=(const PreparationWorker&) = delete;

    void prepare(const std::string& path, const UnaskedBatch& batch, Done done);

private:
    QObject* receiver_;
    Preparation preparation_;
    QThreadPool thread_;
};

}  // namespace quib
