/*
 * Lays out 54 translucent cards over a dark background and lets each one fill in when its picture
 * arrives. The constructor sets up the shared loader, asks for the background and then for one
 * picture per slot; the callbacks put the sprites in place and count the answers. Ready joins that
 * count with the loader's own state, while CardsWithPictures looks at what the images ended up
 * holding.
 */
#include "tools/theme_viewer/theme_bundle_viewer.h"

#include "assets/load_asset_bundles.h"
#include "assets/resources2.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/scene.h"

namespace Morvik::Spider::Tools {

using Assets::LoadAssetBundles;

namespace {
// Cards keep the atlas's 200 x 280 proportion; the sheet is centred on the screen.
constexpr float kMargin = 24;
constexpr float kGap = 10;
// Two margins and seven gaps come off the width: (1080 - 48 - 70) / 8 = 120.25, which makes a card
// 168.35 high.
constexpr float kCardWidth =
    (ThemeBundleViewer::kWidth - 2 * kMargin - (ThemeBundleViewer::kColumns - 1) * kGap) /
    ThemeBundleViewer::kColumns;
constexpr float kCardHeight = kCardWidth * 280 / 200;
// Rounds up so that a part-filled last row counts: (54 + 7) / 8 = 7 rows, the last holding six
// cards.
constexpr int kRows =
    (ThemeBundleViewer::kCards + ThemeBundleViewer::kColumns - 1) / ThemeBundleViewer::kColumns;
constexpr float kSheetHeight = kRows * kCardHeight + (kRows - 1) * kGap;
}  // namespace

// Slot 53 is column 5, row 6. The sheet is 1238.45 high, so top is 340.775 and the centre comes
// out at about (735.4, 1495.05).
engine::Vec2 ThemeBundleViewer::SlotCentre(int slot) {
    const int column = slot % kColumns;
    const int row = slot / kColumns;
    const float top = (kHeight - kSheetHeight) / 2;
    return {kMargin + column * (kCardWidth + kGap) + kCardWidth / 2,
            top + row * (kCardHeight + kGap) + kCardHeight / 2};
}

ThemeBundleViewer::ThemeBundleViewer(engine::Engine& engine, int theme,
                                     const std::string& bundleFolder)
    : engine_(engine) {
    engine::Scene& scene = engine.GetScene();
    auto* loader = Assets::Resources2::Api();
    loader->Config().urlConfig.assetBundlePath = Assets::R2_URLConfig::Normalise(bundleFolder);
    auto* pictures = LoadAssetBundles::Instance();
    // The theme is captured by value because the hook outlives this constructor's arguments.
    pictures->selectedTheme = [theme] { return theme; };
    pictures->theme0CardBack = [] { return 0; };

    background_ = &scene.CreateObject("Background");
    background_->Transform().SetSizeDelta({kHeight, kHeight});  // square: the portrait strip shows
    background_->Transform().SetPosition(
        scene.MainCamera().ScreenToWorld({kWidth / 2.0f, kHeight / 2.0f}));
    auto& bgImage = background_->AddComponent<engine::UiImage>();
    bgImage.SetColor(engine::Color{0.1f, 0.1f, 0.1f, 1});
    // Subscribed before LoadBgAsset is called, so a picture delivered during that call is not
    // missed.
    pictures->OnChangeBg.Subscribe([this, &bgImage](const engine::Sprite& sprite, int) {
        bgImage.SetSprite(sprite);
        bgImage.SetColor(engine::Color::White());
        backgroundShown_ = true;
    });
    pictures->LoadBgAsset(theme);

    for (int slot = 0; slot < kCards; ++slot) {
        auto& image = Card(slot).AddComponent<engine::UiImage>();
        image.SetColor(engine::Color{1, 1, 1, 0.25f});  // a plain card until its picture is in
        // An answer without a sprite still counts, otherwise Ready would wait for it forever; the
        // card then just stays translucent.
        auto show = [this, &image](const std::optional<engine::Sprite>& sprite) {
            ++answered_;
            if (!sprite)
                return;
            image.SetSprite(sprite);
            image.SetColor(engine::Color::White());
        };
        if (slot < 52) {
            pictures->GetSpriteCardFace(slot, show);
        } else if (slot == 52) {
            pictures->GetSpriteCardBack(show);
        } else {
            pictures->GetSpritePile(show);
        }
    }
}

engine::SceneObject& ThemeBundleViewer::Card(int slot) {
    engine::Scene& scene = engine_.GetScene();
    auto& object = scene.CreateObject("Card" + std::to_string(slot));
    object.Transform().SetSizeDelta({kCardWidth, kCardHeight});
    object.Transform().SetPosition(scene.MainCamera().ScreenToWorld(SlotCentre(slot)));
    cards_.push_back(&object);
    return object;
}

// The background is not part of answered_, so the loader is asked about it separately.
bool ThemeBundleViewer::Ready() const {
    const auto* pictures = LoadAssetBundles::Instance();
    return answered_ == kCards && pictures->doneLoading && !pictures->BgLoadUnderWay();
}

int ThemeBundleViewer::CardsWithPictures() const {
    int count = 0;
    for (const auto* card : cards_) {
        const auto* image = card->GetComponent<engine::UiImage>();
        if (image != nullptr && image->GetSprite())
            ++count;
    }
    return count;
}

}  // namespace Morvik::Spider::Tools
