#pragma once
// R2_Cache: a most-recently-used cache of loaded objects. The dictionary holds weak references;
// the use list holds the `size` most recently used objects strongly, so they stay in memory
// while something less recent may be released once nobody else holds it.
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace Morvik::Spider::Assets {

class R2_Cache {
  public:
    R2_Cache(std::string id, std::size_t size) : id_(std::move(id)), size_(size) {}

    // The live object under key (now the most recent), or null; a dead entry is removed.
    [[nodiscard]] std::shared_ptr<const void> Get(const std::string& key);
    void Add(const std::string& key, const std::shared_ptr<const void>& object);

    [[nodiscard]] const std::string& Id() const { return id_; }
    [[nodiscard]] std::size_t Capacity() const { return size_; }
    [[nodiscard]] std::size_t HeldCount() const { return list_.size(); }
    [[nodiscard]] bool Contains(const std::string& key) const { return dict_.count(key) != 0; }

  private:
    void Touch(const std::shared_ptr<const void>& object);

    std::string id_;
    std::size_t size_;
    std::deque<std::shared_ptr<const void>> list_;  // most recent last
    std::map<std::string, std::weak_ptr<const void>> dict_;
};

}  // namespace Morvik::Spider::Assets
