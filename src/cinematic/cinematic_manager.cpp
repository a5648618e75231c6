/*
 * Plays one of ten card animations after a win and later calls the caller's finish callback. Play
 * queues the start, which gathers the cards, lets ChooseId pick an id and jumps through
 * cinematicAction to the method that runs that animation. Sequences go through Run and tweens
 * through Track, so one teardown can stop them together. A next deal or a turned screen can end
 * the animation early: NotifyEndCinematic does the cleaning special to it, StopEverything halts
 * the rest and RestoreCards resets the cards. Build must have made the objects before Play is
 * called.
 */
#include "cinematic/cinematic_manager.h"

#include <algorithm>
#include <cmath>

#include "board/card_view.h"
#include "board/game_play_ui.h"
#include "board/mutil_resolution.h"
#include "cinematic/cinematic_layout.h"
#include "cinematic/circle_card_cinematic.h"
#include "cinematic/procedural_art.h"
#include "cinematic/shape_figure.h"
#include "cinematic/slt_view.h"
#include "cinematic/spider_view.h"
#include "config/remote_config_service.h"
#include "controller/game_controller.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/delayed_call.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/pool.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "model/game_model.h"

namespace Morvik::Spider::Cinematic {

using engine::SceneObject;
using engine::Tween;
using engine::Vec3;
namespace Wait = engine::Wait;

namespace {

// Set in OnCreated and cleared in OnDestroyed, so Instance returns null while no manager exists.
CinematicManager* gInstance = nullptr;
constexpr float kDegToRad = 3.14159265f / 180.0f;

// Anchored at the parent's centre with no size, so `at` is an offset in canvas units from the
// middle.
SceneObject& Point(engine::Scene& scene, const char* name, SceneObject& parent, engine::Vec2 at) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    o.Transform().SetSizeDelta({0, 0});
    o.Transform().SetAnchoredPosition(at);
    return o;
}

// A point that keeps its place relative to the canvas's edges: `at` is in portrait reference
// units (1080 x 1920), so the lines start and end off screen in either orientation.
SceneObject& Edge(engine::Scene& scene, const char* name, SceneObject& parent, engine::Vec2 at) {
    SceneObject& o = scene.CreateObject(name, &parent);
    // The anchor is a share of the parent, not an offset: the built-in lineStart[0] of (-760, 560)
    // gives x = 0.5 - 0.704 = -0.204, left of the canvas, and y = 0.5 + 0.292 = 0.792. A canvas of
    // another shape keeps the same shares.
    const engine::Vec2 anchor{0.5f + at.x / 1080, 0.5f + at.y / 1920};
    o.Transform().SetAnchors(anchor, anchor);
    o.Transform().SetSizeDelta({0, 0});
    return o;
}

// A faint dot where a figure's group of cards will stand.
engine::Template Marker() {
    return {"cinematic_marker", [](SceneObject& root) {
                root.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                root.Transform().SetSizeDelta({150, 150});
                auto& image = root.AddComponent<engine::UiImage>(Art::Dot());
                image.SetColor({1, 0.95f, 0.7f, 0.35f});
                // A marker must not catch the pointer meant for the board under it.
                image.SetHitTestable(false);
            }};
}

// Figure must be a component with Bind and InitItem, as both are called here on the new object.
template <typename Figure>
Figure& MakeFigure(engine::Scene& scene, const char* name, SceneObject& parent, engine::Vec2 start,
                   engine::Vec2 mid) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.Transform().StretchToParent();
    SceneObject& posStart = Point(scene, "PosStart", o, start);
    SceneObject& midPos = Point(scene, "MidPos", o, mid);
    auto& figure = o.AddComponent<Figure>();
    figure.Bind(posStart, midPos, Marker());
    figure.InitItem();
    // The figure stays hidden until IShapeStart switches it on; StopEverything hides it again.
    o.SetActive(false);
    return figure;
}

}  // namespace

// Carries the built pieces from Build to Wire, as the manager component is added only once they
// exist. The leading :: picks the figure classes, since the manager has methods of the same names.
struct CinematicManager::Parts {
    engine::CanvasScaler* scaler = nullptr;
    SceneObject* holder = nullptr;
    SceneObject* rotateCenter = nullptr;
    std::array<SceneObject*, 2> start{}, end{};
    SceneObject* target = nullptr;
    SpiderView* spider = nullptr;
    ::ClockCinematic* clock = nullptr;
    ::SquareCinematic* square = nullptr;
    ::TriangleCinematic* triangle = nullptr;
    Cinematic::CircleCardCinematic* circle = nullptr;
    SLTView* slt = nullptr;
    std::vector<float> canvasScale;
};

CinematicManager* CinematicManager::Instance() {
    return gInstance;
}

