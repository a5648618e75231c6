#pragma once
// IBoardSound: how the board's views play their sound effects. The app's SoundManager implements
// it; tests hand in RecordingBoardSound to read what a player would have heard.
#include <string>
#include <vector>

namespace Morvik::Spider::UI {

class IBoardSound {
  public:
    virtual ~IBoardSound() = default;
    // `typeSound` is a name of the sound table ("deal_card", "wrong_card", ...).
    virtual void PlaySoundFx(const std::string& typeSound) = 0;
};

class RecordingBoardSound final : public IBoardSound {
  public:
    void PlaySoundFx(const std::string& typeSound) override { played.push_back(typeSound); }
    [[nodiscard]] int Count(const std::string& typeSound) const {
        int n = 0;
        for (const std::string& s : played)
            n += s == typeSound ? 1 : 0;
        return n;
    }
    std::vector<std::string> played;
};

}  // namespace Morvik::Spider::UI
