#pragma once
// An open-addressing set of 64-bit board hashes for the solver's transposition table. It
// stops growing at a fixed capacity: once full it answers "not seen" for new boards, which
// only costs repeated work, never a wrong answer.
#include <cstdint>
#include <vector>

namespace Morvik::Spider::Tools::Solver {

class VisitedSet {
  public:
    explicit VisitedSet(std::size_t maxEntries = std::size_t{1} << 23);

    // Adds the hash; false when it was already there.
    bool Insert(std::uint64_t hash);
    [[nodiscard]] bool Contains(std::uint64_t hash) const;
    [[nodiscard]] std::size_t Size() const { return size_; }
    void Clear();

  private:
    void Grow();

    std::vector<std::uint64_t> slots_;
    std::size_t size_ = 0;
    std::size_t maxEntries_;
    bool hasZero_ = false;  // 0 marks an empty slot, so the hash 0 is kept aside
};

}  // namespace Morvik::Spider::Tools::Solver