CinematicManager& CinematicManager::Build(engine::Scene& scene) {
    std::string error;
    const CinematicLayout layout = CinematicLayout::Load("cinematic/layout", &error);
    // An error is not fatal here: `layout` already holds the built-in values.
    if (!error.empty())
        engine::Log::Warning("cinematic: layout \"cinematic/layout\" not used (" + error +
                             "); the built-in layout plays instead");

    SceneObject& canvasObject = scene.CreateObject("CinematicCanvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    // Above the board; the pointer passes through to the board's own input blocker.
    canvas.SetSortingOrder(5);
    auto& scaler = canvasObject.AddComponent<engine::CanvasScaler>();
    // The same 1080 x 1920 that Edge divides by, so change both together.
    scaler.SetReferenceResolution({1080, 1920});
    canvasObject.AddComponent<engine::OpacityGroup>().SetBlocksInput(false);

    Parts parts;
    parts.scaler = &scaler;
    parts.canvasScale = layout.cinematicCanvasScale;
    SceneObject& holder = scene.CreateObject("CardHolder", &canvasObject);
    holder.Transform().StretchToParent();
    parts.holder = &holder;
    parts.rotateCenter = &Point(scene, "RotateCenter", canvasObject, {0, 0});
    for (int i = 0; i < 2; ++i) {
        parts.start[i] = &Edge(scene, "CardStartPos", canvasObject, layout.lineStart[i]);
        parts.end[i] = &Edge(scene, "CardEndPos", canvasObject, layout.lineEnd[i]);
    }
    parts.target = &Point(scene, "SpiderTarget", canvasObject, layout.spiderTarget);
    parts.clock = &MakeFigure<::ClockCinematic>(scene, "Clock", canvasObject, layout.clockStart,
                                                layout.clockMid);
    parts.square = &MakeFigure<::SquareCinematic>(scene, "Square", canvasObject, layout.squareStart,
                                                  layout.squareMid);
    parts.triangle = &MakeFigure<::TriangleCinematic>(scene, "Triangle", canvasObject,
                                                      layout.triangleStart, layout.triangleMid);
    // The figures' markers lie under the cards.
    holder.SetAsLastSibling();

    // Made after CardHolder was moved last, so the spider, the circle and the prepared pictures
    // come later among the siblings and lie over the cards.
    SceneObject& spider = Point(scene, "Spider", canvasObject, {0, 0});
    parts.spider = &spider.AddComponent<SpiderView>();
    parts.spider->Build();
    SceneObject& circle = Point(scene, "CircleCard", canvasObject, {0, 0});
    parts.circle = &circle.AddComponent<Cinematic::CircleCardCinematic>();
    parts.circle->Build();
    SceneObject& slt = scene.CreateObject("SLTView", &canvasObject);
    parts.slt = &slt.AddComponent<SLTView>();
    parts.slt->Build();

    // OnCreated uses none of the fields that Wire fills, so the component may exist before it is
    // wired.
    auto& manager = canvasObject.AddComponent<CinematicManager>();
    manager.Wire(parts);
    return manager;
}

void CinematicManager::Wire(const Parts& parts) {
    cvScale = parts.scaler;
    CardHolder = parts.holder;
    RotateCenter = parts.rotateCenter;
    CardStartPos = parts.start;
    CardEndPos = parts.end;
    _targetPos = parts.target;
    _spiderViewUsed = parts.spider;
    _clockScript = parts.clock;
    _squareScript = parts.square;
    _triangleScript = parts.triangle;
    _circleCardCinematic = parts.circle;
    _sltView = parts.slt;
    cinematicCanvasScale = parts.canvasScale;
}

void CinematicManager::OnCreated() {
    gInstance = this;
    // The position in this table is the cinematic id, so the order must match the ids in the
    // remote list, in testindex and in cinematicCanvasScale. ChooseId keeps the index below
    // kCinematicCount, which must not exceed the number of entries here.
    cinematicAction = {&CinematicManager::SpiderCinematic,     &CinematicManager::LineCinemaic,
                       &CinematicManager::RotateCinematic,     &CinematicManager::ClockCinematic,
                       &CinematicManager::SquareCinematic,     &CinematicManager::TriangleCinematic,
                       &CinematicManager::CircleCardCinematic, &CinematicManager::ThumbupCinematic,
                       &CinematicManager::StartCinematic,      &CinematicManager::FaceCinematic};
    if (UI::MutilResolution* screen = UI::MutilResolution::Instance()) {
        orientationTokens_.push_back(
            screen->OnPortraitChange.Subscribe([this] { OnOrientationChange(); }));
        orientationTokens_.push_back(
            screen->OnLandscapeChange.Subscribe([this] { OnOrientationChange(); }));
    }
    // Added beside any other handler rather than replacing it: the board and the popups may
    // listen to the start of the next deal too.
    MVC::GameController& controller = MVC::GameController::Instance();
    // Kept so that OnDestroyed can tell whether the singleton is still the one endToken_ came
    // from.
    controller_ = &controller;
    endToken_ = controller.OnEndCinematic.Subscribe([this] { OnEndCinematic(); });
}

void CinematicManager::OnDestroyed() {
    if (UI::MutilResolution* screen = UI::MutilResolution::Instance()) {
        // The tokens lie in the order OnCreated pushed them: 0 is portrait, 1 is landscape. With
        // no screen object at creation the list is empty and there is nothing to undo.
        if (orientationTokens_.size() == 2) {
            screen->OnPortraitChange.Unsubscribe(orientationTokens_[0]);
            screen->OnLandscapeChange.Unsubscribe(orientationTokens_[1]);
        }
    }
    orientationTokens_.clear();
    MVC::GameController& controller = MVC::GameController::Instance();
    // A token belongs to the controller that gave it, so a different controller is left alone.
    if (&controller == controller_)
        controller.OnEndCinematic.Unsubscribe(endToken_);
    // A newer manager may have taken over gInstance, and clearing it then would lose that one.
    if (gInstance == this)
        gInstance = nullptr;
}

// ---- choosing and starting ----

void CinematicManager::Play(std::vector<UI::CardView*> _cardViews,
                            std::function<void()> _FinishTimeCinematic) {
    // A second win without a new deal in between (a developer shortcut) first ends the one
    // still showing, so two cinematics never share the cards.
    if (playingId_ >= 0 || playCall_)
        OnEndCinematic();
    engine::DelayedCalls& delayed = GetScene().Delayed();
    // The start is queued, and until it fires playCall_ lets OnEndCinematic cancel it. The lambda
    // is mutable so that it can move `finish` out of its own capture.
    playCall_ = delayed.DelayAction(0, [this, cards = std::move(_cardViews),
                                        finish = std::move(_FinishTimeCinematic)]() mutable {
        playCall_ = 0;
        cardViewPtrs_.clear();
        cardViews.clear();
        // The two lists are filled in step, with null cards skipped, because Cards pairs them by
        // index.
        for (UI::CardView* card : cards) {
            if (!card)
                continue;
            cardViewPtrs_.push_back(card);
            cardViews.push_back(card->Object().Handle());
        }
        FinishTimeCinematic = std::move(finish);
        const int id = ChooseId();
        playingId_ = id;
        // The canvas is rescaled before the animation starts, as the sequences read world
        // positions from points on it.
        ChangeCinematicCanvas(id);
        (this->*cinematicAction[static_cast<std::size_t>(id)])();
        // The callback comes a fixed time after the start, whatever the animation is doing.
        // Nothing is stopped here, so the endless ones keep running behind the result.
        finishCall_ = GetScene().Delayed().DelayAction(kFinishSeconds, [this] {
            finishCall_ = 0;
            if (FinishTimeCinematic) {
                // Moved out and cleared before the call, so `finish` may itself start or end a
                // cinematic without being run a second time.
                std::function<void()> finish = std::move(FinishTimeCinematic);
                FinishTimeCinematic = nullptr;
                finish();
            }
        });
    });
}

int CinematicManager::ChooseId() {
    // Drawn first so that the fallbacks below have an id ready.
    const int random = std::uniform_int_distribution<int>(0, kCinematicCount - 1)(random_);
    // A testindex of 0 or more beats the remote order; a negative one turns the override off.
    if (testindex >= 0) {
        if (testindex < kCinematicCount)
            return testindex;
        engine::Log::Warning("cinematic: developer override " + std::to_string(testindex) +
                             " is not a cinematic id (0-9); playing " + std::to_string(random));
        return random;
    }
    const int first = GetFirstTimeCinematic();
    // -1 is the normal sign that the order is used up, and it falls through to the random id
    // without a warning; -2 or 10 would be logged.
    if (first >= kCinematicCount || first < -1) {
        engine::Log::Warning("cinematic: remote order names cinematic " + std::to_string(first) +
                             ", not an id (0-9); playing " + std::to_string(random));
        return random;
    }
    return first >= 0 ? first : random;
}

// Maps the number of wins to a place in the remote order. With ids [0,1,2,3] the first win reads
// index 0 and the fourth index 3; the fifth is past the end and gives -1, which ChooseId turns
// into a random id.
int CinematicManager::GetFirstTimeCinematic() {
    const std::string text = Config::RemoteConfigService::Instance().GetString(kRemoteKey);
    std::string error;
    std::optional<CinematicConfig> config = CinematicConfig::Parse(text, &error);
    if (!config) {
        engine::Log::Warning(std::string("cinematic: remote value \"") + kRemoteKey +
                             "\" unreadable (" + error + "); playing the first cinematic");
        return 0;
    }
    listCinematic = std::move(*config);
    const int n = MVC::GameModel::Instance().TotalDealWin();
    // With no win counted, the n - 1 below would be a negative index.
    if (n <= 0)
        return 0;
    if (n > static_cast<int>(listCinematic.idCinematic.size()))
        return -1;
    return listCinematic.idCinematic[static_cast<std::size_t>(n - 1)];
}

void CinematicManager::ChangeCinematicCanvas(int cinematicID) {
    if (IsPortrait()) {
        cvScale->SetMatchWidthOrHeight(0);
        return;
    }
    // The list comes from the layout and may be shorter than the ids, even empty; ids past its end
    // use the default. With the built-in list, id 1 gives 0.2 in landscape.
    const bool known =
        cinematicID >= 0 && cinematicID < static_cast<int>(cinematicCanvasScale.size());
    cvScale->SetMatchWidthOrHeight(known
                                       ? cinematicCanvasScale[static_cast<std::size_t>(cinematicID)]
                                       : kDefaultLandscapeMatch);
}

bool CinematicManager::IsPortrait() const {
    const engine::Screen& screen = GetScene().GetScreen();
    // A square screen counts as landscape.
    return screen.Width() < screen.Height();
}

// ---- ending ----

void CinematicManager::OnOrientationChange() {
    // With nothing playing, or once the result has been asked for, a turn of the screen changes
    // nothing here.
    if (!FinishTimeCinematic)
        return;
    std::function<void()> finish = std::move(FinishTimeCinematic);
    FinishTimeCinematic = nullptr;
    if (finishCall_)
        GetScene().Delayed().Cancel(finishCall_);
    finishCall_ = 0;
    // The cinematic was laid out for the other orientation: end it and leave the cards hidden
    // behind the result rather than half-way through a motion on the turned screen.
    if (NotifyEndCinematic) {
        // Run from a local, because the handlers set NotifyEndCinematic to null themselves and
        // would otherwise destroy the lambda they are running in.
        std::function<void()> clean = std::move(NotifyEndCinematic);
        clean();
    }
    StopEverything();
    RestoreCards(true);
    // Comes last, so the result opens after the animation has stopped and the cards are put away.
    // playingId_ and the card lists stay set, which lets the next deal or the next Play run
    // OnEndCinematic over the same cards.
    finish();
}

void CinematicManager::OnEndCinematic() {
    // The queued start may not have fired yet; cancelling it keeps its lambda from filling the
    // card lists after this cleanup.
    if (playCall_) {
        GetScene().Delayed().Cancel(playCall_);
        playCall_ = 0;
    }
    // The next deal is starting: a result still waiting would open over the new board.
    if (FinishTimeCinematic)
        engine::Log::Info("cinematic: next deal started before the result was asked for");
    FinishTimeCinematic = nullptr;
    if (finishCall_)
        GetScene().Delayed().Cancel(finishCall_);
    finishCall_ = 0;
    if (NotifyEndCinematic) {
        std::function<void()> clean = std::move(NotifyEndCinematic);
        clean();
    }
    StopEverything();
    RestoreCards(false);
    // Must follow RestoreCards, which finds its cards through these lists.
    cardViews.clear();
    cardViewPtrs_.clear();
    playingId_ = -1;
}

// Resets the shared pieces without looking at playingId_, so it works whichever cinematic was
// playing and may run twice in a row.
void CinematicManager::StopEverything() {
    StopAllSequences();
    sequences_.clear();
    for (const engine::TweenHandle& t : tweens_)
        t.Kill();
    tweens_.clear();
    lineQueue_[0].clear();
    lineQueue_[1].clear();
    if (_spiderViewUsed)
        _spiderViewUsed->Hide();
    if (_circleCardCinematic)
        _circleCardCinematic->Hide();
    if (_sltView)
        _sltView->Hide();
    // The list names the base type because the three pointers have different types.
    for (ShapeFigure* figure :
         std::initializer_list<ShapeFigure*>{_clockScript, _squareScript, _triangleScript}) {
        if (figure)
            figure->Object().SetActive(false);
    }
    if (RotateCenter)
        RotateCenter->Transform().SetLocalRotationZ(0);
    moveSpeed = 0;
}

// `keepHidden` matters only for a card under this canvas that its pool does not count as spawned:
// true hides it, false leaves it as it is. A spawned card under the canvas is moved off and hidden
// in both cases.
void CinematicManager::RestoreCards(bool keepHidden) {
    engine::TweenRunner& runner = GetScene().Tweens();
    SceneObject& canvas = Object();
    UI::GamePlayUI* hud = UI::GamePlayUI::Instance();
    for (UI::CardView* card : Cards()) {
        SceneObject& object = card->Object();
        SceneObject& picture = card->Picture().Object();
        // Moves and turns act on the card object and fades on its picture, so the tweens of both
        // must go before the resets, or a running one would overwrite them.
        runner.KillTweensOf(object);
        runner.KillTweensOf(picture);
        object.Transform().SetLocalRotationZ(0);
        object.Transform().SetLocalScale(1);
        picture.Transform().SetLocalRotationZ(0);
        picture.Transform().SetLocalScale(1);
        card->Picture().SetAlpha(1);
        // A card still out on the board leaves the cinematic's objects; one the board already
        // took back lies in its pool, which is where it belongs.
        if (object.IsChildOf(canvas) && GetScene().Pools().IsSpawned(object)) {
            SceneObject* home = hud ? &hud->FxHolderLowTrans() : nullptr;
            if (home)
                (void)card->SetParent(home);
            else
                object.SetParent(nullptr, engine::ParentMode::KeepWorld);
            object.SetActive(false);
        } else if (keepHidden && object.IsChildOf(canvas)) {
            object.SetActive(false);
        }
    }
}

// Returns the cards that still exist. cardViewPtrs_ holds plain pointers, so the handle at the
// same index is tested first. Lost cards leave no gap, so an index into the result need not match
// one into cardViewPtrs_.
std::vector<UI::CardView*> CinematicManager::Cards() const {
    std::vector<UI::CardView*> cards;
    for (std::size_t i = 0; i < cardViews.size(); ++i) {
        if (cardViews[i])
            cards.push_back(cardViewPtrs_[i]);
    }
    return cards;
}

void CinematicManager::Run(engine::Sequence sequence) {
    // Finished handles are dropped once the list passes 256. The turning star alone adds 1 + 104 +
    // 1 = 106 sequences for 104 cards.
    if (sequences_.size() > 256)
        std::erase_if(sequences_, [](const engine::SequenceHandle& s) { return s.IsDone(); });
    sequences_.push_back(StartSequence(std::move(sequence)));
}

void CinematicManager::Track(engine::TweenHandle handle) {
    // Finished tweens are dropped now and then so the endless lines do not grow the list.
    if (tweens_.size() > 512)
        std::erase_if(tweens_, [](const engine::TweenHandle& t) { return t.IsDone(); });
    tweens_.push_back(std::move(handle));
}

// Also true while only the queued start or the finish call is pending, so a pause between two
// motions does not read as idle before the result has been asked for.
bool CinematicManager::HasActivity() const {
    for (const engine::SequenceHandle& s : sequences_) {
        if (s.IsRunning())
            return true;
    }
    for (const engine::TweenHandle& t : tweens_) {
        if (t.IsActive())
            return true;
    }
    if (finishCall_ || playCall_)
        return true;
    return (_spiderViewUsed && _spiderViewUsed->IsAnimating()) ||
           (_circleCardCinematic && _circleCardCinematic->IsAnimating()) ||
           (_sltView && _sltView->IsAnimating());
}

bool CinematicManager::IsCinematicObject(const SceneObject& object) const {
    return &object == &Object() || object.IsChildOf(Object());
}

// ---- shared steps ----

void CinematicManager::HideCardPlay() {
    std::vector<UI::CardView*> cards = Cards();
    if (cards.empty())
        return;
    // Read once before the loop, so the cards gather at the x the last card had at the start.
    const float x = cards.back()->Object().Transform().Position().x;
    for (UI::CardView* card : cards) {
        (void)card->SetParent(CardHolder);
        card->Object().SetActive(true);
        // Slide and fade take 0.3 + 0.01 = 0.31 s, which is why ISpider and IPrepared wait 0.35 s
        // before they show their picture. Lengthen one and the other must follow.
        Track(Tween::Timeline()
                  .Append(Tween::MoveX(card->Object(), x, 0.3f))
                  .Append(Tween::Fade(card->Picture(), 0, 0.01f))
                  .SetTarget(card->Object())
                  .Start());
    }
}

std::vector<engine::Sprite> CinematicManager::CardFaces() const {
    std::vector<engine::Sprite> faces;
    for (UI::CardView* card : Cards()) {
        if (const auto& sprite = card->Picture().GetSprite())
            faces.push_back(*sprite);
    }
    // The won cards come king to ace, run after run; stepping through them 37 at a time (prime
    // to 104) mixes the ranks so neighbouring cells show different cards.
    std::vector<engine::Sprite> mixed;
    mixed.reserve(faces.size());
    // For 104 faces the picks run 0, 37, 74, 111 % 104 = 7 and so on, each face once. That holds
    // for a count that is not a multiple of 37; with no faces the loop and its modulo are skipped.
    for (std::size_t i = 0; i < faces.size(); ++i)
        mixed.push_back(faces[(i * 37) % faces.size()]);
    return mixed;
}

void CinematicManager::FadeOutAll() {
    // In a tour each card's sequence ends by calling this. The first call fades all the cards and
    // the flag turns the later ones away, until IShapeStart clears it for the next figure.
    if (shapeHidden_)
        return;
    shapeHidden_ = true;
    for (UI::CardView* card : Cards()) {
        Track(Tween::Timeline()
                  .Append(Tween::Fade(card->Picture(), 0, 0.25f))
                  .AppendCallback([ref = card->Object().Handle()] {
                      // The card could be gone when the fade ends, so the callback tests a handle.
                      if (ref)
                          ref->SetActive(false);
                  })
                  .SetTarget(card->Object())
                  .Start());
    }
}

// ---- 0: the spider ----

void CinematicManager::SpiderCinematic() {
    // Sets no NotifyEndCinematic: StopEverything hides the spider and RestoreCards resets the
    // cards, which is enough to end this one.
    Run(ISpider());
}

engine::Sequence CinematicManager::ISpider() {
    co_await Wait::Frame();
    HideCardPlay();
    co_await Wait::Seconds(0.35);
    _spiderViewUsed->InitAnimSpider(*_targetPos, IsPortrait());
}

// ---- 1: the two lines ----

void CinematicManager::LineCinemaic() {
    // ILine has no end of its own, so the launches and the flights already under way must both be
    // stopped from outside.
    NotifyEndCinematic = [this] {
        NotifyEndCinematic = nullptr;
        StopAllSequences();
        for (UI::CardView* card : Cards())
            GetScene().Tweens().KillTweensOf(card->Object());
    };
    Run(ILine());
}

engine::Sequence CinematicManager::ILine() {
    co_await Wait::Frame();
    std::vector<UI::CardView*> cards = Cards();
    // Goes from last to first, so card 0 is the last to join CardHolder.
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        (void)(*it)->SetParent(CardHolder);
        (*it)->Object().SetActive(true);
    }
    co_await Wait::Frame();
    lineQueue_[0].clear();
    lineQueue_[1].clear();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const int line = i % 2 == 1 ? 0 : 1;
        lineQueue_[static_cast<std::size_t>(line)].push_back(static_cast<int>(i));
        cards[i]->Object().Transform().SetPosition(
            CardStartPos[static_cast<std::size_t>(line)]->Transform().Position());
    }
    constexpr float kDuration = 3.5f;
    const float aspect = GetScene().MainCamera().Aspect();
    // Seconds between launches. At 1080 x 1920 the aspect is 0.5625, which gives 0.3; at 3:4 it is
    // 0.75, which gives 0.4. With a 3.5 s flight and a launch each 0.3 s about 12 cards are under
    // way per line, so a queue of 52 does not run dry.
    const double interval = !IsPortrait() ? 0.8 : (aspect > 0.625f ? 0.4 : 0.3);
    for (;;) {
        for (std::size_t line = 0; line < 2; ++line) {
            // An empty queue just misses this turn; cards come back to it when their flight ends.
            if (lineQueue_[line].empty())
                continue;
            // A card is either in its queue or in flight, as it leaves here and returns in
            // OnComplete. That keeps two moves from pulling at the same card.
            const int index = lineQueue_[line].front();
            lineQueue_[line].pop_front();
            UI::CardView* card = cards[static_cast<std::size_t>(index)];
            SceneObject& object = card->Object();
            // Both ends are read afresh at each launch, so later cards follow when the canvas
            // changes size.
            object.Transform().SetPosition(CardStartPos[line]->Transform().Position());
            Track(Tween::Move(object, CardEndPos[line]->Transform().Position(), kDuration)
                      .SetEase(engine::Ease::Linear)
                      .OnComplete([this, line, index] { lineQueue_[line].push_back(index); })
                      .Start());
        }
        co_await Wait::Seconds(interval);
    }
}

