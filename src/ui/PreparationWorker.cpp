/*
 * Runs each preparation as a task in a pool capped at one thread, so requests run in the order
 * given, and queues each result back to the receiver.
 */
#include "ui/PreparationWorker.h"

#include <QMetaObject>
#include <QObject>
#include <memory>

namespace quib {

PreparationWorker::PreparationWorker(QObject* receiver, Preparation preparation)
    : receiver_(receiver), preparation_(std::move(preparation)) {
    thread_.setMaxThreadCount(1);
}

PreparationWorker::~PreparationWorker() {
    // Tasks not yet begun are dropped; the one under way, which uses this object, is waited for.
    thread_.clear();
    thread_.waitForDone();
}

void PreparationWorker::prepare(const std::string& path, const UnaskedBatch& batch, Done done) {
    thread_.start([this, path, batch, done = std::move(done)] {
        // Shared, because a queued call is copied and a prepared picture cannot be.
        auto prepared = std::make_shared<PreparedConversion>(preparation_(path, batch));
        QMetaObject::invokeMethod(
            receiver_, [done, prepared] { done(std::move(*prepared)); }, Qt::QueuedConnection);
    });
}

}  // namespace quib
