#pragma once
// The one place the engine names the standard coroutine header, so that a different standard
// library (or a compiler that still ships it as <experimental/coroutine>) is a change here only.
//
// The web build's compiler (clang 14 with emscripten's libc++) has the language feature but only
// the experimental header; it then warns at every co_await that the experimental names are
// deprecated, which stays off for the rest of the translation unit (the warning is raised at
// the use, so a push/pop around the include would not silence it).
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
