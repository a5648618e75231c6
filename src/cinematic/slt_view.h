#pragma once
// SLTView: plays the prepared win pictures ("win_anim7" star, "win_anim13" face, "win_anim14"
// thumbs-up). A picture is authored as a grid of cells in content/cinematic/<name>.json; each
// cell shows one card face (taken in turn from the won cards), popping in one after another,
// then the whole figure breathes until it hides. The faces are pooled copies, handed back to
// their pool when the view hides.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/texture_store.h"
#include "engine/tween.h"

namespace engine {
class SceneObject;
}

namespace Morvik::Spider::Cinematic {

// One prepared picture: the cell centres (canvas units, y up, centred) and the face size.
struct WinPicture {
    std::vector<engine::Vec2> cells;
    engine::Vec2 faceSize{60, 84};
    // Null (with the reason) for a broken file.
    [[nodiscard]] static std::optional<WinPicture> Parse(const std::string& text,
                                                         std::string* error);
};

class SLTView final : public engine::Component {
  public:
    static constexpr const char* kFacePool = "cinematic_face";

    void Build();
    // Shows the named picture with these faces; hides again after `seconds` and then calls
    // `finish` (when set). An unknown or broken picture is logged and shows nothing.
    void InitWinAnim(std::function<void()> finish, float seconds, const std::string& animName,
                     const std::vector<engine::Sprite>& faces);
    void Hide();
    [[nodiscard]] int ShownFaces() const { return static_cast<int>(faces_.size()); }
    [[nodiscard]] bool IsAnimating() const;
    [[nodiscard]] const std::string& Playing() const { return playing_; }

  private:
    [[nodiscard]] const WinPicture* Load(const std::string& name);

    int pool_ = -1;
    engine::SceneObject* figure_ = nullptr;
    std::vector<engine::SceneObject*> faces_;
    std::vector<engine::TweenHandle> tweens_;
    std::uint64_t hideCall_ = 0;
    std::string playing_;
    std::map<std::string, std::optional<WinPicture>> pictures_;
};

}  // namespace Morvik::Spider::Cinematic
