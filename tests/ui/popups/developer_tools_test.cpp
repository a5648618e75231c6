// The developer panels in the running game: absent from a normal start, and in a --developer
// run the admin popup's load map and change cinematic, and the cheat panel's near-win board
// won by one scripted drag. Everything is typed and pressed as a developer would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/cheat_ui.h"
#include "app/popup_tools_admin.h"
#include "app/tools_gameplay.h"
#include "board/board_text_info.h"
#include "board/card_view.h"
#include "board/game_play_ui.h"
#include "board/pile_view.h"
#include "board/pool_manager.h"
#include "cinematic/cinematic_manager.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/text_field.h"
#include "model/deal_loader.h"
#include "model/level_data.h"
#include "services/atomic_file.h"
#include "ui/popups/online_game_fixture.h"
#include "ui/x_button.h"

namespace popups_test {
namespace {

using Morvik::Spider::Cinematic::CinematicManager;
using Morvik::Spider::MVC::GameModel;
using Morvik::Spider::Popup::PopupType;
using Morvik::Spider::Tools::CheatUI;
using Morvik::Spider::Tools::PopupToolsAdmin;
using Morvik::Spider::Tools::ToolsGameplay;
namespace UI = Morvik::Spider::UI;
namespace Data = Morvik::Spider::Data;

// Turns the current deck into text, so two boards can be compared as strings and a difference
// shows up in the failure message.
std::string BoardJson() {
    Data::Json json;
    Data::to_json(json, GameModel::Instance().DeckData);
    return json.dump();
}

// Adds keyboard and text input to the online fixture. Each test calls StartGame itself, because
// the developer flag has to be chosen before the game starts.
class DeveloperToolsTest : public OnlineGameTest {
  protected:
    // The key is queued for the current frame and takes effect only as frames run, so the short
    // run is part of the press.
    void PressKey(engine::Key key) {
        platform.PressKey(platform.Frame(), key);
        RunSeconds(0.1);
    }
    // Taps the field and types into it (the earlier text erased first).
    void TypeInto(engine::TextField* field, const std::string& text) {
        ASSERT_NE(field, nullptr);
        Tap(field->Object());
        ASSERT_TRUE(field->Focused());
        // The length is taken once up front, since the value shrinks with every Backspace. Each
        // key press gets its own frame.
        for (std::size_t i = 0, n = field->Value().size(); i < n; ++i) {
            platform.PressKey(platform.Frame(), engine::Key::Backspace);
            Frame();
        }
        platform.TypeText(platform.Frame(), text);
        RunSeconds(0.05);
        // An assertion here ends only this helper, not the test that called it.
        ASSERT_EQ(field->Value(), text);
    }
    // Callers check the result for null before using it, since the key may not have opened the
    // popup.
    PopupToolsAdmin* OpenAdmin() {
        PressKey(engine::Key::ToolsAdmin);
        Settle();
        return Top<PopupToolsAdmin>();
    }
    std::string Notice() { return UI::GamePlayUI::Instance()->TextInfo().Text(); }
};

TEST_F(DeveloperToolsTest, ANormalStartHasNoPanelsAndItsKeysDoNothing) {
    StartGame({});
    // Taken before any key is pressed, so the last check can show that even the near-win shortcut
    // left the deal alone.
    const std::string board = BoardJson();
    for (engine::Key key :
         {engine::Key::ToolsAdmin, engine::Key::ToolsCheat, engine::Key::ToolsNearWin})
        PressKey(key);
    Settle();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
    EXPECT_EQ(ToolsGameplay::Instance(), nullptr);
    EXPECT_EQ(CheatUI::Instance(), nullptr);
    // Looks in the scene as well as at the singleton, so a panel that was created but not
    // registered would still be noticed.
    EXPECT_EQ(engine_->GetScene().FindObject("CheatUI"), nullptr);
    EXPECT_EQ(BoardJson(), board);
}

TEST_F(DeveloperToolsTest, LoadMapStartsTheNamedDealAndAMissingOneLeavesTheBoard) {
    StartGame({.developer = true});
    engine::LogCapture log;
    PopupToolsAdmin* admin = OpenAdmin();
    ASSERT_NE(admin, nullptr);
    const int dealsBefore = GameModel::Instance().TotalDealPlayed();
    // The two fields together form the resource path: type 1 and name Map_1_3 give
    // Data/Type1/Map_1_3.
    TypeInto(admin->InputTypeCard(), "1");
    TypeInto(admin->InputNameMap(), "Map_1_3");
    Tap(admin->LoadMapButton());
    ASSERT_TRUE(Playable());
    EXPECT_FALSE(Popups().IsOnStack(PopupType::ToolsAdmin));
    EXPECT_TRUE(log.Contains("Path get: Data/Type1/Map_1_3"));
    EXPECT_TRUE(log.Contains("Load path: Data/Type1/Map_1_3"));
    EXPECT_EQ(GameModel::Instance().TotalDealPlayed(), dealsBefore + 1);
    // The expected board is built here straight from the map file, apart from the running game,
    // and then compared in the same JSON form as the live deck.
    auto level = Data::ParseLevelData(*engine::Resources::LoadText("Data/Type1/Map_1_3"));
    ASSERT_TRUE(level);
    Data::Json expected;
    Data::to_json(expected,
                  Morvik::Spider::MVC::DealLoader::CreateDeckDataFromListCard(level->ListCard));
    EXPECT_EQ(BoardJson(), expected.dump());

    // The popup keeps what was typed; a name that is not there changes nothing on the board.
    admin = OpenAdmin();
    ASSERT_NE(admin, nullptr);
    // Only the name is typed again; the type field still holds 1, which is why the failing path
    // also starts with Data/Type1.
    TypeInto(admin->InputNameMap(), "NoSuchMap");
    Tap(admin->LoadMapButton());
    ASSERT_TRUE(Playable());
    EXPECT_TRUE(log.Contains("Can't load level map : Data/Type1/NoSuchMap"));
    EXPECT_EQ(Notice(), "Can't load level map : Data/Type1/NoSuchMap");
    EXPECT_EQ(BoardJson(), expected.dump());

    // A suit count that is not a whole number stops the load before anything happens.
    admin = OpenAdmin();
    ASSERT_NE(admin, nullptr);
    TypeInto(admin->InputTypeCard(), "one");
    // The earlier loads logged "Path get: " too, so without clearing, the check that this load
    // never got that far would fail.
    log.Clear();
    Tap(admin->LoadMapButton());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"one\" is not a whole number"));
    EXPECT_FALSE(log.Contains("Path get: "));
    EXPECT_TRUE(Popups().IsOnStack(PopupType::ToolsAdmin));
    Tap(admin->CloseButton());
    Settle();
    EXPECT_FALSE(Popups().IsOnStack(PopupType::ToolsAdmin));
}

