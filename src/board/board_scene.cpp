/*
 * Builds the gameplay board as a tree of scene objects and returns its HUD and card pool. Build
 * first creates the canvas with its background, then a safe area holding board, counters and
 * buttons, then the drag and effect layers, and last the invisible input blocker. Views are added
 * once the objects they are bound to exist. The HUD receives its objects in one Parts record, and
 * is reset and laid out only after that and after the orientation handlers are in place. The small
 * helpers above Build supply the shared plate picture and the stretched child objects and labels.
 */
#include "board/board_scene.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "board/board_text_info.h"
#include "board/card_picture_source.h"
#include "board/foudation_view.h"
#include "board/game_play_ui.h"
#include "board/hud_button.h"
#include "board/idle_hint_view.h"
#include "board/mutil_resolution.h"
#include "board/pool_manager.h"
#include "board/stock_view.h"
#include "engine/canvas.h"
#include "engine/graphics.h"
#include "engine/layout.h"
#include "engine/scene.h"
#include "engine/screen.h"

namespace Morvik::Spider::UI {

using engine::SceneObject;
using engine::Vec2;

namespace {

// A white rounded rectangle for nine-sliced plates (buttons, strips).
engine::Sprite RoundedPlate() {
    // The handle is kept between calls, so the notice and the five buttons share one texture. It
    // is drawn again only when the store no longer knows the handle.
    static engine::TextureId texture = engine::kNoTexture;
    constexpr int kSize = 64, kRadius = 20;
    if (texture == engine::kNoTexture || !engine::TextureStore::Get(texture)) {
        engine::ImageData image;
        image.width = image.height = kSize;
        image.rgba.resize(kSize * kSize * 4);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // (cx, cy) is the point of the inner square, 20 to 44 on both axes, that lies
                // nearest to the pixel's centre. Along a straight edge only one coordinate is
                // clamped; in a corner both are, and that makes the corner round.
                const float cx = std::clamp(static_cast<float>(x) + 0.5f, float(kRadius),
                                            float(kSize - kRadius));
                const float cy = std::clamp(static_cast<float>(y) + 0.5f, float(kRadius),
                                            float(kSize - kRadius));
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // The extra half pixel gives the edge a ramp one pixel wide instead of a hard
                // step. Pixel (0, 0) has d = 27.6 and gets alpha 0; pixel (32, 0) has d = 19.5 and
                // is fully opaque; d = 20 would give one half.
                const float a = std::clamp(kRadius - d + 0.5f, 0.0f, 1.0f);
                std::uint8_t* p = &image.rgba[static_cast<std::size_t>((y * kSize + x) * 4)];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(a * 255);
            }
        }
        texture = engine::TextureStore::Create(std::move(image));
    }
    engine::Sprite sprite;
    sprite.texture = texture;
    sprite.rect = {0, 0, kSize, kSize};
    // The fixed border is 22 on each side, two more than the radius, so the curve and its soft
    // edge stay out of the stretched part. That leaves 64 - 44 = 20 pixels in the middle to
    // stretch.
    for (int& b : sprite.border)
        b = kRadius + 2;
    sprite.name = "plate";
    return sprite;
}

// The new object fills its parent. Callers that want a margin move the offsets afterwards, as the
// notice plate and the button captions do.
SceneObject& Child(engine::Scene& scene, const char* name, SceneObject& parent) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.Transform().StretchToParent();
    return o;
}

// A text that fills its parent and is centred vertically. It takes no pointer hits, so a press
// goes to whatever lies beneath the words.
engine::Text& Label(engine::Scene& scene, const char* name, SceneObject& parent, float size,
                    engine::TextAlignH align) {
    SceneObject& o = Child(scene, name, parent);
    auto& text = o.AddComponent<engine::Text>();
    text.SetFontSize(size);
    text.SetAlignment(align, engine::TextAlignV::Middle);
    text.SetHitTestable(false);
    return text;
}

}  // namespace

