#pragma once
// The set-up every board test shares: a headless engine (optionally drawing), the built-in
// configuration, a fresh model, the real controller wired to the real views through
// BoardPresentationView, the engine's delayed calls as its scheduler, recording popups and
// sounds, and helpers that press, tap and drag on screen like a player.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/board_presentation_view.h"
#include "board/board_scene.h"
#include "board/board_sound.h"
#include "board/board_text_info.h"
#include "board/card_picture_source.h"
#include "board/card_stock_view.h"
#include "board/card_view.h"
#include "board/engine_scheduler.h"
#include "board/foudation_view.h"
#include "board/game_play_ui.h"
#include "board/hud_button.h"
#include "board/pile_view.h"
#include "board/pool_manager.h"
#include "board/stock_view.h"
#include "config/config_manager.h"
#include "controller/game_controller.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/settings_store.h"
#include "engine/time.h"
#include "model/deal_loader.h"
#include "model/game_model.h"
#include "model/level_data.h"
#include "services/analytics_sink.h"
#include "services/tracking_log.h"

namespace board_test {

using namespace Morvik::Spider;

class BoardTest : public ::testing::Test {
  protected:
    void SetUp() override { Start(1080, 1920, false); }

    void Start(int width, int height, bool draw, bool portraitLayout = true,
               engine::ScreenRect safeArea = {}) {
        engine::Time::Reset();
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
        ASSERT_TRUE(Config::ConfigManager::Instance().Load());
        MVC::GameModel::ResetInstance();
        Model().ChangeOrientation(portraitLayout);
        Services::TrackingLog::Instance().Reset();
        analytics = std::make_shared<Services::RecordingAnalyticsSink>();
        Services::TrackingLog::Instance().SetSink(analytics);
        engine::backend::HeadlessOptions options;
        options.screen = {width, height,
                          safeArea.w > 0 ? safeArea : engine::ScreenRect{0, 0, width, height}, 160};
        // Drawing is switched on only for the pictures (see Snapshot): it is slow at full size.
        options.draw = false;
        (void)draw;
        platform = std::make_unique<engine::backend::HeadlessPlatform>(options);
        engineLoop = std::make_unique<engine::Engine>(*platform);
        presentation = std::make_shared<UI::BoardPresentationView>();
        popups = std::make_shared<Popup::RecordingPopupManager>();
        MVC::GameController::Dependencies deps;
        deps.presentation = presentation;
        deps.popups = popups;
        deps.scheduler = std::make_shared<UI::EngineScheduler>(engineLoop->GetScene().Delayed());
        deps.clock = std::make_shared<MVC::FixedClock>(Utils::DateTime(2026, 3, 31, 10, 0, 0));
        deps.yearStore = std::make_shared<MVC::MemoryDailyYearStore>();
        MVC::GameController::ResetInstance(deps);
        UI::BoardScene::Build(engineLoop->GetScene(), sound, pictures);
        RunFrame();
    }

    void TearDown() override {
        engineLoop.reset();
        platform.reset();
        Services::TrackingLog::Instance().Reset();
    }

    static MVC::GameController& Controller() { return MVC::GameController::Instance(); }
    static MVC::GameModel& Model() { return MVC::GameModel::Instance(); }
    static UI::GamePlayUI& Hud() { return *UI::GamePlayUI::Instance(); }
    static UI::PoolManager& Pool() { return *UI::PoolManager::Instance(); }
    engine::Scene& Scene() { return engineLoop->GetScene(); }

    // Deals a deal file's text as a new game and lets the deal-in finish.
    void StartDeal(const std::string& text, bool settle = true) {
        std::string error;
        std::optional<Data::LevelData> level = Data::ParseLevelData(text, &error);
        ASSERT_TRUE(level) << error;
        Model().SetDeskData(MVC::DealLoader::CreateDeckDataFromListCard(level->ListCard));
        presentation->LoadUIGamePlay();
        if (settle)
            RunSeconds(3);
    }
    // Installs a board as it stands (a resumed game), with no animation.
    void Resume(Data::DeckData deck) {
        Model().ReplaceDeckData(std::move(deck), true);
        Hud().ResumeGame();
        RunFrames(2);
    }
    void StartDealFile(const std::string& resource) {
        std::optional<std::string> text = engine::Resources::LoadText(resource);
        ASSERT_TRUE(text) << resource;
        StartDeal(*text);
    }

