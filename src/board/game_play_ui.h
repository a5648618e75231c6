#pragma once
// GamePlayUI: the gameplay screen's heads-up display and the layers the board animations use.
//
//   Counters       OnUpdateResultUser, ResetGamePlay, the clock (every frame while started)
//   Buttons        hint, undo, play (pause menu), settings, themes
//   Layers         DragHolderTrans, PosStartTrans, FxHolderLowTrans, the input blocker
//   Board          CreateDeckView (animated new board), CreateDeckLastMove (restored board),
//                  LoadUIGamePlay, ResumeGame, pile views, foundation slots
//   Layout         OnOrientationChange, PortraitLayout, landscapeLayout, the height kept for
//                  things other than the piles (PlayZoneHeightInPixel)
//   End of game    PlayCinematicWin (a stand-in that calls on after the cinematic's delay)
//
// The input blocker is up while `DisableInput(true)` was the last call or while any action holds
// it (HoldInput / ReleaseInput): a stock deal or a run's flight holds it until it has fully
// ended, so a controller call that lowers the blocker for one landed card cannot open the board
// while other cards are still in flight.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/sequence.h"
#include "engine/texture_store.h"
#include "model/deck_data.h"
#include "model/result_data.h"

namespace engine {
class SceneObject;
class Text;
class OpacityGroup;
class CanvasScaler;
}  // namespace engine

namespace Morvik::Spider::UI {

class PileView;
class StockView;
class FoudationView;
class BoardTextInfo;
class IBoardSound;
class ICardPictureSource;
class HudButton;

class GamePlayUI final : public engine::Component {
  public:
    // Seconds the win cinematic plays before the result is asked for.
    static constexpr double kCinematicSeconds = 4.0;

    [[nodiscard]] static GamePlayUI* Instance();

    // Scene wiring (BoardScene builds the objects and hands them in).
    struct Parts {
        engine::CanvasScaler* gameplayCanvas = nullptr;
        engine::SceneObject* board = nullptr;
        engine::SceneObject* tableauLayout = nullptr;
        engine::SceneObject* topBar = nullptr;
        engine::SceneObject* buttonBar = nullptr;
        engine::SceneObject* noticeStrip = nullptr;
        engine::SceneObject* dragHolder = nullptr;
        engine::SceneObject* fxHolderLow = nullptr;
        engine::SceneObject* posStart = nullptr;
        engine::SceneObject* disableInput = nullptr;
        engine::SceneObject* background = nullptr;
        engine::SceneObject* safeArea = nullptr;
        engine::Text* txtScore = nullptr;
        engine::Text* txtTime = nullptr;
        engine::Text* txtMove = nullptr;
        engine::Text* txtMapId = nullptr;
        engine::OpacityGroup* buttonGroup = nullptr;
        StockView* stock = nullptr;
        FoudationView* foundation = nullptr;
        BoardTextInfo* boardTextInfo = nullptr;
        std::vector<HudButton*> buttons;  // hint, play, undo, settings, themes
        // The marker on the themes button telling that some theme was never picked.
        engine::SceneObject* themeNotify = nullptr;
    };
    void Bind(Parts parts, IBoardSound& sound, ICardPictureSource& pictures);

    // ---- services for the views ----
    [[nodiscard]] engine::SceneObject& DragHolderTrans() const { return *parts_.dragHolder; }
    [[nodiscard]] engine::SceneObject& PosStartTrans() const { return *parts_.posStart; }
    [[nodiscard]] engine::SceneObject& FxHolderLowTrans() const { return *parts_.fxHolderLow; }
    [[nodiscard]] IBoardSound& Sound() const { return *sound_; }
    [[nodiscard]] ICardPictureSource& Pictures() const { return *pictures_; }
    [[nodiscard]] StockView& Stock() const { return *parts_.stock; }
    [[nodiscard]] FoudationView& Foundation() const { return *parts_.foundation; }
    [[nodiscard]] BoardTextInfo& TextInfo() const { return *parts_.boardTextInfo; }
    [[nodiscard]] const Parts& GetParts() const { return parts_; }

    void DisableInput(bool isDisable);
    void HoldInput();
    void ReleaseInput();
    [[nodiscard]] bool IsInputDisabled() const;
    void EnableInputPile(int id, bool isEnable);
    [[nodiscard]] PileView* GetPileView(int idPile) const;
    [[nodiscard]] const std::vector<PileView*>& ListPileView() const { return listPileView_; }
    [[nodiscard]] std::vector<engine::SceneObject*> ListFoundationTrans() const;
    // The first slot with no card on screen and no run on its way to it, or -1.
    [[nodiscard]] int GetEmptyFoundation() const;
    void StopAllHintPileAndStock();
    void OnShowBoardTextInfo(const std::string& info, float duration);
    void OnCloseBoardTextInfo();
    // The gameplay canvas's height (the total for the spacing rule).
    [[nodiscard]] float CanvasHeight() const;
    float PlayZoneHeightInPixel = 0;
    bool IsGameStarted = false;
    // How many popups are open (the popup stack plugs itself in here); the clock stands still
    // while any is. Without one, no popup counts as open.
    std::function<int()> TotalPopupOnStack;

    // ---- counters ----
    void OnUpdateResultUser(const Data::ResultData& result);
    void ResetGamePlay();
    void ShowTime(float seconds);
    void SetDealLabel(const std::string& text);

    // ---- board ----
    void LoadUIGamePlay();
    void ResumeGame();
    void CreateDeckLastMove(const Data::DeckData& deck);

    // ---- layout ----
    void OnOrientationChange();
    void Portrait();
    void Landscape();
    void RecomputePlayZone();
    // Keeps the board, the counters and the buttons inside the screen's safe area.
    void ApplySafeArea();
    // Shows the theme's background picture (plain green when it cannot be read).
    void LoadBg(int idBg);
    // Shows the themes button's marker while some configured theme is not in the seen list.
    void RenewThemeNotify();
    [[nodiscard]] bool IsThemeNotifyShown() const;

    // ---- end of game ----
    void PlayCinematicWin(std::function<void()> onCompleted);
    [[nodiscard]] int CinematicCount() const { return cinematicCount_; }

    // Raised after the layout or the screen changed, so every card recomputes its spacing.
    static engine::Event<>& ReloadCardPadding();

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnFrame() override;
    void OnFirstFrame() override;

  private:
    void FitBackground();
    engine::Sequence CreateDeckView();
    void DespawnPileViews();
    void SpawnPileViews(const Data::DeckData& deck);
    void PortraitLayout();
    void landscapeLayout();
    void OnButton(int index);
    void UpdateInputBlocker();

    Parts parts_;
    IBoardSound* sound_ = nullptr;
    ICardPictureSource* pictures_ = nullptr;
    std::vector<PileView*> listPileView_;
    bool inputDisabled_ = false;
    int inputHolds_ = 0;
    bool isLeftHanded_ = false;
    int cinematicCount_ = 0;
    engine::SequenceHandle createDeck_;
    std::vector<engine::EventToken> tokens_;
    engine::EventToken screenToken_ = 0;
    engine::TextureId backgroundTexture_ = engine::kNoTexture;
};

}  // namespace Morvik::Spider::UI
