#pragma once
// CinematicManager: plays one of the ten win cinematics with the won cards' views, then hands
// over to the result (4 s after the start, at once when the screen turns), and cleans up when
// the next deal starts.
//
//   Build            makes the cinematic canvas (above the board, letting the pointer through)
//                    with the card holder, the turning centre, the lines, the spider, the
//                    circle, the three figures and the prepared-picture view
//   Play             the win: choose (developer override, remote order of the first wins, or
//                    random), lay out the canvas for the orientation, run the cinematic
//   GetFirstTimeCinematic, ChangeCinematicCanvas, OnOrientationChange, OnEndCinematic
//   the ten cinematics, by id:
//     0 SpiderCinematic      1 LineCinemaic        2 RotateCinematic   3 ClockCinematic
//     4 SquareCinematic      5 TriangleCinematic   6 CircleCardCinematic
//     7 ThumbupCinematic     8 StartCinematic      9 FaceCinematic
//
// Every cinematic is a timed sequence of this object; the ones that loop register their clean-up
// in NotifyEndCinematic. Whatever ran, the clean-up leaves each card unrotated, at scale 1,
// opaque and out of the cinematic's objects, so a pooled card view comes back to the board as
// it left it.
#include <array>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "cinematic/cinematic_config.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "engine/tween.h"

namespace engine {
class CanvasScaler;
class Scene;
class SceneObject;
struct Sprite;
}  // namespace engine

namespace Morvik::Spider::UI {
class CardView;
}

class ClockCinematic;
class SquareCinematic;
class TriangleCinematic;

namespace Morvik::Spider::Cinematic {

class SpiderView;
class CircleCardCinematic;
class SLTView;
class ShapeFigure;

class CinematicManager final : public engine::Component {
  public:
    static constexpr double kFinishSeconds = 4;
    static constexpr int kCinematicCount = 10;
    static constexpr float kDefaultLandscapeMatch = 0.2f;
    static constexpr const char* kRemoteKey = "first_install_cinematic_sequence";

    using Action = void (CinematicManager::*)();

    [[nodiscard]] static CinematicManager* Instance();
    // Builds the cinematic canvas and its objects into the scene (once per gameplay scene).
    static CinematicManager& Build(engine::Scene& scene);

    // The win: plays a cinematic with these card views and calls `finish` once, 4 s later.
    void Play(std::vector<UI::CardView*> cardViews, std::function<void()> finish);
    // The id the remote order gives this win, -1 for a random one, 0 when the order is broken.
    [[nodiscard]] int GetFirstTimeCinematic();
    void ChangeCinematicCanvas(int cinematicID);
    void OnOrientationChange();
    void OnEndCinematic();

    // Developer override: 0-9 plays that cinematic on every win; -1 chooses as usual.
    [[nodiscard]] int TestIndex() const { return testindex; }
    void SetTestIndex(int index) { testindex = index; }

    // ---- the cinematics ----
    void SpiderCinematic();
    void LineCinemaic();
    void RotateCinematic();
    void ClockCinematic();
    void SquareCinematic();
    void TriangleCinematic();
    void CircleCardCinematic();
    void ThumbupCinematic();
    void StartCinematic();
    void FaceCinematic();
    // Slides every card onto the last one and fades it out.
    void HideCardPlay();

    // ---- what is going on (for tests and the developer panel) ----
    // The id of the cinematic last started, -1 before the first and after a clean-up.
    [[nodiscard]] int PlayingId() const { return playingId_; }
    [[nodiscard]] bool IsFinishPending() const { return static_cast<bool>(FinishTimeCinematic); }
    // True while any sequence, tween or view animation of the cinematic still runs.
    [[nodiscard]] bool HasActivity() const;
    [[nodiscard]] bool IsCinematicObject(const engine::SceneObject& object) const;
    [[nodiscard]] engine::CanvasScaler& Scaler() const { return *cvScale; }
    [[nodiscard]] SpiderView& Spider() const { return *_spiderViewUsed; }
    [[nodiscard]] Cinematic::CircleCardCinematic& Circle() const { return *_circleCardCinematic; }
    [[nodiscard]] SLTView& PreparedView() const { return *_sltView; }
    [[nodiscard]] const std::vector<float>& CanvasScales() const { return cinematicCanvasScale; }

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    struct Parts;
    void Wire(const Parts& parts);
    void LoadCanvasScales();
    [[nodiscard]] int ChooseId();
    [[nodiscard]] bool IsPortrait() const;
    [[nodiscard]] std::vector<UI::CardView*> Cards() const;
    void Track(engine::TweenHandle handle);
    void Run(engine::Sequence sequence);
    void StopEverything();
    void RestoreCards(bool keepHidden);
    void CleanShape();
    [[nodiscard]] std::vector<engine::Sprite> CardFaces() const;
    void PlayPrepared(const char* clip);

    engine::Sequence ISpider();
    engine::Sequence ILine();
    engine::Sequence IRotate();
    engine::Sequence IRotateOutwards(UI::CardView* card);
    engine::Sequence IRotateCentre();
    engine::Sequence IShapeStart(ShapeFigure& figure, int per, int targets);
    engine::Sequence IClock();
    engine::Sequence ITour(ShapeFigure* figure, int per, int targets);
    engine::Sequence ITourCard(ShapeFigure& figure, UI::CardView* card, int indexMove, float delay);
    engine::Sequence ICircle();
    engine::Sequence IPrepared(const char* clip);
    void FadeOutAll();

    // Fields in the order the scene wiring fills them.
    engine::CanvasScaler* cvScale = nullptr;
    std::function<void()> NotifyEndCinematic;
    std::vector<Action> cinematicAction;
    std::vector<engine::Ref<engine::SceneObject>> cardViews;
    std::vector<UI::CardView*> cardViewPtrs_;
    std::function<void()> FinishTimeCinematic;
    int testindex = -1;
    engine::SceneObject* CardHolder = nullptr;
    engine::SceneObject* RotateCenter = nullptr;
    float moveSpeed = 0;
    float moveDistance = 700;
    float RotateSpeed = -30;
    std::array<engine::SceneObject*, 2> CardStartPos{};
    std::array<engine::SceneObject*, 2> CardEndPos{};
    engine::SceneObject* _targetPos = nullptr;
    SpiderView* _spiderViewUsed = nullptr;
    ::ClockCinematic* _clockScript = nullptr;
    ::SquareCinematic* _squareScript = nullptr;
    ::TriangleCinematic* _triangleScript = nullptr;
    Cinematic::CircleCardCinematic* _circleCardCinematic = nullptr;
    SLTView* _sltView = nullptr;
    CinematicConfig listCinematic;
    std::vector<float> cinematicCanvasScale;

    int playingId_ = -1;
    std::uint64_t finishCall_ = 0;
    std::uint64_t playCall_ = 0;
    std::vector<engine::TweenHandle> tweens_;
    std::vector<engine::SequenceHandle> sequences_;
    std::array<std::deque<int>, 2> lineQueue_;
    int rotateDone_ = 0;
    bool shapeHidden_ = false;
    std::mt19937 random_{std::random_device{}()};
    std::vector<engine::EventToken> orientationTokens_;
    engine::EventToken endToken_ = 0;
    void* controller_ = nullptr;
};

}  // namespace Morvik::Spider::Cinematic
