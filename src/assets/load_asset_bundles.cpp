/*
 * Fetches a theme's background and card pictures, keeps them in memory and tells start-up when it
 * may go on. Backgrounds go out through OnChangeBg, card sprites through the callback of each
 * request, which waits in loadCFAction while its atlas is missing. Each kind has one load under
 * way at a time; the latest wanted index is remembered and followed up when that load ends.
 * Successes and final failures both count towards doneLoading, and OnFrame sets it after a
 * deadline.
 */
#include "assets/load_asset_bundles.h"

#include <cstdlib>

#include "assets/resources2.h"
#include "config/remote_config.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "model/game_model.h"

namespace Morvik::Spider::Assets {

// Looks the component up by object name in the current scene and creates it when absent, so a call
// can change the scene. Null means there is no current scene.
LoadAssetBundles* LoadAssetBundles::Instance() {
    engine::Scene* scene = engine::Scene::Current();
    if (scene == nullptr)
        return nullptr;
    if (auto* found = scene->FindObject(kObjectName)) {
        if (auto* existing = found->GetComponent<LoadAssetBundles>())
            return existing;
    }
    return &scene->CreateObject(kObjectName).AddComponent<LoadAssetBundles>();
}

// An environment variable that is set but empty counts as unset and gives the built-in folder.
std::string LoadAssetBundles::BundleFolder() {
    if (const char* env = std::getenv("SPIDER_BUNDLE_DIR"); env != nullptr && *env != '\0')
        return R2_URLConfig::Normalise(env);
    return SPIDER_DEFAULT_BUNDLE_DIR;
}

// Fills in the bundle path only while it is empty, so a path configured elsewhere is kept.
Resources2* LoadAssetBundles::Loader() {
    auto* loader = Resources2::Api();
    if (loader != nullptr && loader->Config().urlConfig.assetBundlePath.empty())
        loader->Config().urlConfig.assetBundlePath = BundleFolder();
    return loader;
}

// The selectedTheme hook, when set, takes the place of the game model's choice.
int LoadAssetBundles::SelectedTheme() const {
    return selectedTheme ? selectedTheme() : MVC::GameModel::Instance().IdThemeSelected;
}

void LoadAssetBundles::LoadBgAsset(int index) {
    // A negative time means nothing has been asked for yet. The first request of any kind starts
    // the deadline clock that OnFrame reads; later ones leave it alone.
    if (firstRequestTime_ < 0)
        firstRequestTime_ = engine::Time::SinceStart();
    // Noted even while a load runs. If 1 is loading and 2 and then 3 are asked for, 2 is skipped
    // and 3 starts when 1 ends.
    lastIndexBg = index;
    if (bgUnderWay_)
        return;
    // The flag, not the sequence handle, marks the load: a background found in memory ends
    // inside StartSequence, and may already have started the next one.
    bgUnderWay_ = true;
    StartSequence(IBackground(index));
}

engine::Sequence LoadAssetBundles::IBackground(int index) {
    const std::string name = "bg" + std::to_string(index);
    const engine::Sprite* known = nullptr;
    for (const auto& sprite : BgSprite) {
        if (sprite.name == name) {
            known = &sprite;
            break;
        }
    }
    if (known != nullptr) {
        OnChangeBg.Raise(*known, index);
        updateCurrentProcess();
    } else {
        auto* loader = Loader();
        ++bundleLoads_;
        auto request =
            loader != nullptr
                ? loader->Load_AssetBundle<engine::Sprite>("bg/bg" + std::to_string(index))
                : R2_Request<engine::Sprite>();
        co_await request;
        std::optional<engine::Sprite> loaded;
        // An empty request means there was no loader and is handled like a failed load.
        if (!request || request->isError()) {
            engine::Log::Error("LoadBgAssetIEnumerator error " +
                               (request ? request->error : std::string("no resource loader")));
            // Theme 0 is itself the fallback, so its failure isn't tried a second time.
            if (index != 0) {
                engine::Log::Warning("background of theme " + std::to_string(index) +
                                     " missing, showing theme 0's");
                ++bundleLoads_;
                auto fallback = loader != nullptr
                                    ? loader->Load_AssetBundle<engine::Sprite>("bg/bg0")
                                    : R2_Request<engine::Sprite>();
                co_await fallback;
                if (fallback && fallback->isComplete())
                    loaded = *fallback->dataT;
            }
            // Reached after the fallback too, so two failed attempts count as one failure.
            if (!loaded)
                CountFinalFailure();
            // Theme 0's picture stands in under this theme's name, so it is not asked for again.
            if (loaded)
                loaded->name = name;
        } else {
            loaded = *request->dataT;
        }
        if (loaded) {
            // A picture that is no longer wanted isn't shown, but it is still stored and counted,
            // so choosing that theme later needs no load.
            if (index == lastIndexBg)
                OnChangeBg.Raise(*loaded, index);
            BgSprite.push_back(*loaded);
            updateCurrentProcess();
        }
    }
    // Cleared before the follow-up call, which would otherwise return at its own check and leave
    // the newer choice unloaded.
    bgUnderWay_ = false;
    if (lastIndexBg != index)
        LoadBgAsset(lastIndexBg);
}

// Doesn't record the wanted theme: ServeRequest sets lastIndexCf before it calls here. An index
// that differs from lastIndexCf is loaded first, and IAtlas then goes on to lastIndexCf.
void LoadAssetBundles::LoadCFAsset(int index) {
    if (firstRequestTime_ < 0)
        firstRequestTime_ = engine::Time::SinceStart();
    if (atlasUnderWay_)
        return;
    atlasUnderWay_ = true;
    StartSequence(IAtlas(index));
}

engine::Sequence LoadAssetBundles::IAtlas(int index) {
    const std::string name = std::to_string(index);
    const NamedSpriteAtlas* known = nullptr;
    for (const auto& atlas : cardFaceAtlas) {
        if (atlas.name == name) {
            known = &atlas;
            break;
        }
    }
    if (known != nullptr) {
        DoneLoadCardFace(index, *known);
        updateCurrentProcess();
    } else {
        auto* loader = Loader();
        ++bundleLoads_;
        auto request = loader != nullptr
                           ? loader->Load_AssetBundle<NamedSpriteAtlas>("card/" + name)
                           : R2_Request<NamedSpriteAtlas>();
        co_await request;
        std::optional<NamedSpriteAtlas> loaded;
        if (!request || request->isError()) {
            engine::Log::Error("loadCFAssetIEnumerator error " +
                               (request ? request->error : std::string("no resource loader")));
            if (index != 0) {
                engine::Log::Warning("card pictures of theme " + name +
                                     " missing, using theme 0's");
                ++bundleLoads_;
                auto fallback = loader != nullptr
                                    ? loader->Load_AssetBundle<NamedSpriteAtlas>("card/0")
                                    : R2_Request<NamedSpriteAtlas>();
                co_await fallback;
                if (fallback && fallback->isComplete())
                    loaded = *fallback->dataT;
            }
            if (loaded) {
                loaded->name = name;  // stands in for this theme from now on
            } else {
                CountFinalFailure();
                // When another theme is wanted by now, the waiting requests stay queued for the
                // load that follows.
                if (index == lastIndexCf)
                    AnswerWaitingWithNothing();
            }
        } else {
            loaded = *request->dataT;
        }
        if (loaded) {
            // The list is built before the atlas is moved into the cache, since the move empties
            // the local copy.
            if (index == lastIndexCf)
                DoneLoadCardFace(index, *loaded);
            cardFaceAtlas.push_back(std::move(*loaded));
            updateCurrentProcess();
        }
    }
    atlasUnderWay_ = false;
    if (lastIndexCf != index)
        LoadCFAsset(lastIndexCf);
}

// Turns the atlas into a list in which position k holds the sprite named k. The number of sprites
// sets the length: with the names 0, 1 and 5 the list has three places, and "5" is never looked
// up.
void LoadAssetBundles::DoneLoadCardFace(int id, const NamedSpriteAtlas& spriteAtlas) {
    std::vector<std::optional<engine::Sprite>> sprites;
    const std::size_t count = spriteAtlas.atlas.sprites.size();
    sprites.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        sprites.push_back(spriteAtlas.atlas.Find(std::to_string(k)));
    // List and id are set before any request is served, because ServeRequest compares the id with
    // the selected theme and answers from the list.
    _CurrentListCardSprite = std::move(sprites);
    _CurrentListCardSpriteId = id;
    // Requests added while this runs are served too.
    while (!loadCFAction.empty()) {
        WaitingRequest waiting = std::move(loadCFAction.front());
        loadCFAction.erase(loadCFAction.begin());
        ServeRequest(waiting.spriteNumber, waiting.isBack, waiting.onComplete);
    }
}

// Reads the selected theme anew on each call, so a queued request gets the theme chosen at serving
// time, not at asking time. If that theme's list is current, the callback runs before this
// returns; otherwise the request is queued and a load is asked for.
void LoadAssetBundles::ServeRequest(int spriteNumber, bool isBack,
                                    const SpriteCallback& onComplete) {
    const int theme = SelectedTheme();
    lastIndexCf = theme;
    if (_CurrentListCardSpriteId != theme) {
        loadCFAction.push_back({spriteNumber, isBack, onComplete});
        LoadCFAsset(theme);
        return;
    }
    int number = spriteNumber;
    const int count = static_cast<int>(_CurrentListCardSprite.size());
    if (isBack) {
        // Theme 0 offers several backs, picked by an offset from kTheme0ExtraBacks; the other
        // themes have one fixed place.
        number = theme == 0 ? kTheme0ExtraBacks +
                                  (theme0CardBack
                                       ? theme0CardBack()
                                       : Config::RemoteConfig::Instance().first_theme0_cardback())
                            : kCardBackSprite;
        // A back out of range becomes the last sprite: 60 in a list of 50 gives 49. An empty list
        // gives -1, which the next check answers with no sprite.
        if (number >= count || number < 0)
            number = count - 1;
    }
    // Faces and the pile base are bounded too: a short atlas answers with no sprite rather than
    // reading past its list.
    if (number < 0 || number >= count) {
        engine::Log::Warning("card sprite " + std::to_string(number) +
                             " not in the atlas of theme " + std::to_string(theme));
        onComplete(std::nullopt);
        return;
    }
    // Even a number in range can yield an empty entry when the atlas has no sprite of that name,
    // so callbacks must accept one.
    onComplete(_CurrentListCardSprite[static_cast<std::size_t>(number)]);
}

void LoadAssetBundles::GetSpriteCardFace(int id, SpriteCallback onComplete) {
    if (firstRequestTime_ < 0)
        firstRequestTime_ = engine::Time::SinceStart();
    ServeRequest(id, false, onComplete);
}

void LoadAssetBundles::GetSpriteCardBack(SpriteCallback onComplete) {
    if (firstRequestTime_ < 0)
        firstRequestTime_ = engine::Time::SinceStart();
    // The number is only a filler here: with isBack set, ServeRequest works out the real one.
    ServeRequest(kCardBackSprite, true, onComplete);
}

void LoadAssetBundles::GetSpritePile(SpriteCallback onComplete) {
    if (firstRequestTime_ < 0)
        firstRequestTime_ = engine::Time::SinceStart();
    ServeRequest(kPileSprite, false, onComplete);
}

// Pictures found in memory count as well, so the counter is capped at totalProcess and later theme
// changes don't push it further.
void LoadAssetBundles::updateCurrentProcess() {
    if (currentProcess < totalProcess)
        ++currentProcess;
    if (currentProcess + finalFailures_ >= totalProcess)
        doneLoading = true;
}

void LoadAssetBundles::CountFinalFailure() {
    picturesMissing = true;
    // Counts only while the sum is below the total. With a total of 2, one success and one failure
    // end the loading just as two successes would.
    if (currentProcess + finalFailures_ < totalProcess)
        ++finalFailures_;
    if (currentProcess + finalFailures_ >= totalProcess) {
        if (!doneLoading)
            engine::Log::Warning("theme pictures missing: start-up goes on with plain cards");
        doneLoading = true;
    }
}

void LoadAssetBundles::AnswerWaitingWithNothing() {
    // Each waiting request is answered with no sprite: its view draws a plain card.
    auto waiting = std::move(loadCFAction);
    // The list was moved out first so that a callback asking for another sprite can append to
    // loadCFAction without disturbing the loop. A moved-from vector has no promised content, hence
    // the explicit clear.
    loadCFAction.clear();
    for (const auto& request : waiting)
        request.onComplete(std::nullopt);
}

// A stopped sequence never reaches the line that clears its flag, and a flag left set would block
// further loads of that kind. Queued card requests are kept.
void LoadAssetBundles::OnDisabled() {
    // Disabling stops the load sequences; the next request starts afresh.
    bgUnderWay_ = false;
    atlasUnderWay_ = false;
}

// Ends the wait for start-up, not the loads: a picture that arrives after the deadline is still
// stored, and delivered if still wanted.
void LoadAssetBundles::OnFrame() {
    if (doneLoading || firstRequestTime_ < 0)
        return;
    if (engine::Time::SinceStart() - firstRequestTime_ < kLoadDeadlineSeconds)
        return;
    engine::Log::Warning("theme pictures not loaded after " +
                         std::to_string(static_cast<int>(kLoadDeadlineSeconds)) +
                         " s: start-up goes on with plain cards");
    picturesMissing = true;
    doneLoading = true;
}

}  // namespace Morvik::Spider::Assets