// ---- 2: the turning star ----

void CinematicManager::RotateCinematic() {
    NotifyEndCinematic = [this] {
        NotifyEndCinematic = nullptr;
        RotateCenter->Transform().SetLocalRotationZ(0);
        for (UI::CardView* card : Cards())
            card->Object().Transform().SetLocalRotationZ(0);
        StopAllSequences();
    };
    Run(IRotate());
}

engine::Sequence CinematicManager::IRotate() {
    co_await Wait::Frame();
    // Must be zero before the timelines start, or the wait below would count cards of an earlier
    // star.
    rotateDone_ = 0;
    std::vector<UI::CardView*> cards = Cards();
    const int n = static_cast<int>(cards.size());
    for (UI::CardView* card : cards)
        (void)card->SetParent(RotateCenter);
    for (int i = 0; i < n; ++i) {
        SceneObject& object = cards[static_cast<std::size_t>(i)]->Object();
        object.SetActive(true);
        // Spreads the cards evenly round the circle: with 104 cards, card 0 turns to 105 / 104 *
        // 360 = 363.5 degrees, card 1 to 360 and card 103 to 6.9, in steps of about 3.46.
        const float degrees = static_cast<float>(n - i + 1) / static_cast<float>(n) * 360;
        Track(Tween::Timeline()
                  .Append(Tween::Move(object, RotateCenter->Transform().Position(), 0.6f))
                  .Join(Tween::LocalRotateZ(object, degrees, 0.6f))
                  .AppendCallback([this] { ++rotateDone_; })
                  .SetTarget(object)
                  .Start());
        co_await Wait::Frame();
    }
    // The way out is taken from each card's final angle, so the turns must be over first. With no
    // cards 0 >= 0 holds at once.
    co_await Wait::Until([this, n] { return rotateDone_ >= n; });
    // Set before the sequences start, as they multiply each step by it.
    moveSpeed = 350;
    for (UI::CardView* card : cards)
        Run(IRotateOutwards(card));
    Run(IRotateCentre());
}

