/*
 * Limits how many loaders run per requested type and turns the end of each into an object or an
 * error. CanStart holds a loader back until a slot is free, OnStart takes the slot and calls Load,
 * and OnEnd, reached through Succeed or Fail, gives it back.
 */
#include "assets/r2_loader.h"

#include "assets/resources2.h"

namespace Morvik::Spider::Assets {

R2_Loader::R2_Loader(std::string loaderName, std::shared_ptr<R2_Asset> request)
    : name(std::move(loaderName)), request_(std::move(request)) {}

int R2_Loader::RunningCount(std::type_index type) {
    auto* api = Resources2::Existing();
    if (api == nullptr)
        return 0;
    const auto it = api->LoaderCounts().find(type);
    return it == api->LoaderCounts().end() ? 0 : it->second;
}

bool R2_Loader::CanStart() const {
    return RunningCount(request_->typeT) < Loader_M;
}

void R2_Loader::OnStart() {
    if (auto* api = Resources2::Existing())
        ++api->LoaderCounts()[request_->typeT];
    // Cleared before Load, which may end the loader at once; OnEnd must by then know there is a
    // slot to return.
    _hasReturnCounter = false;
    request_->loaderName = name;
    Load();
}

void R2_Loader::OnEnd() {
    if (_hasReturnCounter)
        return;
    _hasReturnCounter = true;
    if (auto* api = Resources2::Existing())
        --api->LoaderCounts()[request_->typeT];
}

void R2_Loader::Succeed(R2_Object object) {
    dataT = std::move(object);
    if (!dataT)
        error = "Loaded is null (might because type mismatched)! " + R2_TypeName(request_->typeT);
    End();
}

void R2_Loader::Fail(std::string message, bool isCritical) {
    // Succeeded() reads an empty error as no failure, so a failure needs some text.
    error = message.empty() ? std::string("unknown error") : std::move(message);
    critical = isCritical;
    End();
}

}  // namespace Morvik::Spider::Assets
