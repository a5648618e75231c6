#pragma once
// R2_Loader: a routine that loads one request's object from one place. At most Loader_M
// loaders per loaded type run at once (a sixth waits for a slot). The loader ends with the
// object or with an error; a critical error (a file that exists but is of the wrong kind) is
// not worth trying elsewhere or again.
#include <memory>
#include <string>

#include "assets/r2_asset.h"
#include "assets/r2_routine.h"

namespace Morvik::Spider::Assets {

class R2_Loader : public R2_Routine {
  public:
    static constexpr int Loader_M = 5;

    R2_Loader(std::string name, std::shared_ptr<R2_Asset> request);

    const std::string name;
    std::string error;
    bool critical = false;
    R2_Object dataT;

    [[nodiscard]] bool Succeeded() const { return IsEnded() && error.empty() && dataT; }
    [[nodiscard]] static int RunningCount(std::type_index type);

  protected:
    [[nodiscard]] bool CanStart() const override;
    void OnStart() final;
    void OnEnd() override;
    // Starts the load; it ends by calling Succeed or Fail (now or on a later update).
    virtual void Load() = 0;
    void Succeed(R2_Object object);
    void Fail(std::string message, bool isCritical);

    std::shared_ptr<R2_Asset> request_;

  private:
    bool _hasReturnCounter = true;
};

}  // namespace Morvik::Spider::Assets
