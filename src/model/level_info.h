#pragma once
// LevelInfo: level, experience within it and its requirement: one end of the level bar's
// animation.
namespace Morvik::Spider::Data {

struct LevelInfo {
    int Level = 1;
    int Exp = 0;
    int Required = 0;
    friend bool operator==(const LevelInfo&, const LevelInfo&) = default;
};

}  // namespace Morvik::Spider::Data