// Moves one card along its own up direction until it is moveDistance from the centre. It works in
// RotateCenter's space, so the turning centre carries the card round while it travels outwards.
engine::Sequence CinematicManager::IRotateOutwards(UI::CardView* card) {
    engine::RectTransform& t = card->Object().Transform();
    const float angle = t.LocalRotationZ() * kDegToRad;
    // The up axis turned by the card's angle: 0 degrees gives (0, 1) and 90 degrees gives (-1, 0).
    // It is worked out once, as the card's own turn is finished.
    const Vec3 up{-std::sin(angle), std::cos(angle), 0};
    for (;;) {
        const Vec3 p = t.LocalPosition();
        // Tested before each step, so a card may stop up to one frame's travel past moveDistance.
        if (std::hypot(p.x, p.y) >= moveDistance)
            co_return;
        t.SetLocalPosition(p + up * (engine::Time::Delta() * moveSpeed));
        co_await Wait::Frame();
    }
}

// Runs until it is stopped from outside. moveSpeed falls by 30 a second from 350 and settles near
// 150 after about 200 / 30 = 6.7 s. That slows only the cards' way out; the turn itself keeps
// RotateSpeed.
engine::Sequence CinematicManager::IRotateCentre() {
    for (;;) {
        const float dt = engine::Time::Delta();
        if (moveSpeed > 150)
            moveSpeed -= 30 * dt;
        engine::RectTransform& t = RotateCenter->Transform();
        t.SetLocalRotationZ(t.LocalRotationZ() + dt * RotateSpeed);
        co_await Wait::Frame();
    }
}

