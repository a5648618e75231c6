/*
 * Builds the loading screen from plain plates and text and returns pointers to the parts that the
 * start-up code drives later. The visible pieces hang under one opacity group, so fading that
 * group fades them together. After Build the screen partly runs itself: the spinner turns its mark
 * each frame, and the layout component on the canvas holds the logo to place it for the screen's
 * shape.
 */
#include "app/loading_screen.h"

#include "engine/canvas.h"
#include "engine/graphics.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "ui/ui_pictures.h"

namespace Morvik::Spider {

namespace {

// Sets size and position only; a piece that must hold to an edge, like the notice line, sets its
// own anchors instead of using this helper.
engine::SceneObject& Child(engine::Scene& scene, const char* name, engine::SceneObject& parent,
                           engine::Vec2 position, engine::Vec2 size) {
    engine::SceneObject& o = scene.CreateObject(name, &parent);
    o.Transform().SetSizeDelta(size);
    o.Transform().SetAnchoredPosition(position);
    return o;
}

engine::Text& Label(engine::SceneObject& o, const char* text, float size, engine::Color color) {
    auto& label = o.AddComponent<engine::Text>(text);
    label.SetFontSize(size);
    label.SetAlignment(engine::TextAlignH::Center, engine::TextAlignV::Middle);
    label.SetColor(color);
    // Text is left out of hit testing, so a press on it goes to the background, which is the piece
    // meant to catch it.
    label.SetHitTestable(false);
    return label;
}

// Two fanned cards above the title: the logo is drawn from plates, not from artwork.
void BuildLogoCards(engine::Scene& scene, engine::SceneObject& logo) {
    const engine::Sprite plate = UI::RoundedPlateSprite();
    // The centres are 120 units apart and each card is 170 wide, so before the turn they overlap
    // by 50 units. The opposite angles spread them into a fan.
    const struct { float x, rotation; } cards[] = {{-60, 12}, {60, -12}};
    for (const auto& c : cards) {
        engine::SceneObject& card = Child(scene, "LogoCard", logo, {c.x, 150}, {170, 240});
        card.Transform().SetLocalRotationZ(c.rotation);
        auto& face = card.AddComponent<engine::UiImage>(plate);
        // Sliced drawing keeps the rounded corners in shape while the middle stretches to the
        // card's size.
        face.SetType(engine::ImageType::Sliced);
        face.SetColor({0.98f, 0.97f, 0.93f, 1});
        face.SetHitTestable(false);
        // The pip is a child of the card, so it turns with it and needs no rotation of its own.
        engine::SceneObject& pip = Child(scene, "Pip", card, {0, 0}, {170, 240});
        Label(pip, "\u2660", 130, {0.12f, 0.14f, 0.18f, 1});
    }
}

}  // namespace

// The returned pointers do not own anything: the objects belong to the scene and the pointers are
// good only while those objects exist.
BootGame::Parts LoadingScreen::Build(engine::Scene& scene) {
    engine::SceneObject& canvas = scene.CreateObject("BootCanvas");
    canvas.AddComponent<engine::Canvas>().SetSortingOrder(kSortingOrder);
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.SetReferenceResolution({1080, 1920});
    scaler.SetMatchWidthOrHeight(0.5f);

    BootGame::Parts parts;
    engine::SceneObject& group = scene.CreateObject("GroupFadeOut", &canvas);
    group.Transform().StretchToParent();
    parts.groupFadeOut = &group.AddComponent<engine::OpacityGroup>();

    // The background catches the pointer, so nothing beneath the loading screen reacts.
    engine::SceneObject& bg = scene.CreateObject("BgImage", &group);
    bg.Transform().StretchToParent();
    bg.AddComponent<engine::UiImage>().SetColor({0.05f, 0.29f, 0.19f, 1});
    parts.bgImage = &bg;

    // 325 is the same height as BootGameLayout::kPortraitY, so the two should be changed together.
    engine::SceneObject& logo = Child(scene, "GameLogo", group, {0, 325}, {800, 500});
    BuildLogoCards(scene, logo);
    Label(Child(scene, "Title", logo, {0, -90}, {800, 140}), "Spider Solitaire", 96,
          {0.98f, 0.95f, 0.82f, 1});
    parts.gameLogo = &logo;

    engine::SceneObject& anim = Child(scene, "AnimLoading", group, {0, -360}, {110, 110});
    auto& ring = anim.AddComponent<engine::UiImage>(UI::RoundedPlateSprite());
    ring.SetType(engine::ImageType::Sliced);
    ring.SetColor({0.98f, 0.95f, 0.82f, 0.85f});
    ring.SetHitTestable(false);
    anim.AddComponent<LoadingSpinner>();
    parts.animLoading = &anim;

    engine::SceneObject& txt = Child(scene, "TxtLoading", group, {0, -500}, {800, 80});
    Label(txt, "Loading...", 48, {0.98f, 0.95f, 0.82f, 1});
    // Built inactive but still passed on in parts; it stays invisible until something activates
    // it.
    txt.SetActive(false);
    parts.txtLoading = &txt;

    engine::SceneObject& notice = scene.CreateObject("NoticeText", &group);
    // Anchored to the middle of the bottom edge, so the line keeps its distance of 90 units from
    // that edge on a tall or a wide screen.
    notice.Transform().SetAnchors({0.5f, 0}, {0.5f, 0});
    notice.Transform().SetSizeDelta({1000, 80});
    notice.Transform().SetAnchoredPosition({0, 90});
    Label(notice, "Two decks, ten piles, one patience.", 36, {0.78f, 0.86f, 0.8f, 1});
    parts.noticeText = &notice;

    // Comes after the logo is built because the component takes a reference to it.
    canvas.AddComponent<BootGameLayout>(logo);
    return parts;
}

// Scaling by the frame time keeps the speed the same at any frame rate. At 60 frames per second
// each frame turns the mark by -4.5 degrees, a full turn in about 1.3 seconds.
void LoadingSpinner::OnFrame() {
    Transform().SetLocalRotationZ(Transform().LocalRotationZ() +
                                  kDegreesPerSecond * engine::Time::Delta());
}

}  // namespace Morvik::Spider
