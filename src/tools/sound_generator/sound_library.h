#pragma once
// The game's sixteen sound effects, one recipe per TypeSound value, named as the enumeration
// names them ("<name>.wav"). Every clip is normalised to a peak of kPeakDbfs.
#include <functional>
#include <string>
#include <vector>

#include "tools/sound_generator/sound_buffer.h"

namespace Morvik::Spider::Tools::Sounds {

struct SoundRecipe {
    int type;          // the TypeSound value
    std::string name;  // the TypeSound name, also the file name without ".wav"
    double seconds;    // length of the clip
    std::function<void(SoundBuffer&)> synthesise;
};

class SoundLibrary {
  public:
    static constexpr double kPeakDbfs = -1.0;

    // In TypeSound order, value 0 first.
    [[nodiscard]] static const std::vector<SoundRecipe>& Recipes();
    // The finished clip: synthesised, faded at the end (the music loops instead) and normalised.
    [[nodiscard]] static SoundBuffer Render(const SoundRecipe& recipe);
    // Writes every clip as "<folder>/<name>.wav"; false, with an error line, on failure.
    [[nodiscard]] static bool WriteAll(const std::string& folder);
};

}  // namespace Morvik::Spider::Tools::Sounds
