#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace quib {

// Memory that pictures decoded at the same time on different threads share:
// a picture that needs a large part of it at once takes a lease, waiting
// until the pictures before it have given enough back, so that a batch on
// many threads never holds more than the whole. A single picture never
// needs more than the whole (its decoder refuses it first), so a lease
// always comes.
class MemoryBudget {
public:
    explicit MemoryBudget(std::size_t bytes) : total_(bytes) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    class Lease {
    public:
        Lease() = default;
        Lease(Lease&& other) noexcept : budget_(other.budget_), bytes_(other.bytes_) { other.budget_ = nullptr; }
        Lease& operator=(Lease&&) = delete;
        ~Lease();

    private:
        friend class MemoryBudget;
        Lease(MemoryBudget& budget, std::size_t bytes) : budget_(&budget), bytes_(bytes) {}

        MemoryBudget* budget_ = nullptr;
        std::size_t bytes_ = 0;
    };

    std::size_t total() const { return total_; }
    // Waits until `bytes` (at most total()) are free and takes them.
    Lease lease(std::size_t bytes);
    // Threads waiting for a lease.
    int waiting();

private:
    void giveBack(std::size_t bytes);

    const std::size_t total_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::size_t taken_ = 0;
    int waiting_ = 0;
};

}  // namespace quib
