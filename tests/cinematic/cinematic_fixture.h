#pragma once
// The board fixture with the win played by the real cinematics: the controller's presentation
// is a CinematicPresentation over the board's views, and the scene holds a CinematicManager.
// A win is made the way a player makes it: the last Ace is dragged onto the last open run.
#include <cmath>

#include "board/board_fixture.h"
#include "board/mutil_resolution.h"
#include "cinematic/cinematic_manager.h"
#include "cinematic/cinematic_presentation.h"
#include "cinematic/circle_card_cinematic.h"
#include "cinematic/slt_view.h"
#include "cinematic/spider_view.h"
#include "config/remote_config_service.h"
#include "controller/controller_fixture.h"
#include "engine/canvas.h"
#include "engine/pool.h"

namespace cinematic_test {

using namespace Morvik::Spider;

class CinematicTest : public board_test::BoardTest {
  public:
    void SetUp() override { StartWith(1080, 1920); }

    void StartWith(int width, int height, bool portraitLayout = true) {
        Config::RemoteConfigService::Instance().Reset();
        Start(width, height, false, portraitLayout);
        // The board fixture wired the plain presentation; the controller gets the cinematic one.
        cinematicPresentation = std::make_shared<Cinematic::CinematicPresentation>(presentation);
        MVC::GameController::Dependencies deps;
        deps.presentation = cinematicPresentation;
        deps.popups = popups;
        deps.scheduler = std::make_shared<UI::EngineScheduler>(engineLoop->GetScene().Delayed());
        deps.clock = std::make_shared<MVC::FixedClock>(Utils::DateTime(2026, 3, 31, 10, 0, 0));
        deps.yearStore = std::make_shared<MVC::MemoryDailyYearStore>();
        MVC::GameController::ResetInstance(std::move(deps));
        manager = &Cinematic::CinematicManager::Build(Scene());
        RunFrame();
    }

    void TearDown() override {
        BoardTest::TearDown();
        Config::RemoteConfigService::Instance().Reset();
    }

    static Cinematic::CinematicManager& Manager() {
        return *Cinematic::CinematicManager::Instance();
    }

    // Seven runs home, the eighth one Ace short; dragging the Ace onto its run wins.
    void WinByPointer() {
        Resume(controller_test::MakeBoard(
            {"KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S", "AS", "", "", "", "", "", "", "", ""}, {}, 7));
        const int ace = CardAt(1, 0);
        HoldCardAt(ace, PileDropPoint(0));
        Release();
        for (int i = 0; i < 600 && cinematicPresentation->WinCount() == 0; ++i)
            RunFrame();
        ASSERT_TRUE(Model().IsWinGame());
        ASSERT_EQ(cinematicPresentation->WinCount(), 1);
        wonCards = Cinematic::CinematicPresentation::FoundationCards();
        ASSERT_EQ(wonCards.size(), 104u);
        winFrame = platform->Frame();
    }
    double SecondsSinceWin() const { return (platform->Frame() - winFrame) / 60.0; }
    void RunUntil(double secondsSinceWin) {
        while (SecondsSinceWin() < secondsSinceWin)
            RunFrame();
    }
    int ResultPopups() const {
        int n = 0;
        for (const auto& shown : popups->shown)
            n += shown.type == Popup::PopupType::Popup_Result ? 1 : 0;
        return n;
    }

    // Every card view the cinematic had, and the whole scene, as a new deal needs them.
    void ExpectCleanBoard() {
        for (UI::CardView* card : wonCards) {
            const engine::SceneObject& object = card->Object();
            EXPECT_FLOAT_EQ(object.Transform().LocalRotationZ(), 0) << card->Id;
            EXPECT_FLOAT_EQ(object.Transform().LocalScale().x, 1) << card->Id;
            EXPECT_FLOAT_EQ(card->Picture().Object().Transform().LocalScale().x, 1) << card->Id;
            EXPECT_FLOAT_EQ(card->Picture().GetColor().a, 1) << card->Id;
            EXPECT_FALSE(Manager().IsCinematicObject(object))
                << card->Id << " left in the cinematic";
            EXPECT_FALSE(Scene().Tweens().IsMoving(object)) << card->Id;
        }
        EXPECT_FALSE(Manager().HasActivity());
        EXPECT_EQ(Manager().PlayingId(), -1);
        const int faces = Scene().Pools().GetPool(Cinematic::SLTView::kFacePool);
        EXPECT_EQ(Scene().Pools().SpawnedCount(faces), 0) << "card-face copies out of their pool";
        EXPECT_FALSE(Manager().Spider().Object().ActiveSelf());
        EXPECT_FALSE(Manager().Circle().Object().ActiveSelf());
        EXPECT_EQ(Manager().Circle().State(), 0);
        EXPECT_FALSE(Manager().PreparedView().Object().ActiveSelf());
        // The new deal's cards all lie on the board, upright and opaque.
        int onBoard = 0;
        for (UI::CardView* card : Pool().ListCardView()) {
            EXPECT_FALSE(Manager().IsCinematicObject(card->Object()));
            EXPECT_FLOAT_EQ(card->Object().Transform().RotationZ(), 0);
            EXPECT_FLOAT_EQ(card->Picture().GetColor().a, 1);
            onBoard += card->Object().ActiveInHierarchy() ? 1 : 0;
        }
        EXPECT_GT(onBoard, 0);
    }

    std::shared_ptr<Cinematic::CinematicPresentation> cinematicPresentation;
    Cinematic::CinematicManager* manager = nullptr;
    std::vector<UI::CardView*> wonCards;
    int winFrame = 0;
};

}  // namespace cinematic_test