// ---- 3, 4, 5: the figures ----

void CinematicManager::CleanShape() {
    // The clock, the square and the triangle share this handler, which can interrupt them at any
    // stage, including the fade at the end.
    NotifyEndCinematic = nullptr;
    StopAllSequences();
    for (UI::CardView* card : Cards()) {
        GetScene().Tweens().KillTweensOf(card->Object());
        GetScene().Tweens().KillTweensOf(card->Picture().Object());
        card->Object().Transform().SetLocalScale(1);
    }
}

// Common opening of the three figures: brings the cards under CardHolder and sends them in groups
// of `per` to the first `targets` points. Callers await it, so they go on with the cards standing
// on their points. It returns early for a figure without points or when no cards are left, and
// callers must allow for both.
engine::Sequence CinematicManager::IShapeStart(ShapeFigure& figure, int per, int targets) {
    figure.Object().SetActive(true);
    shapeHidden_ = false;
    co_await Wait::Frame();
    std::vector<UI::CardView*> cards = Cards();
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        (void)(*it)->SetParent(CardHolder);
        (*it)->Object().SetActive(true);
    }
    co_await Wait::Seconds(0.5);
    const auto& list = figure.ListTarget();
    if (list.empty() || cards.empty() || per <= 0)
        co_return;
    int p = 0;
    engine::TweenHandle last;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // A new group begins at each multiple of `per`, but not past the last point: with 104
        // cards, per 8 and 12 targets, cards 0-7 go to point 0 and cards 88-103 to point 11.
        if (i > 0 && static_cast<int>(i) % per == 0 && p < targets - 1)
            ++p;
        last = Tween::Move(cards[i]->Object(),
                           list[static_cast<std::size_t>(p)]->Transform().Position(), 0.4f)
                   .SetEase(engine::Ease::Linear)
                   .Start();
        Track(last);
    }
    // The moves start together and each lasts 0.4 s, so waiting for the last one covers the rest.
    co_await last;
    co_await Wait::Seconds(0.3);
}

