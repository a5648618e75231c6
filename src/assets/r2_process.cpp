/*
 * Drives the status, weights and callbacks of one load. BeginLoad resets them, ReportProgress
 * updates them, and CompleteLoad or FailLoad settles the outcome; whichever comes first wins, as
 * both return once the load is done.
 */
#include "assets/r2_process.h"

#include "engine/time.h"

namespace Morvik::Spider::Assets {

float R2_Process::progress() const {
    if (isComplete())
        return 1;
    return _wTotal > 0 ? _wLoaded / _wTotal : 0;
}

void R2_Process::BeginLoad() {
    if (_wSelfTotal <= 0)
        _wSelfTotal = kDefaultWeight;
    _wSelfLoaded = 0;
    _wLoaded = 0;
    _wTotal = _wSelfTotal;
    _status = R2_ProcessStatus::Download;
    for (const auto& callback : _onStart)
        callback();
    for (const auto& callback : _onProgress)
        callback(0);
}

void R2_Process::ReportProgress(float loaded, float total) {
    // A total of 0 keeps the earlier one: after a default start, 5120 of 0 reports 5120 / 10240 =
    // 0.5.
    if (total > 0)
        _wSelfTotal = total;
    _wSelfLoaded = loaded;
    _wLoaded = loaded;
    _wTotal = _wSelfTotal;
    _lastProgressTime = engine::Time::SinceStart();
    const float p = progress();
    for (const auto& callback : _onProgress)
        callback(p);
}

bool R2_Process::AcceptData(const R2_Object& /*data*/, std::string& /*why*/) {
    return true;
}

void R2_Process::CompleteLoad(R2_Object data) {
    if (isDone())
        return;  // a load ends once
    _wSelfLoaded = _wSelfTotal;
    _wLoaded = _wTotal;
    for (const auto& callback : _onProgress)
        callback(1);
    std::string why;
    // Progress 1 has gone out by now, yet the status is still unfinished, so a refusal here can
    // end the load through FailLoad.
    if (!AcceptData(data, why)) {
        FailLoad(why);
        return;
    }
    loadedData = std::move(data);
    _status = R2_ProcessStatus::Complete;
    for (const auto& callback : _onComplete)
        callback(loadedData);
    RaiseTypedComplete();
}

void R2_Process::FailLoad(const std::string& message) {
    if (isDone())
        return;
    error = message;
    _status = R2_ProcessStatus::Error;
    OnFailed(message);
    for (const auto& callback : _onError)
        callback(message);
}

}  // namespace Morvik::Spider::Assets
