#pragma once
// AppLifetime: whether the application is on its way out. Once quitting begins, the singleton
// accessors hand out what already exists and create nothing: a script that asks for a
// singleton from its quit or destroy callback must not build a new object into a scene that is
// being torn down (that object would never be destroyed, and its own callbacks would run into
// freed state).
namespace Morvik::Spider::Utils {

class AppLifetime {
  public:
    [[nodiscard]] static bool IsQuitting() { return quitting_; }
    static void BeginQuit() { quitting_ = true; }
    // A new run in the same process (tests).
    static void Reset() { quitting_ = false; }

  private:
    static inline bool quitting_ = false;
};

}  // namespace Morvik::Spider::Utils