void CinematicManager::ClockCinematic() {
    NotifyEndCinematic = [this] { CleanShape(); };
    Run(IClock());
}

engine::Sequence CinematicManager::IClock() {
    ShapeFigure& figure = *_clockScript;
    // Kept at 1 or more because `per` is a divisor below: 104 cards give 8, but 5 cards would give
    // 0.
    const int per = std::max(1, static_cast<int>(Cards().size()) / 12);
    co_await IShapeStart(figure, per, 12);
    std::vector<UI::CardView*> cards = Cards();
    const auto& list = figure.ListTarget();
    // Each round moves the groups on by one point, so after six rounds group 0 stands on point 6,
    // half way round.
    for (int k = 1; k <= 6 && !list.empty(); ++k) {
        int p = k;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const int ii = static_cast<int>(i);
            // Matches the grouping in IShapeStart: with 104 cards the steps stop before card 96,
            // so cards 96-103 stay with the last group. In round k group g goes to point (k + g) %
            // 12.
            if (ii < per * 12 && ii > 0 && ii % per == 0)
                p = (p + 1) % 12;
            Track(Tween::Move(cards[i]->Object(),
                              list[static_cast<std::size_t>(p)]->Transform().Position(), 0.3f)
                      .SetEase(engine::Ease::Linear)
                      .SetDelay(static_cast<float>(ii % per) * 0.02f)
                      .Start());
        }
        // With per 8 the last card of a group starts 0.14 s late and lands at 0.44 s, after this
        // wait. Its next move is held back by the same 0.14 s and starts at 0.54 s, so its moves
        // do not overlap.
        co_await Wait::Seconds(0.4);
    }
    co_await Wait::Seconds(1);
    FadeOutAll();
}

