// Timing single events of well under a microsecond. Each event is bracketed by
// two clock reads; the cost of the reads themselves is measured first and
// taken off, so what remains is the event's own work.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

using BenchClock = std::chrono::steady_clock;

inline std::int64_t nanosecondsBetween(BenchClock::time_point from, BenchClock::time_point to) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count();
}

// The median time of an empty bracket.
inline std::int64_t clockReadOverheadNs() {
    std::vector<std::int64_t> samples(20000);
    for (auto& sample : samples) {
        const auto start = BenchClock::now();
        const auto end = BenchClock::now();
        sample = nanosecondsBetween(start, end);
    }
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// Per-event times, kept in memory reserved before the measurement so that
// recording never allocates inside it.
class EventSamples {
public:
    explicit EventSamples(std::size_t capacity) { samples_.reserve(capacity); }
    void add(std::int64_t nanoseconds) {
        if (samples_.size() == samples_.capacity()) return;
        samples_.push_back(static_cast<std::uint32_t>(std::max<std::int64_t>(nanoseconds, 0)));
    }
    // q in [0, 1]; 0 when nothing was recorded.
    double quantile(double q) {
        if (samples_.empty()) return 0;
        const auto index = static_cast<std::size_t>(q * static_cast<double>(samples_.size() - 1));
        std::nth_element(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(index), samples_.end());
        return samples_[index];
    }
    const std::vector<std::uint32_t>& values() const { return samples_; }

private:
    std::vector<std::uint32_t> samples_;
};
