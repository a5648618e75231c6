#pragma once
// The one place the engine names the standard coroutine header, so that a different standard
// library (or a compiler that still ships it as <experimental/coroutine>) is a change here only.
#include <coroutine>

namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