    // One frame of the game, then the clock moves on (as the window's loop does).
    void RunFrame() {
        engineLoop->RunFrame();
        platform->WaitForNextFrame();
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i)
            RunFrame();
    }
    void RunSeconds(double s) { RunFrames(static_cast<int>(s * 60 + 0.5)); }
    // Runs until the board takes input again (at most `limit` seconds).
    bool Settle(double limit = 10) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            RunFrame();
            if (IsIdle())
                return true;
        }
        return false;
    }
    bool IsIdle() const {
        return !Hud().IsInputDisabled() && Model().IsCanHint && Model().IsCanRedo &&
               Pool().ListCardViewFake().empty();
    }

    // ---- where things are on screen ----
    engine::Vec2 ScreenOf(engine::Vec3 world) { return Scene().MainCamera().WorldToScreen(world); }
    UI::CardView* View(int id) { return Pool().GetCardSpawned(id); }
    // A point on the card's visible strip (its top part; the whole card when it is on top).
    engine::Vec2 CardPoint(int id) {
        UI::CardView* card = View(id);
        EXPECT_NE(card, nullptr) << "card " << id;
        if (!card)
            return {};
        const engine::Rect box = card->Object().Transform().WorldBounds();
        const float down =
            card->NextCard() ? std::min(8.0f, card->Padding() / 2.0f) : box.height / 2;
        return ScreenOf({box.x + box.width / 2, box.y + box.height - down, 0});
    }
    engine::Vec2 PileBasePoint(int pile) {
        const engine::Rect box = Hud().GetPileView(pile)->LayoutParent().Transform().WorldBounds();
        return ScreenOf({box.x + box.width / 2, box.y + box.height / 2, 0});
    }
    // The screen point of the centre of the pile's lowest free spot (under its top card).
    engine::Vec2 PileDropPoint(int pile) {
        UI::PileView* view = Hud().GetPileView(pile);
        UI::CardView* top = view->TopCard();
        if (!top)
            return PileBasePoint(pile);
        const engine::Rect box = top->Object().Transform().WorldBounds();
        return ScreenOf({box.x + box.width / 2, box.y + box.height / 2 - 40, 0});
    }

    // ---- the player's hands ----
    void Tap(engine::Vec2 at) {
        platform->Tap(platform->Frame(), at);
        RunFrames(2);
    }
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 12) {
        platform->Drag(platform->Frame(), from, to, steps);
        RunFrames(steps + 2);
    }
    // Drags a card by its visible strip and drops the copy with its centre at `to`.
    void DragCard(int id, engine::Vec2 to) {
        const engine::Vec2 grab = CardPoint(id);
        const engine::Rect box = View(id)->Object().Transform().WorldBounds();
        const engine::Vec2 centre = ScreenOf({box.x + box.width / 2, box.y + box.height / 2, 0});
        const engine::Vec2 offset = grab - centre;
        const engine::Vec2 target = to + offset;
        // Hold still at the end so the copy catches up with the pointer before the release.
        platform->AtFrame(platform->Frame(),
                          engine::PointerEvent{engine::PointerEvent::Kind::Down, grab});
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            platform->AtFrame(
                platform->Frame() + i,
                engine::PointerEvent{engine::PointerEvent::Kind::Move, grab + (target - grab) * t});
        }
        platform->AtFrame(platform->Frame() + steps + 20,
                          engine::PointerEvent{engine::PointerEvent::Kind::Up, target});
        RunFrames(steps + 22);
    }
    // Presses the card, moves the copy's centre to `to` and holds it there until the copy has
    // caught up; answers with the release still to come (`Release` lets go).
    void HoldCardAt(int id, engine::Vec2 to) {
        const engine::Vec2 grab = CardPoint(id);
        const engine::Rect box = View(id)->Object().Transform().WorldBounds();
        const engine::Vec2 centre = ScreenOf({box.x + box.width / 2, box.y + box.height / 2, 0});
        const engine::Vec2 target = to + (grab - centre);
        using Kind = engine::PointerEvent::Kind;
        platform->AtFrame(platform->Frame(), engine::PointerEvent{Kind::Down, grab});
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            platform->AtFrame(platform->Frame() + i,
                              engine::PointerEvent{Kind::Move, grab + (target - grab) * t});
        }
        RunFrames(steps + 20);
        heldAt_ = target;
    }
    void Release() {
        platform->AtFrame(platform->Frame(),
                          engine::PointerEvent{engine::PointerEvent::Kind::Up, heldAt_});
        RunFrame();
    }
    engine::Vec2 heldAt_;

    void PressButton(int index) {
        const auto& buttons = Hud().GetParts().buttons;
        const engine::Rect box =
            buttons[static_cast<std::size_t>(index)]->Object().Transform().WorldBounds();
        Tap(ScreenOf({box.x + box.width / 2, box.y + box.height / 2, 0}));
    }
    void TapStock() {
        UI::CardStockView* pack = Pool().GetStockCardSpawned();
        ASSERT_NE(pack, nullptr);
        const engine::Rect box = pack->Object().Transform().WorldBounds();
        Tap(ScreenOf({box.x + box.width / 2, box.y + box.height / 2, 0}));
    }

    static int CardAt(int pile, int index) {
        const Data::PileData& p = *Model().GetPileDataOnDeck(pile);
        return p.ListCardInPile[static_cast<std::size_t>(index < 0 ? p.Count() + index : index)]
            ->ID;
    }

    std::unique_ptr<engine::backend::HeadlessPlatform> platform;
    std::unique_ptr<engine::Engine> engineLoop;
    std::shared_ptr<UI::BoardPresentationView> presentation;
    std::shared_ptr<Popup::RecordingPopupManager> popups;
    std::shared_ptr<Services::RecordingAnalyticsSink> analytics;
    UI::RecordingBoardSound sound;
    UI::AtlasCardPictures pictures{0};
};

}  // namespace board_test