TEST_F(DeveloperToolsTest, ChangeCinematicStoresAWholeNumberCappedAtNineAndIgnoresOtherText) {
    StartGame({.developer = true});
    PopupToolsAdmin* admin = OpenAdmin();
    ASSERT_NE(admin, nullptr);
    CinematicManager* cinematics = CinematicManager::Instance();
    ASSERT_NE(cinematics, nullptr);
    // The rows depend on their order, because a refused text must leave the index set by an
    // earlier row. 12 is capped to 9 and abc keeps that 9; 4 is stored and 4x keeps the 4 rather
    // than being read up to its first letter.
    const struct {
        const char* typed;
        int stored;  // the test index afterwards
        bool notice;
    } cases[] = {{"12", 9, true},  {"abc", 9, false}, {"4", 4, true},
                 {"4x", 4, false}, {"", 4, false},    {"9", 9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Closes the notice of the previous row and gives it half a second to go. Otherwise its
        // alpha could still be above zero and a refused text would seem to have been confirmed.
        UI::GamePlayUI::Instance()->OnCloseBoardTextInfo();
        RunSeconds(0.5);
        TypeInto(admin->InputIndexCinematic(), c.typed);
        Tap(admin->ChangeCinematicButton());
        EXPECT_EQ(cinematics->TestIndex(), c.stored);
        const UI::BoardTextInfo& info = UI::GamePlayUI::Instance()->TextInfo();
        EXPECT_EQ(info.Alpha() > 0, c.notice);
        if (c.notice) {
            EXPECT_EQ(info.Text(), "Change completed");
        }
    }
}

TEST_F(DeveloperToolsTest, TheCheatPanelsNearWinBoardIsWonByOneDrag) {
    StartGame({.developer = true});
    CheatUI* cheat = CheatUI::Instance();
    ASSERT_NE(cheat, nullptr);
    EXPECT_FALSE(cheat->IsShown()) << "created hidden";
    PressKey(engine::Key::ToolsCheat);
    ASSERT_TRUE(cheat->IsShown());
    // The field opens filled with the player's current level.
    EXPECT_EQ(cheat->LevelInput()->Value(), std::to_string(GameModel::Instance().LevelUser));

    Tap(cheat->WinButton());
    EXPECT_FALSE(cheat->IsShown());
    ASSERT_TRUE(Playable());
    EXPECT_TRUE(GameModel::Instance().gameState.moveHistory.empty());
    // Thirteen cards are exactly one run from king to ace. It lies split over two piles, so the
    // game is not yet won but a single joining move completes it.
    EXPECT_EQ(GameModel::Instance().DeckData.GetTotalCardOnPile(), 13);
    EXPECT_FALSE(GameModel::Instance().IsWinGame());

    // The run from the jack down lies on pile 9; the king and queen of its suit on pile 7.
    UI::PoolManager& pool = *UI::PoolManager::Instance();
    UI::CardView* jack = pool.GetCardSpawned(9);
    UI::CardView* queen = pool.GetCardSpawned(19);
    ASSERT_NE(jack, nullptr);
    ASSERT_NE(queen, nullptr);
    // Positions are read from the live views after the board is playable, so the drag follows the
    // layout instead of fixed coordinates.
    const engine::Rect from = jack->Object().Transform().WorldBounds();
    const engine::Rect onto = queen->Object().Transform().WorldBounds();
    auto& camera = engine_->GetScene().MainCamera();
    // Grabs the jack 8 units inside its edge rather than at its centre, since the rest of the run
    // lies on top of it and a press in the middle could take a lower card.
    const engine::Vec2 grab =
        camera.WorldToScreen({from.x + from.width / 2, from.y + from.height - 8, 0});
    const engine::Vec2 drop =
        camera.WorldToScreen({onto.x + onto.width / 2, onto.y + onto.height / 2 - 40, 0});
    // The whole drag is queued in advance by frame number; nothing moves until RunUntil runs the
    // frames. Twelve moves cover the way in equal parts: move 6 is halfway and move 12 is exactly
    // on the drop point. The button is released at frame 32, twenty frames after the last move, so
    // the pointer is at rest by then.
    const int start = platform.Frame();
    platform.AtFrame(start, engine::PointerEvent{engine::PointerEvent::Kind::Down, grab});
    for (int i = 1; i <= 12; ++i)
        platform.AtFrame(start + i,
                         engine::PointerEvent{engine::PointerEvent::Kind::Move,
                                              grab + (drop - grab) * (static_cast<float>(i) / 12)});
    platform.AtFrame(start + 32, engine::PointerEvent{engine::PointerEvent::Kind::Up, drop});
    ASSERT_TRUE(RunUntil([] { return GameModel::Instance().IsWinGame(); }, 5));
    // The win sequence has begun: the cinematic holds the result popup back.
    EXPECT_TRUE(RunUntil(
        [cinematics = CinematicManager::Instance()] {
            // Either state is accepted, as the cinematic may be playing already or may only be
            // pending when the condition is checked.
            return cinematics->PlayingId() >= 0 || cinematics->IsFinishPending();
        },
        5));
}

TEST_F(DeveloperToolsTest, TheWKeyInstallsTheNearWinBoardUnlessATextFieldIsTyping) {
    StartGame({.developer = true});
    // The board as dealt; the first W must leave it equal to this text and the second must change
    // it.
    const std::string dealt = BoardJson();
    // Typing a W into the cheat panel's level input is text, not the shortcut.
    PressKey(engine::Key::ToolsCheat);
    CheatUI* cheat = CheatUI::Instance();
    ASSERT_NE(cheat, nullptr);
    Tap(cheat->LevelInput()->Object());
    // Without focus in the field the next key press would be the shortcut, and the test would no
    // longer cover typing.
    ASSERT_TRUE(cheat->LevelInput()->Focused());
    PressKey(engine::Key::ToolsNearWin);
    EXPECT_EQ(BoardJson(), dealt);
    PressKey(engine::Key::ToolsCheat);  // hiding the panel gives up the focus
    EXPECT_FALSE(cheat->IsShown());
    EXPECT_EQ(engine::TextField::Current(), nullptr);

    // The same key as before, now with no field focused, so the difference in outcome comes from
    // the focus alone.
    PressKey(engine::Key::ToolsNearWin);
    ASSERT_TRUE(Playable());
    EXPECT_NE(BoardJson(), dealt);
    EXPECT_EQ(GameModel::Instance().DeckData.GetTotalCardOnPile(), 13);
}

TEST_F(DeveloperToolsTest, WriteDataKeepsTheBoardAndABrokenNearWinBoardChangesNothing) {
    StartGame({.developer = true});
    ToolsGameplay* tools = ToolsGameplay::Instance();
    ASSERT_NE(tools, nullptr);
    const std::string board = BoardJson();
    ASSERT_TRUE(tools->WriteData());
    // WriteData writes into the test's own folder under the name ToolsGameplay gives, and the file
    // is read back from there.
    auto written = Morvik::Spider::Services::AtomicFile::Read(folder.Path() + "/" +
                                                              ToolsGameplay::kEndDataFile);
    ASSERT_TRUE(written);
    // Parsed and dumped again so that spacing in the file does not matter, only its content.
    EXPECT_EQ(Data::Json::parse(*written).dump(), board);

    // A damaged or missing near-win board is logged and the board stays as it was.
    const std::string content = engine::Resources::ContentRoot();
    test_support::TempFolder broken;
    // Three kinds of damage: JSON cut off in the middle, valid JSON without any piles, and no file
    // at all. The last row has no text and removes what the earlier rows wrote.
    for (const char* text : {"{\"ListPile\": [", "{}", ""}) {
        SCOPED_TRACE(text);
        if (*text != '\0') {
            // The stream is a temporary that closes at the end of this statement, so the text is
            // on disk before the cheat reads it.
            std::ofstream(broken.Path() + "/EndData.json") << text;
        } else {
            std::filesystem::remove(broken.Path() + "/EndData.json");
        }
        engine::LogCapture log;
        engine::Resources::SetContentRoot(broken.Path());
        const bool installed = tools->CheatOnlyOneMoreStep();
        // Restored before the result is checked, so a failing expectation cannot leave the game
        // reading from the broken folder.
        engine::Resources::SetContentRoot(content);
        EXPECT_FALSE(installed);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "near-win board"));
        EXPECT_EQ(BoardJson(), board);
    }
}