void CinematicManager::SquareCinematic() {
    NotifyEndCinematic = [this] { CleanShape(); };
    Run(ITour(_squareScript, static_cast<int>(Cards().size()) / 4, 4));
}

void CinematicManager::TriangleCinematic() {
    NotifyEndCinematic = [this] { CleanShape(); };
    Run(ITour(_triangleScript, static_cast<int>(Cards().size()) / 3, 3));
}

engine::Sequence CinematicManager::ITour(ShapeFigure* figure, int per, int targets) {
    // The callers pass a plain division, which gives 0 for very few cards, and `per` is a divisor
    // here and in IShapeStart.
    per = std::max(1, per);
    co_await IShapeStart(*figure, per, targets);
    std::vector<UI::CardView*> cards = Cards();
    // The cards already stand on their points, so the first leg leads to the next one. On the
    // square with 104 cards, 26 to a group, group 0 heads for point 1 and group 3 for (3 + 1) % 4
    // = 0.
    int start = 1;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const int ii = static_cast<int>(i);
        if (ii < per * 12 && ii > 0 && ii % per == 0)
            start = (start + 1) % targets;
        // The sequences run side by side, and the delay strings the cards of a group out 0.03 s
        // apart.
        Run(ITourCard(*figure, cards[i], start, static_cast<float>(ii % per) * 0.03f));
    }
}

