/*
 * lease() waits under one mutex until enough is free; each Lease's destructor gives its bytes back
 * and wakes all waiters to check again.
 */
#include "platform/MemoryBudget.h"

#include <algorithm>

namespace quib {

MemoryBudget::Lease::~Lease() {
    if (budget_) budget_->giveBack(bytes_);
}

MemoryBudget::Lease MemoryBudget::lease(std::size_t bytes) {
    // Clamped, so a request of 150 from a total of 100 waits for all 100 rather than forever.
    bytes = std::min(bytes, total_);
    std::unique_lock lock(mutex_);
    ++waiting_;
    returned_.wait(lock, [&] { return total_ - taken_ >= bytes; });
    --waiting_;
    taken_ += bytes;
    return Lease(*this, bytes);
}

int MemoryBudget::waiting() {
    std::lock_guard lock(mutex_);
    return waiting_;
}

void MemoryBudget::giveBack(std::size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        taken_ -= bytes;
    }
    returned_.notify_all();
}

}  // namespace quib
