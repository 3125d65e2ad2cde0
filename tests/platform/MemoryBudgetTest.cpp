#include "platform/MemoryBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace quib {
namespace {

// A lease that does not fit beside the ones held waits until enough comes
// back, and then is given; leases that fit are given at once.
TEST(MemoryBudget, LeaseWaitsUntilEnoughIsGivenBack) {
    MemoryBudget budget(100);
    std::optional<MemoryBudget::Lease> first(budget.lease(60));
    std::optional<MemoryBudget::Lease> small(budget.lease(40));
    small.reset();
    std::atomic<bool> given = false;
    std::thread second([&] {
        const MemoryBudget::Lease lease = budget.lease(50);
        given = true;
    });
    while (budget.waiting() == 0 && !given) std::this_thread::yield();
    EXPECT_FALSE(given);
    first.reset();
    second.join();
    EXPECT_TRUE(given);
    // All of it came back.
    const MemoryBudget::Lease whole = budget.lease(100);
}

}  // namespace
}  // namespace quib
