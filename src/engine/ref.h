#pragma once
// Weak handles to scene objects and components.
//
// Every object and component carries a small shared "life" token. A Ref keeps the token, not the
// object, so it can outlive what it points at: after Destroy it reads empty, which is what a
// sequence or callback that fires late needs to check.
#include <memory>

namespace engine {

namespace detail {
struct Life {
    bool alive = true;
};
}  // namespace detail

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(T* object, std::shared_ptr<detail::Life> life) : object_(object), life_(std::move(life)) {}
    template <typename U>
    Ref(const Ref<U>& other) : object_(other.object_), life_(other.life_) {}

    // The object, or nullptr once it has been destroyed (or when the handle was never set).
    [[nodiscard]] T* Get() const { return life_ && life_->alive ? object_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        object_ = nullptr;
        life_.reset();
    }
    // Identity comparison that still works after destruction.
    [[nodiscard]] bool Is(const void* p) const { return object_ == p; }
    // The address it was made from, even after destruction (a key for bookkeeping only).
    [[nodiscard]] const void* Address() const { return object_; }
    friend bool operator==(const Ref& x, const Ref& y) { return x.object_ == y.object_; }

  private:
    template <typename U>
    friend class Ref;
    T* object_ = nullptr;
    std::shared_ptr<detail::Life> life_;
};

}  // namespace engine
