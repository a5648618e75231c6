#pragma once
// The desktop window's command-line options:
//   --size WxH      window size in pixels (e.g. --size 720x1280)
//   --portrait      a portrait window (the default, 540x960)
//   --landscape     a landscape window (960x540)
//   --fullscreen    start full screen
// Options the window does not know are left for the program (ParseWindowOptions reports them
// in `rest`); a malformed value is logged and the default kept.
#include <string>
#include <vector>

namespace engine::backend {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool fullScreen = false;
    std::string title = "Spider";
    std::vector<std::string> rest;  // arguments that are not window options, in order
};

[[nodiscard]] WindowOptions ParseWindowOptions(const std::vector<std::string>& arguments);
[[nodiscard]] WindowOptions ParseWindowOptions(int argc, const char* const* argv);

}  // namespace engine::backend
