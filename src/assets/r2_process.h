#pragma once
// R2_Process: the base of every load. It can be waited on across frames (`co_await` a handle
// to it in a timed sequence: it is done once complete, in error or cancelled) and reports its
// status, progress and error. Weights are bytes; a load without a known size counts 10240.
#include <functional>
#include <string>
#include <vector>

#include "assets/r2_types.h"

namespace Morvik::Spider::Assets {

class R2_Process {
  public:
    static constexpr float kDefaultWeight = 10240;

    virtual ~R2_Process() = default;

    std::string error;
    R2_Object loadedData;

    [[nodiscard]] R2_ProcessStatus status() const { return _status; }
    [[nodiscard]] bool isProgress() const {
        return _status == R2_ProcessStatus::Start || _status == R2_ProcessStatus::Download ||
               _status == R2_ProcessStatus::Dependency || _status == R2_ProcessStatus::Wait4Retry;
    }
    [[nodiscard]] bool isComplete() const { return _status == R2_ProcessStatus::Complete; }
    [[nodiscard]] bool isError() const { return _status == R2_ProcessStatus::Error; }
    [[nodiscard]] bool isDone() const {
        return isComplete() || isError() || _status == R2_ProcessStatus::Cancel;
    }
    [[nodiscard]] bool IsDone() const { return isDone(); }
    // 0..1 over the loaded weight.
    [[nodiscard]] float progress() const;

    void AddOnStart(std::function<void()> callback) { _onStart.push_back(std::move(callback)); }
    void AddOnProgress(std::function<void(float)> callback) {
        _onProgress.push_back(std::move(callback));
    }
    void AddOnError(std::function<void(const std::string&)> callback) {
        _onError.push_back(std::move(callback));
    }
    void AddOnComplete(std::function<void(const R2_Object&)> callback) {
        _onComplete.push_back(std::move(callback));
    }

    // Load life, called by the loader: start, progress in bytes, then one of the two ends.
    void BeginLoad();
    void ReportProgress(float loaded, float total);
    void CompleteLoad(R2_Object data);
    void FailLoad(const std::string& message);

  protected:
    // Hooks for typed requests: check the data before completing (false fails the load with
    // `error` set), log a failure.
    [[nodiscard]] virtual bool AcceptData(const R2_Object& data, std::string& why);
    virtual void OnFailed(const std::string& /*message*/) {}
    virtual void RaiseTypedComplete() {}

    R2_ProcessStatus _status = R2_ProcessStatus::Idle;
    float _wSelfLoaded = 0;
    float _wSelfTotal = 0;
    float _wLoaded = 0;
    float _wTotal = 0;
    double _lastProgressTime = 0;
    bool _locked = false;

    std::vector<std::function<void()>> _onStart;
    std::vector<std::function<void(float)>> _onProgress;
    std::vector<std::function<void(const std::string&)>> _onError;
    std::vector<std::function<void(const R2_Object&)>> _onComplete;
};

}  // namespace Morvik::Spider::Assets