TEST_F(DeveloperToolsTest, CheatLevelTakesAWholeNumberAndTheOtherCheatsAddOne) {
    StartGame({.developer = true});
    CheatUI* cheat = CheatUI::Instance();
    ASSERT_NE(cheat, nullptr);
    PressKey(engine::Key::ToolsCheat);
    GameModel& model = GameModel::Instance();
    TypeInto(cheat->LevelInput(), "7");
    Tap(cheat->SetLevelButton());
    EXPECT_EQ(model.LevelUser, 7);
    EXPECT_FALSE(cheat->IsShown());

    PressKey(engine::Key::ToolsCheat);
    // Reopening shows the level just set, so the panel reads the model again instead of keeping
    // old text.
    EXPECT_EQ(cheat->LevelInput()->Value(), "7");
    // Text with a digit in it is still refused as a whole; the 7 in x7 is not picked out.
    TypeInto(cheat->LevelInput(), "x7");
    Tap(cheat->SetLevelButton());
    EXPECT_EQ(model.LevelUser, 7);
    EXPECT_TRUE(cheat->IsShown()) << "a refused level leaves the panel up";

    // Trophies are compared with the count just before the taps, so the test does not depend on
    // how many a new game starts with.
    const int trophies = model.TotalTrophy;
    // The panel is still up after the refusal, so both buttons can be tapped without opening it
    // again. The field still holds x7, so the 8 must come from the model's level 7 and not from
    // the typed text.
    Tap(cheat->AddLevelButton());
    Tap(cheat->TrophyButton());
    EXPECT_EQ(model.LevelUser, 8);
    EXPECT_EQ(model.TotalTrophy, trophies + 1);
}

}  // namespace
}  // namespace popups_test
