#pragma once
// ThemeBundleViewer: a phone-sized sheet of one theme's pictures, loaded the way the game loads
// them (LoadAssetBundles -> Resources2 -> the theme's bundles): the background, the 52 faces in
// NumberID order (eight to a row, so rank and suit can be read off their places), then the card
// back and the pile base.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace Morvik::Spider::Tools {

class ThemeBundleViewer {
  public:
    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 1920;
    static constexpr int kColumns = 8;
    static constexpr int kCards = 54;  // 52 faces, back, pile base

    // Builds the sheet in the engine's scene and asks for the theme's pictures.
    ThemeBundleViewer(engine::Engine& engine, int theme, const std::string& bundleFolder);

    // True once every picture request has been answered (with a sprite or without one).
    [[nodiscard]] bool Ready() const;
    // Cards that received a sprite.
    [[nodiscard]] int CardsWithPictures() const;
    [[nodiscard]] bool BackgroundShown() const { return backgroundShown_; }
    // Screen centre of card slot `slot` (0..53).
    [[nodiscard]] static engine::Vec2 SlotCentre(int slot);

  private:
    engine::SceneObject& Card(int slot);

    engine::Engine& engine_;
    engine::SceneObject* background_ = nullptr;
    std::vector<engine::SceneObject*> cards_;
    int answered_ = 0;
    bool backgroundShown_ = false;
};

}  // namespace Morvik::Spider::Tools