BoardScene::Built BoardScene::Build(engine::Scene& scene, IBoardSound& sound,
                                    ICardPictureSource& pictures) {
    SceneObject& canvasObject = scene.CreateObject("GamePlayCanvas");
    canvasObject.AddComponent<engine::Canvas>();
    auto& scaler = canvasObject.AddComponent<engine::CanvasScaler>();
    // The offsets and sizes in this function are canvas units and were laid out against this
    // portrait reference, 1080 wide and 1920 high.
    scaler.SetReferenceResolution({1080, 1920});

    SceneObject& background = Child(scene, "Background", canvasObject);
    auto& bg = background.AddComponent<engine::UiImage>();
    bg.SetColor({0.07f, 0.36f, 0.22f, 1});
    bg.SetHitTestable(false);

    // Everything the player reads or touches stays inside the screen's safe area.
    SceneObject& safeArea = Child(scene, "SafeArea", canvasObject);
    SceneObject& board = Child(scene, "Board", safeArea);
    SceneObject& tableau = Child(scene, "Tableau", board);
    auto& row = tableau.AddComponent<engine::HorizontalLayout>();
    row.SetSpacing(6);
    row.SetChildAlignment(engine::Alignment::UpperCenter);

    // The four stock corners and the four foundation parents.
    auto corner = [&](const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 offMin, Vec2 offMax) {
        // The offsets are measured from the anchors, with y growing upwards. With equal anchors
        // they give a fixed box: stockOnLeft runs from x 12 to 212 and from 198 to 48 below the
        // top, so it is 200 by 150. With anchors 0 and 1 they are margins: FoundationOnLeft is 220
        // narrower than the board.
        SceneObject& o = scene.CreateObject(name, &board);
        o.Transform().SetAnchors(anchorMin, anchorMax);
        o.Transform().SetOffsetMin(offMin);
        o.Transform().SetOffsetMax(offMax);
        return &o;
    };
    // The portrait row starts 48 below the board's top edge and is 150 high, which leaves 10 to
    // spare for a card of height 140.
    const float rowTop = -48, rowH = 150;
    // The order is left, right, left landscape, right landscape, and the foundation parents below
    // use the same one. Parents of equal index lie side by side without touching: the left stock
    // ends at 212 and its foundation starts at 220; in landscape the numbers are 110 and 115.
    std::array<SceneObject*, 4> stockParents = {
        corner("stockOnLeft", {0, 1}, {0, 1}, {12, rowTop - rowH}, {212, rowTop}),
        corner("stockOnRight", {1, 1}, {1, 1}, {-212, rowTop - rowH}, {-12, rowTop}),
        corner("stockOnLeftLandscape", {0, 1}, {0, 1}, {-50, -420}, {110, -60}),
        corner("stockOnRightLandscape", {1, 1}, {1, 1}, {-110, -420}, {50, -60})};
    auto stockLayout = [](SceneObject& o, bool horizontal, bool fromRight) {
        if (horizontal) {
            auto& h = o.AddComponent<engine::HorizontalLayout>();
            // Negative spacing makes the packs overlap. For children of card size, 100 by 140,
            // each pack shows 18 units of the one before it in a row, and 28 in a column.
            h.SetSpacing(-82);
            h.SetChildAlignment(fromRight ? engine::Alignment::MiddleRight
                                          : engine::Alignment::MiddleLeft);
            // Reversed together with the right alignment, so that the right corner mirrors the
            // left one.
            h.SetReverse(fromRight);
        } else {
            auto& v = o.AddComponent<engine::VerticalLayout>();
            v.SetSpacing(-112);
            v.SetChildAlignment(engine::Alignment::UpperCenter);
        }
    };
    stockLayout(*stockParents[0], true, false);
    stockLayout(*stockParents[1], true, true);
    // The landscape stocks are centred columns, so left and right need no mirroring; the last
    // argument is read only for rows.
    stockLayout(*stockParents[2], false, false);
    stockLayout(*stockParents[3], false, false);
    std::array<SceneObject*, 4> foundationParents = {
        corner("FoundationOnLeft", {0, 1}, {1, 1}, {220, rowTop - rowH}, {0, rowTop}),
        corner("FoundationRight", {0, 1}, {1, 1}, {0, rowTop - rowH}, {-220, rowTop}),
        corner("FoundationLeftLandscape", {0, 0}, {0, 1}, {115, 0}, {175, -64}),
        corner("FoundationRightLandscape", {1, 0}, {1, 1}, {-175, 0}, {-115, -64})};
    // The slots start out under the right-hand portrait parent. FoudationView is given all four
    // parents further down.
    SceneObject& foundation = scene.CreateObject("Foundation", foundationParents[1]);
    auto& grid = foundation.AddComponent<engine::GridLayout>();
    grid.SetCellSize(kCardSize);
    // Columns are 104 apart and rows 140 - 64 = 76. Eight slots side by side need 828, which fits
    // the 860 left beside the stock on a board 1080 wide; one below the other they need 7 * 76 +
    // 140 = 672.
    grid.SetSpacing({4, -64});
    std::vector<SceneObject*> slots;
    // One slot for each complete run of a two-deck game: 8 runs of 13 cards are 104 cards.
    for (int i = 0; i < 8; ++i) {
        SceneObject& slot = scene.CreateObject("Slot_" + std::to_string(i), &foundation);
        // CardView::IShake compares its parent's tag with this very text to decide how a shaken
        // card is put back, so the two strings have to stay equal.
        slot.SetTag("Foundation");
        slot.Transform().SetPivot({0.5f, 1});
        auto& place = slot.AddComponent<engine::UiImage>(pictures.GetSpriteFoundation());
        // Without a picture for the empty place the slot shows as a faint white rectangle, so the
        // player still sees where runs go.
        if (!pictures.GetSpriteFoundation())
            place.SetColor({1, 1, 1, 0.15f});
        place.SetHitTestable(false);
        slot.AddComponent<engine::VerticalLayout>();
        slots.push_back(&slot);
    }

    // Counters.
    SceneObject& topBar = scene.CreateObject("TopBar", &safeArea);
    auto& topPlate = topBar.AddComponent<engine::UiImage>();
    topPlate.SetColor({0, 0, 0, 0.28f});
    topPlate.SetHitTestable(false);
    SceneObject& counters = Child(scene, "Counters", topBar);
    auto& counterRow = counters.AddComponent<engine::HorizontalLayout>();
    counterRow.SetStretchCross(true);
    counterRow.SetPadding({24, 24, 0, 0});
    auto counter = [&](const char* name, engine::TextAlignH align) -> engine::Text& {
        SceneObject& o = scene.CreateObject(name, &counters);
        // Three counters of 340 and the padding of 24 on both sides make 1068, which just fits the
        // reference width of 1080.
        o.Transform().SetSizeDelta({340, 56});
        auto& text = o.AddComponent<engine::Text>();
        text.SetFontSize(34);
        text.SetAlignment(align, engine::TextAlignV::Middle);
        text.SetHitTestable(false);
        return text;
    };
    engine::Text& txtScore = counter("Score", engine::TextAlignH::Left);
    engine::Text& txtTime = counter("Time", engine::TextAlignH::Center);
    engine::Text& txtMove = counter("Moves", engine::TextAlignH::Right);

    // The board notice.
    SceneObject& notice = scene.CreateObject("BoardTextInfo", &board);
    auto& noticeGroup = notice.AddComponent<engine::OpacityGroup>();
    // The notice starts invisible and is faded in by BoardTextInfo::ShowInfo. It lies over the
    // board, so it must not take the input meant for the cards.
    noticeGroup.SetAlpha(0);
    noticeGroup.SetBlocksInput(false);
    SceneObject& noticePlate = Child(scene, "Plate", notice);
    // Only the dark plate is inset, by 300 on each side; the text keeps the full width of the
    // strip. In a strip 1080 wide the plate is 480 wide.
    noticePlate.Transform().SetOffsetMin({300, 2});
    noticePlate.Transform().SetOffsetMax({-300, -2});
    auto& plate = noticePlate.AddComponent<engine::UiImage>(RoundedPlate());
    plate.SetType(engine::ImageType::Sliced);
    plate.SetColor({0, 0, 0, 0.55f});
    engine::Text& noticeText = Label(scene, "Text", notice, 30, engine::TextAlignH::Center);
    auto& textInfo = notice.AddComponent<BoardTextInfo>();
    textInfo.Bind(noticeText, noticeGroup);

    // Buttons: hint, play (menu), undo, settings, themes.
    SceneObject& buttonBar = scene.CreateObject("ButtonBar", &safeArea);
    auto& buttonGroup = buttonBar.AddComponent<engine::OpacityGroup>();
    // One row in portrait, one column in landscape (GamePlayUI switches the constraint).
    auto& buttonGrid = buttonBar.AddComponent<engine::GridLayout>();
    // Five cells need 5 * 104 + 4 * 18 = 592 as a row and 5 * 104 + 4 * 12 = 568 as a column.
    buttonGrid.SetCellSize({104, 104});
    buttonGrid.SetSpacing({18, 12});
    buttonGrid.SetChildAlignment(engine::Alignment::MiddleCenter);
    buttonGrid.SetConstraint(engine::GridConstraint::FixedRowCount, 1);
    std::vector<HudButton*> buttons;
    // captions and tints are read with the same index, and the loop below runs to 5, so a new
    // button needs an entry in both arrays and a higher bound. The HUD receives the buttons in
    // this order.
    const char* captions[] = {"Hint", "Menu", "Undo", "Settings", "Themes"};
    const engine::Color tints[] = {{0.96f, 0.74f, 0.22f, 1},
                                   {0.32f, 0.62f, 0.92f, 1},
                                   {0.38f, 0.78f, 0.45f, 1},
                                   {0.62f, 0.52f, 0.88f, 1},
                                   {0.92f, 0.46f, 0.52f, 1}};
    for (int i = 0; i < 5; ++i) {
        SceneObject& b = scene.CreateObject(std::string("btn") + captions[i], &buttonBar);
        b.Transform().SetSizeDelta({104, 104});
        auto& image = b.AddComponent<engine::UiImage>(RoundedPlate());
        image.SetColor(tints[i]);
        SceneObject& label = Child(scene, "Label", b);
        // The caption area reaches 30 past the button on both sides, 164 wide in all, which gives
        // the longer words more room than the button itself.
        label.Transform().SetOffsetMin({-30, 0});
        label.Transform().SetOffsetMax({30, 0});
        auto& text = label.AddComponent<engine::Text>(captions[i]);
        text.SetFontSize(24);
        text.SetAlignment(engine::TextAlignH::Center, engine::TextAlignV::Middle);
        text.Style().color = {0.1f, 0.1f, 0.12f, 1};
        text.SetHitTestable(false);
        buttons.push_back(&b.AddComponent<HudButton>());
    }

    // Flying copies and shaken cards are parented here. This object has no layout component, so
    // nothing but their tweens or the pointer decides where they are.
    SceneObject& drag = Child(scene, "DragHolder", canvasObject);
    SceneObject& fxLow = Child(scene, "FxHolderLow", canvasObject);
    // The idle outline: four gold edge bars around one movable card, drawn above the piles.
    SceneObject& idleFrame = scene.CreateObject("IdleHint", &drag);
    idleFrame.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    idleFrame.Transform().SetPivot({0.5f, 1});
    auto& idleGroup = idleFrame.AddComponent<engine::OpacityGroup>();
    {
        constexpr float kEdge = 8;
        struct Edge {
            const char* name;
            engine::Vec2 anchorMin, anchorMax, pivot, size;
        };
        // The anchors stretch a bar along its side, so a size of 0 there means the full length,
        // and kEdge is the thickness. The pivots lie on the outer edge, which keeps the bars
        // inside the frame whatever size it gets.
        const Edge edges[] = {{"Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, kEdge}},
                              {"Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, kEdge}},
                              {"Left", {0, 0}, {0, 1}, {0, 0.5f}, {kEdge, 0}},
                              {"Right", {1, 0}, {1, 1}, {1, 0.5f}, {kEdge, 0}}};
        for (const Edge& e : edges) {
            SceneObject& bar = scene.CreateObject(e.name, &idleFrame);
            bar.Transform().SetAnchors(e.anchorMin, e.anchorMax);
            bar.Transform().SetPivot(e.pivot);
            bar.Transform().SetSizeDelta(e.size);
            auto& image = bar.AddComponent<engine::UiImage>();
            image.SetColor({1, 0.86f, 0.32f, 1});
            image.SetHitTestable(false);
        }
    }
    // The starting point for the cards and stock packs that fly in when a game is set up: the
    // middle of the right edge of the right-hand stock corner.
    SceneObject& posStart = scene.CreateObject("PosStart", stockParents[1]);
    posStart.Transform().SetAnchors({1, 0.5f}, {1, 0.5f});
    SceneObject& touchFx = Child(scene, "FxTouch", canvasObject);
    SceneObject& winFx = scene.CreateObject("FxWinning", &canvasObject);
    {
        // A fountain from the middle of the bottom edge: the angles spread 50 degrees to either
        // side of straight up and gravity bends the paths down again. At 90 per second and a life
        // of 1.6 seconds about 144 particles are alive at once. The end colour has alpha 0, so
        // they fade out instead of vanishing.
        engine::ParticleSettings s;
        s.ratePerSecond = 90;
        s.lifetime = 1.6f;
        s.speedMin = 250;
        s.speedMax = 650;
        s.angleMin = 40;
        s.angleMax = 140;
        s.gravity = {0, -420};
        s.startSize = 18;
        s.endSize = 6;
        s.startColor = {1, 0.85f, 0.3f, 1};
        s.endColor = {1, 0.4f, 0.5f, 0};
        winFx.AddComponent<engine::ParticleEmitter>(s);
        winFx.Transform().SetAnchors({0.5f, 0}, {0.5f, 0});
        winFx.SetActive(false);
    }
    SceneObject& blocker = Child(scene, "DisableInput", canvasObject);
    // The image is fully transparent, but unlike the background it stays hit-testable. An active
    // blocker therefore catches presses without being seen.
    auto& blockImage = blocker.AddComponent<engine::UiImage>();
    blockImage.SetColor({0, 0, 0, 0});

    SceneObject& pools = scene.CreateObject("PoolManager");
    auto& pool = pools.AddComponent<PoolManager>();
    pool.CreatePools(kCardSize, {kCardSize.x, 1500});
    pool.BindEffects(winFx, touchFx);

    auto& stock = board.AddComponent<StockView>();
    stock.Bind(stockParents);
    auto& foundationView = board.AddComponent<FoudationView>();
    foundationView.Bind(foundation, foundationParents, slots);

    auto& hud = canvasObject.AddComponent<GamePlayUI>();
    canvasObject.AddComponent<IdleHintView>().Bind(idleFrame, idleGroup, kCardSize, 8);
    GamePlayUI::Parts parts;
    parts.gameplayCanvas = &scaler;
    parts.board = &board;
    parts.tableauLayout = &tableau;
    parts.topBar = &topBar;
    parts.buttonBar = &buttonBar;
    parts.noticeStrip = &notice;
    parts.dragHolder = &drag;
    parts.fxHolderLow = &fxLow;
    parts.posStart = &posStart;
    parts.disableInput = &blocker;
    parts.background = &background;
    parts.safeArea = &safeArea;
    parts.txtScore = &txtScore;
    parts.txtTime = &txtTime;
    parts.txtMove = &txtMove;
    parts.buttonGroup = &buttonGroup;
    parts.stock = &stock;
    parts.foundation = &foundationView;
    parts.boardTextInfo = &textInfo;
    parts.buttons = buttons;
    hud.Bind(parts, sound, pictures);
    // The screen watcher: the HUD lays the board out again whenever the screen turns over.
    auto& resolution = pools.AddComponent<MutilResolution>();
    // The watcher starts from the present orientation; the first layout comes from the explicit
    // OnOrientationChange call below, not from an event.
    resolution.IsPortrait = scene.GetScreen().IsPortrait();
    // The watcher sits on the pool object, outside the canvas that carries the HUD. The handlers
    // hold a Ref, so they do nothing once the HUD is gone.
    engine::Ref<GamePlayUI> hudRef = hud.Handle<GamePlayUI>();
    resolution.OnPortraitChange.Subscribe([hudRef] {
        if (GamePlayUI* ui = hudRef.Get())
            ui->Portrait();
    });
    resolution.OnLandscapeChange.Subscribe([hudRef] {
        if (GamePlayUI* ui = hudRef.Get())
            ui->Landscape();
    });
    hud.ResetGamePlay();
    hud.OnOrientationChange();
    return {&hud, &pool};
}

}  // namespace Morvik::Spider::UI
