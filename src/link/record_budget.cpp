#include "link/record_budget.h"

#include <algorithm>

bool takeFromRecordBudget(RecordBudget& budget, std::chrono::steady_clock::time_point now) {
    if (budget.started && now > budget.last) {
        const double seconds = std::chrono::duration<double>(now - budget.last).count();
        budget.tokens = std::min(budget.burst, budget.tokens + seconds * budget.perSecond);
    }
    budget.started = true;
    budget.last = std::max(budget.last, now);
    if (budget.tokens < 1) return false;
    budget.tokens -= 1;
    return true;
}
