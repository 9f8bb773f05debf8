#pragma once
// A random source that plays back a script of draws and records what it was asked for,
// so a test can check both the order of the draws and the values they set.

#include "quintaro/RandomSource.h"

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <vector>

namespace quintaro::testing {

class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<std::int32_t> draws) : script_(draws) {}

    void Push(std::initializer_list<std::int32_t> draws) { script_.insert(script_.end(), draws); }

    std::int32_t Draw(std::int32_t n) override {
        requested_.push_back(n);
        if (script_.empty()) {
            throw std::logic_error("ScriptedRandom: more draws than scripted");
        }
        const std::int32_t value = script_.front();
        script_.pop_front();
        if (value < 0 || value >= n) {
            throw std::logic_error("ScriptedRandom: scripted draw outside 0..n-1");
        }
        return value;
    }

    // The n of every Draw(n) so far, in order.
    const std::vector<std::int32_t>& Requested() const { return requested_; }
    bool Exhausted() const { return script_.empty(); }

private:
    std::deque<std::int32_t> script_;
    std::vector<std::int32_t> requested_;
};

} // namespace quintaro::testing
