/*
 * Holds at most one save deadline and calls ForceSave when it is due, or earlier on pause or quit.
 * An empty _currentCor means nothing is pending.
 */
#include "persistence/delay_saver.h"

#include <chrono>
#include <utility>

namespace ZUserData {
namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

DelaySaver::DelaySaver(Clock clock) : clock_(clock ? std::move(clock) : Clock(SteadySeconds)) {}

void DelaySaver::DelaySave() {
    // The first deadline stands: armed at second 100, the save stays due at 1300 even if asked for
    // again at 900.
    if (_currentCor)
        return;
    _currentCor = clock_() + DelayInSeconds;
}

void DelaySaver::CancelCurrentDelaySaveIfAny() {
    _currentCor.reset();
}

// Does not clear a pending deadline, so a direct call leaves the delayed save armed.
void DelaySaver::forceSave() {
    if (ForceSave)
        ForceSave();
}

void DelaySaver::Update() {
    if (!_currentCor || clock_() < *_currentCor)
        return;
    // Cleared before the call so a ForceSave that arms a new delayed save keeps it.
    _currentCor.reset();
    forceSave();
}

void DelaySaver::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus)
        FlushPending();
}

void DelaySaver::OnApplicationQuit() {
    FlushPending();
}

void DelaySaver::FlushPending() {
    if (!_currentCor)
        return;
    _currentCor.reset();
    forceSave();
}

}  // namespace ZUserData
