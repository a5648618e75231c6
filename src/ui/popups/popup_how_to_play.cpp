/*
 * Builds a paged guide panel and keeps its text, page marks and arrow buttons in step with one
 * page number. Both arrows go through ShowPage, which clamps the request into pagerPage_ and hands
 * over to OnPageChange, the place where everything that depends on the page is redrawn.
 * OnCustomShow calls OnPageChange directly, so opening the popup redraws the kept page without a
 * click sound. Build must have run before any of these, because they use the labels and buttons it
 * stores.
 */
#include "ui/popups/popup_how_to_play.h"

#include <algorithm>

#include "engine/graphics.h"
#include "engine/scene_object.h"
#include "ui/popup_manager.h"
#include "ui/popups/popup_parts.h"
#include "ui/sound_manager.h"
#include "ui/x_button.h"

namespace Morvik::Spider::Popup {

namespace {
constexpr engine::Color kDisableColor{0.75f, 0.77f, 0.74f, 1};
constexpr engine::Color kSelectedColor = Parts::kGreen;
}  // namespace

engine::Template PopupHowToPlay::MakeTemplate() {
    return {"Popup_HowToPlay", [](engine::SceneObject& root) {
                root.Transform().StretchToParent();
                root.AddComponent<engine::OpacityGroup>();
                auto& popup = root.AddComponent<PopupHowToPlay>();
                popup.popupType = PopupType::Popup_HowToPlay;
                popup.AnimDissapear = TypeAnim::FadeOut;
                popup.Build();
            }};
}

void PopupHowToPlay::Build() {
    engine::SceneObject& root = Object();
    engine::Ref<PopupHowToPlay> self = Handle<PopupHowToPlay>();
    // Wraps a handler so that it looks the popup up through its handle at each click; if the popup
    // no longer exists, the click does nothing.
    auto on = [self](auto handler) {
        return [self, handler](UI::XButton&) {
            if (PopupHowToPlay* p = self.Get())
                handler(*p);
        };
    };
    Parts::Backdrop(root);
    engine::SceneObject& panel = Parts::Box(root, "Panel", {0, 0}, {900, 820});
    Parts::Plate(panel, Parts::kPanel);
    panel.AddComponent<UI::XButton>();
    txtTitle_ = Parts::Label(panel, "TxtTitle", {0, 330}, {800, 100}, 58, Parts::kInk)
                    .Handle<engine::Text>();
    txtGuide = Parts::Label(panel, "TxtGuide", {0, 80}, {740, 360}, 42, Parts::kInk)
                   .Handle<engine::Text>();
    for (int i = 0; i < kPageCount; ++i) {
        // Centres the row of marks on x = 0 with 50 units between neighbours: with six pages the
        // first sits at (0 - 2.5) * 50 = -125 and the last at 125.
        const float x = (static_cast<float>(i) - (kPageCount - 1) / 2.0f) * 50;
        engine::SceneObject& dot = Parts::Box(panel, "PageMark", {x, -170}, {30, 30});
        arrImgSelected.push_back(Parts::Plate(dot, kDisableColor).Handle<engine::UiImage>());
    }
    auto& previous = Parts::Button(panel, "BtnPrevious", {-300, -300}, {200, 110}, Parts::kBlue);
    previous.AddOnClicked(on([](PopupHowToPlay& p) { p.ShowPage(p.pagerPage_ - 1); }));
    btnPrevious_ = previous.Handle<UI::XButton>();
    auto& next = Parts::Button(panel, "BtnNext", {300, -300}, {200, 110}, Parts::kBlue);
    next.AddOnClicked(on([](PopupHowToPlay& p) { p.ShowPage(p.pagerPage_ + 1); }));
    btnNext_ = next.Handle<UI::XButton>();
    auto& close = Parts::Button(panel, "BtnClose", {0, -300}, {300, 110}, Parts::kGreen);
    close.AddOnClicked(on([](PopupHowToPlay& p) { p.Close(); }));
    btnClose = close.Handle<UI::XButton>();
}

void PopupHowToPlay::OnCustomShow(const std::vector<std::any>& /*data*/) {
    // Only the record of seen pages starts afresh. pagerPage_ is left alone, so the zero put in
    // indexScreen is replaced by the kept page as soon as OnPageChange runs.
    listStep.clear();
    indexScreen = 0;
    txtTitle_->SetText(Parts::Localised("Label_HowToPlay", "How to play"));
    btnClose->SetText(Parts::Localised("Label_Close", "Close"));
    btnPrevious_->SetText("<");
    btnNext_->SetText(">");
    OnPageChange();
    FadeIn(kFadeInSeconds);
}

void PopupHowToPlay::ShowPage(int page) {
    // The arrows pass the current page plus or minus one without checking the range, so the clamp
    // keeps a step off either end on the same page: 6 becomes 5 and -1 becomes 0.
    const int settled = std::clamp(page, 0, kPageCount - 1);
    // The click sound belongs to a real page change, so this comparison has to come before
    // pagerPage_ is overwritten.
    if (settled != pagerPage_)
        if (auto* sound = Sound::SoundManager::Instance())
            sound->PlaySoundFx(Sound::TypeSound::sfx_button_click);
    pagerPage_ = settled;
    OnPageChange();
}

void PopupHowToPlay::OnPageChange() {
    const int p = pagerPage_;
    // Each page is recorded once, in the order of first visit; returning to a page adds nothing.
    if (std::find(listStep.begin(), listStep.end(), p) == listStep.end())
        listStep.push_back(p);
    RenewSelected(p);
    indexScreen = p;
    // The key doubles as the fallback text: page 2 asks for "Guide_Tuto2" and passes that same
    // string as the default.
    const std::string key = "Guide_Tuto" + std::to_string(p);
    txtGuide->SetText(Parts::Localised(key, key));
    btnPrevious_->SetInteractable(p > 0);
    btnNext_->SetInteractable(p < kPageCount - 1);
}

// Recolours the whole row instead of just the two marks that changed, so it needs no memory of the
// previous page. An index outside the row leaves every mark in the disabled colour.
void PopupHowToPlay::RenewSelected(int indexSelected) {
    for (std::size_t i = 0; i < arrImgSelected.size(); ++i)
        if (engine::UiImage* image = arrImgSelected[i].Get())
            image->SetColor(static_cast<int>(i) == indexSelected ? kSelectedColor : kDisableColor);
}

void PopupHowToPlay::Close() {
    if (PopupManager* manager = PopupManager::Instance())
        (void)manager->HidePopup(PopupType::Popup_HowToPlay, true);
}

std::string PopupHowToPlay::GuideText() const {
    return txtGuide ? txtGuide->GetText() : std::string();
}

}  // namespace Morvik::Spider::Popup