engine::Sequence CinematicManager::ITourCard(ShapeFigure& figure, UI::CardView* card, int indexMove,
                                             float delay) {
    const auto& list = figure.ListTarget();
    const int targets = static_cast<int>(list.size());
    // Without points there is nothing to index, and the modulo below would divide by zero.
    if (targets == 0)
        co_return;
    // Only the first leg has the delay. As each leg awaits its own tween, the spacing within a
    // group carries through all three.
    for (int leg = 0; leg < 3; ++leg) {
        engine::TweenHandle move =
            Tween::Move(card->Object(),
                        list[static_cast<std::size_t>(indexMove)]->Transform().Position(), 0.5f)
                .SetEase(engine::Ease::Linear)
                .SetDelay(leg == 0 ? delay : 0)
                .Start();
        Track(move);
        co_await move;
        indexMove = (indexMove + 1) % targets;
    }
    // The first card to get past this wait fades them all. On the square with 104 cards the last
    // of a group starts 25 * 0.03 = 0.75 s late, less than this second, so it lands before the
    // fade.
    co_await Wait::Seconds(1);
    FadeOutAll();
}

// ---- 6: the circle ----

void CinematicManager::CircleCardCinematic() {
    NotifyEndCinematic = [this] {
        NotifyEndCinematic = nullptr;
        StopAllSequences();
        for (UI::CardView* card : Cards()) {
            GetScene().Tweens().KillTweensOf(card->Object());
            GetScene().Tweens().KillTweensOf(card->Picture().Object());
            card->Object().Transform().SetLocalScale(1);
        }
    };
    Run(ICircle());
}

engine::Sequence CinematicManager::ICircle() {
    std::vector<UI::CardView*> cards = Cards();
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        (void)(*it)->SetParent(CardHolder);
        (*it)->Object().SetActive(true);
    }
    co_await Wait::Frame();
    const Vec3 centre = _circleCardCinematic->Object().Transform().Position();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // Card i leaves i * 0.002 s late, so the last of 104 starts at 0.206 s and has vanished at
        // 0.206 + 0.45 + 0.02 = 0.676 s.
        Track(Tween::Timeline()
                  .Append(Tween::Move(cards[i]->Object(), centre, 0.45f)
                              .SetEase(engine::Ease::Linear)
                              .SetDelay(static_cast<float>(i) * 0.002f))
                  .Append(Tween::Fade(cards[i]->Picture(), 0, 0.02f))
                  .SetTarget(cards[i]->Object())
                  .Start());
    }
    // The circle begins before the first card lands at 0.45 s, so the two motions overlap.
    co_await Wait::Seconds(0.25);
    _circleCardCinematic->InitAnimAppearCard(IsPortrait());
}

// ---- 7, 8, 9: the prepared pictures ----

void CinematicManager::ThumbupCinematic() {
    PlayPrepared("win_anim14");
}
void CinematicManager::StartCinematic() {
    PlayPrepared("win_anim7");
}
void CinematicManager::FaceCinematic() {
    PlayPrepared("win_anim13");
}

// The three prepared cinematics differ only in the clip name. The sequence keeps the bare pointer
// across its waits, so pass string literals, which last as long as the program.
void CinematicManager::PlayPrepared(const char* clip) {
    Run(IPrepared(clip));
}

engine::Sequence CinematicManager::IPrepared(const char* clip) {
    co_await Wait::Frame();
    HideCardPlay();
    co_await Wait::Seconds(0.35);
    // The faces can still be read at this point, because HideCardPlay fades the pictures without
    // taking their sprites away.
    _sltView->InitWinAnim(nullptr, 5, clip, CardFaces());
}

}  // namespace Morvik::Spider::Cinematic
