#pragma once
// LoadAssetBundles: the theme picture loader, one scene object for the whole run.
//
//   LoadBgAsset(i)            the background of theme i, handed to OnChangeBg when in
//   LoadCFAsset(i)            starts loading the card atlas of theme i (one atlas load at a time)
//   GetSpriteCardFace/Back/Pile   a card picture of the selected theme, now or once its atlas
//                             is current (requests wait in loadCFAction, oldest first)
//   doneLoading               true once the first background and the first atlas are in; start-up
//                             waits for it
//
// Loaded backgrounds and atlases stay in memory for the run, so returning to a theme costs no
// load. A theme whose pictures fail to load falls back to theme 0 (logged). When theme 0 fails
// as well, or nothing has ended after kLoadDeadlineSeconds, doneLoading still turns true with
// picturesMissing set, and waiting requests are answered with no sprite: the board then draws
// plain cards instead of start-up waiting for ever.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assets/r2_types.h"
#include "assets/resources2.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/sequence.h"
#include "engine/texture_store.h"

namespace Morvik::Spider::Assets {

class LoadAssetBundles : public engine::Component {
  public:
    using SpriteCallback = std::function<void(const std::optional<engine::Sprite>&)>;
    static constexpr const char* kObjectName = "LoadAssetBundles";
    static constexpr int kCardBackSprite = 52;
    static constexpr int kPileSprite = 54;
    static constexpr int kTheme0ExtraBacks = 55;
    static constexpr double kLoadDeadlineSeconds = 15;

    // The loader of the current scene (made on first use); null when no scene runs.
    [[nodiscard]] static LoadAssetBundles* Instance();
    // The folder of the game's bundles: SPIDER_BUNDLE_DIR, else the build tree's bundles.
    [[nodiscard]] static std::string BundleFolder();

    // Where the selected theme and the theme-0 card-back variant come from (the game model and
    // the remote values unless a test or tool replaces them).
    std::function<int()> selectedTheme;
    std::function<int()> theme0CardBack;
    // Raised with the background sprite and its theme number (the HUD's ChangeBg).
    engine::Event<const engine::Sprite&, int> OnChangeBg;

    // ---- fields, in the order the game's tools show them ----
    bool doneLoading = false;
    int lastIndexBg = 0;
    std::vector<engine::Sprite> BgSprite;
    int lastIndexCf = 0;
    std::vector<NamedSpriteAtlas> cardFaceAtlas;
    std::vector<std::optional<engine::Sprite>> _CurrentListCardSprite;
    int _CurrentListCardSpriteId = -1;
    int totalProcess = 2;
    int currentProcess = 0;
    // A card picture request waiting for the selected theme's atlas.
    struct WaitingRequest {
        int spriteNumber = 0;
        bool isBack = false;
        SpriteCallback onComplete;
    };
    std::vector<WaitingRequest> loadCFAction;
    // True when some picture could not be loaded at all (not even theme 0's).
    bool picturesMissing = false;

    void LoadBgAsset(int index);
    void LoadCFAsset(int index);
    void GetSpriteCardFace(int id, SpriteCallback onComplete);
    void GetSpriteCardBack(SpriteCallback onComplete);
    void GetSpritePile(SpriteCallback onComplete);
    void DoneLoadCardFace(int id, const NamedSpriteAtlas& spriteAtlas);
    void updateCurrentProcess();

    [[nodiscard]] bool BgLoadUnderWay() const { return bgUnderWay_; }
    [[nodiscard]] bool AtlasLoadUnderWay() const { return atlasUnderWay_; }
    // Bundle loads started so far (backgrounds and atlases), for tests and the developer panel.
    [[nodiscard]] int BundleLoads() const { return bundleLoads_; }

  protected:
    void OnFrame() override;
    void OnDisabled() override;

  private:
    engine::Sequence IBackground(int index);
    engine::Sequence IAtlas(int index);
    void ServeRequest(int spriteNumber, bool isBack, const SpriteCallback& onComplete);
    [[nodiscard]] int SelectedTheme() const;
    // The resource loader, its bundle folder set when nothing configured one.
    [[nodiscard]] static Resources2* Loader();
    // One of the two first loads ended without any picture.
    void CountFinalFailure();
    void AnswerWaitingWithNothing();

    bool bgUnderWay_ = false;
    bool atlasUnderWay_ = false;
    int bundleLoads_ = 0;
    int finalFailures_ = 0;
    double firstRequestTime_ = -1;
};

}  // namespace Morvik::Spider::Assets
