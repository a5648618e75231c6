#pragma once
// IClock: where the controller reads today. The game uses the local clock; tests stand on a
// chosen day (31 March, 29 February, 1 January) with FixedClock.
#include "model/date_time.h"

namespace Morvik::Spider::MVC {

class IClock {
  public:
    virtual ~IClock() = default;
    [[nodiscard]] virtual Utils::DateTime Now() const = 0;
};

class SystemClock final : public IClock {
  public:
    [[nodiscard]] Utils::DateTime Now() const override { return Utils::DateTime::Now(); }
};

class FixedClock final : public IClock {
  public:
    explicit FixedClock(const Utils::DateTime& now) : now_(now) {}
    [[nodiscard]] Utils::DateTime Now() const override { return now_; }
    void Set(const Utils::DateTime& now) { now_ = now; }

  private:
    Utils::DateTime now_;
};

}  // namespace Morvik::Spider::MVC
