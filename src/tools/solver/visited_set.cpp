/*
 * Probing starts at the slot given by the hash's low bits and steps forward, wrapping at the end,
 * until it meets the hash or a 0. That needs a power-of-two slot count and at least one free slot;
 * Insert keeps the table at most half full.
 */
#include "tools/solver/visited_set.h"

namespace Morvik::Spider::Tools::Solver {

VisitedSet::VisitedSet(std::size_t maxEntries) : slots_(1 << 16, 0), maxEntries_(maxEntries) {}

bool VisitedSet::Insert(std::uint64_t hash) {
    if (hash == 0) {
        const bool added = !hasZero_;
        hasZero_ = true;
        return added;
    }
    // With 65536 slots, 32768 entries fit and the next new hash doubles the table. The entry limit
    // is consulted only at such a point.
    if ((size_ + 1) * 2 > slots_.size()) {
        if (size_ >= maxEntries_)
            return !Contains(hash);
        Grow();
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        if (slots_[i] == hash)
            return false;
        if (slots_[i] == 0) {
            slots_[i] = hash;
            ++size_;
            return true;
        }
    }
}

bool VisitedSet::Contains(std::uint64_t hash) const {
    if (hash == 0)
        return hasZero_;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        if (slots_[i] == hash)
            return true;
        if (slots_[i] == 0)
            return false;
    }
}

void VisitedSet::Clear() {
    slots_.assign(1 << 16, 0);
    size_ = 0;
    hasZero_ = false;
}

void VisitedSet::Grow() {
    std::vector<std::uint64_t> old(slots_.size() * 2, 0);
    // After the swap `old` holds the previous table and slots_ the doubled, zeroed one.
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (auto hash : old) {
        if (hash == 0)
            continue;
        std::size_t i = hash & mask;
        // The old entries are distinct, so looking for a free slot is enough.
        while (slots_[i] != 0)
            i = (i + 1) & mask;
        slots_[i] = hash;
    }
}

}  // namespace Morvik::Spider::Tools::Solver
