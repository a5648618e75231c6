/*
 * Keeps two views of the loaded objects: a weak one by key for lookup and a bounded strong one by
 * recent use. A successful Get or Add finishes in Touch, which alone changes the strong list.
 */
#include "assets/r2_cache.h"

#include <algorithm>

#include "engine/log.h"

namespace Morvik::Spider::Assets {

std::shared_ptr<const void> R2_Cache::Get(const std::string& key) {
    if (key.empty()) {
        engine::Log::Warning("key should not be null or empty");
        return nullptr;
    }
    const auto it = dict_.find(key);
    if (it == dict_.end())
        return nullptr;
    auto object = it->second.lock();
    if (!object) {
        dict_.erase(it);
        return nullptr;
    }
    Touch(object);
    return object;
}

void R2_Cache::Add(const std::string& key, const std::shared_ptr<const void>& object) {
    if (key.empty() || !object)
        return;
    dict_[key] = object;
    Touch(object);
}

void R2_Cache::Touch(const std::shared_ptr<const void>& object) {
    const auto it = std::find(list_.begin(), list_.end(), object);
    // A held object is taken out before it is added again, so it evicts nothing. At size 2 holding
    // A, B, touching C drops A, while touching A gives B, A.
    if (it != list_.end()) {
        list_.erase(it);
    } else if (size_ > 0 && list_.size() >= size_) {
        list_.pop_front();
    }
    if (size_ > 0)
        list_.push_back(object);
}

}  // namespace Morvik::Spider::Assets
