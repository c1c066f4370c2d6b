/*
 * Keeps a process-wide list of living Services whose last entry is the bound one, so destroying
 * that one makes the entry before it bound again.
 */
#include "engine/core/services.h"

#include <algorithm>

namespace eng {

namespace {
// Live engines' services, the bound one last.
std::vector<Services*>& Live() {
    static std::vector<Services*> live;
    return live;
}
}  // namespace

Services::Services(Engine& engine) : engine_(engine) {
    Live().push_back(this);
}

Services::~Services() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void Services::Bind() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    live.push_back(this);
}

Services* Services::Bound() {
    auto& live = Live();
    return live.empty() ? nullptr : live.back();
}

size_t Services::NextKey() {
    static size_t next = 0;
    return next++;
}

// Growth fills the gap with nullptr, so types that were not provided read as absent.
void*& Services::Slot(size_t key) {
    if (key >= slots_.size()) slots_.resize(key + 1, nullptr);
    return slots_[key];
}

}  // namespace eng
