#pragma once
// CinematicLayout: where the cinematics' authored points sit on the cinematic canvas (canvas
// units, y up, origin at the centre; the line ends in portrait reference units that keep their
// place relative to the canvas's edges) and the canvas's landscape match per cinematic id. Read
// from content/cinematic/layout.json; a missing or broken file is logged and the built-in
// values below are used, so a win still plays its cinematic.
#include <array>
#include <string>
#include <vector>

#include "engine/math.h"

namespace Morvik::Spider::Cinematic {

struct CinematicLayout {
    std::array<engine::Vec2, 2> lineStart{{{-760, 560}, {760, -260}}};
    std::array<engine::Vec2, 2> lineEnd{{{760, 260}, {-760, -560}}};
    engine::Vec2 spiderTarget{0, -1500};
    engine::Vec2 clockStart{0, 400}, clockMid{0, 0};
    engine::Vec2 squareStart{-320, 320}, squareMid{0, 0};
    engine::Vec2 triangleStart{0, 420}, triangleMid{0, -60};
    std::vector<float> cinematicCanvasScale{1, 0.2f, 0.6f, 0.8f, 0.8f, 0.8f, 1, 0.8f, 0.8f, 0.8f};

    // Reads the layout resource; `error` says what was wrong when it returns the defaults.
    [[nodiscard]] static CinematicLayout Load(const std::string& resource, std::string* error);
    [[nodiscard]] static CinematicLayout Parse(const std::string& text, std::string* error);
};

}  // namespace Morvik::Spider::Cinematic
