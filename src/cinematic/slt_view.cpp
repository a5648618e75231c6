/*
 * Turns a text grid into cell positions and plays it as a figure made of pooled card faces. Build
 * must run first, because it creates the figure object and registers the pool that InitWinAnim
 * spawns from. InitWinAnim ends any earlier run, fetches the parsed picture through the cache in
 * Load, spawns the faces, starts their tweens and books the delayed call that ends the show. Hide
 * undoes all of this, whether that call or a caller invokes it.
 */
#include "cinematic/slt_view.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/delayed_call.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/pool.h"
#include "engine/resources.h"
#include "engine/scene.h"

namespace Morvik::Spider::Cinematic {

std::optional<WinPicture> WinPicture::Parse(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<WinPicture> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return fail("not a JSON object");
    const auto rows = json.find("rows");
    const auto cell = json.find("cell");
    if (rows == json.end() || !rows->is_array() || rows->empty())
        return fail("no rows");
    if (cell == json.end() || !cell->is_array() || cell->size() != 2 || !(*cell)[0].is_number() ||
        !(*cell)[1].is_number())
        return fail("no cell size [width, height]");
    const float cw = (*cell)[0].get<float>(), ch = (*cell)[1].get<float>();
    if (cw <= 0 || ch <= 0 || cw > 1000 || ch > 1000)
        return fail("cell size out of range");
    // A cell of 100 by 140 gives a face of 88 by 123.2. At 100 by 100 the height stops at 110, so
    // neighbouring rows overlap by 10.
    WinPicture picture;
    // Faces keep a card's proportions; a cell lower than a card lets the rows overlap a little.
    picture.faceSize = {cw * 0.88f, std::min(cw * 0.88f * 1.4f, ch * 1.1f)};
    const std::size_t height = rows->size();
    std::size_t width = 0;
    // The longest row sets the width, and shorter rows count as blank on the right. This pass also
    // proves that each row is text before the next one reads it. Columns are counted in bytes.
    for (const auto& row : *rows) {
        if (!row.is_string())
            return fail("a row that is not text");
        width = std::max(width, row.get<std::string>().size());
    }
    for (std::size_t r = 0; r < height; ++r) {
        const std::string line = (*rows)[r].get<std::string>();
        for (std::size_t c = 0; c < line.size(); ++c) {
            if (line[c] == '.' || line[c] == ' ')
                continue;
            // The grid is centred on the origin with row 0 on top. For 3 columns and 2 rows of 100
            // by 140 cells, x is -100, 0 or 100 and y is 70 or -70.
            const float x = (static_cast<float>(c) - (static_cast<float>(width) - 1) / 2) * cw;
            const float y = ((static_cast<float>(height) - 1) / 2 - static_cast<float>(r)) * ch;
            picture.cells.push_back({x, y});
        }
    }
    if (picture.cells.empty())
        return fail("no cells");
    if (picture.cells.size() > 400)
        return fail("more than 400 cells");
    return picture;
}

void SLTView::Build() {
    engine::SceneObject& self = Object();
    self.Transform().StretchToParent();
    engine::SceneObject& figure = GetScene().CreateObject("Figure", &self);
    figure.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    figure.Transform().SetSizeDelta({10, 10});
    figure_ = &figure;
    // The centred anchors make a cell's position count from the middle of the figure. Hit testing
    // is off so that the faces do not take input.
    engine::PoolSettings settings;
    settings.source = {kFacePool, [](engine::SceneObject& root) {
                           root.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                           root.AddComponent<engine::UiImage>().SetHitTestable(false);
                       }};
    settings.initialSize = 104;
    pool_ = GetScene().Pools().Add(std::move(settings));
    self.SetActive(false);
}

// A failed picture is cached as an empty optional, so its file is read and its warning logged only
// once. The returned pointer stays valid when other pictures load, because std::map does not move
// its entries.
const WinPicture* SLTView::Load(const std::string& name) {
    auto found = pictures_.find(name);
    if (found == pictures_.end()) {
        std::optional<WinPicture> picture;
        std::optional<std::string> text = engine::Resources::LoadText("cinematic/" + name);
        std::string error = "no such file";
        if (text)
            picture = WinPicture::Parse(*text, &error);
        if (!picture)
            engine::Log::Warning("cinematic: win picture \"" + name + "\" not shown: " + error);
        found = pictures_.emplace(name, std::move(picture)).first;
    }
    return found->second ? &*found->second : nullptr;
}

// `finish` runs only when the delayed call fires: not when the picture cannot be shown, and not
// when Hide ends the run early.
void SLTView::InitWinAnim(std::function<void()> finish, float seconds, const std::string& animName,
                          const std::vector<engine::Sprite>& faces) {
    // Without this, the previous run's delayed call could hide the new picture halfway through.
    Hide();
    const WinPicture* picture = Load(animName);
    if (!picture)
        return;
    Object().SetActive(true);
    playing_ = animName;
    figure_->Transform().SetLocalScale(1);
    for (std::size_t i = 0; i < picture->cells.size(); ++i) {
        engine::SceneObject* face = GetScene().Pools().Spawn(pool_, figure_);
        // With no face to be had, the figure plays on with those already spawned.
        if (!face)
            break;
        face->Transform().SetAnchoredPosition(picture->cells[i]);
        face->Transform().SetSizeDelta(picture->faceSize);
        // Scale starts at zero for the pop-in tween. The tilt below stays within -5 to 5 degrees:
        // cells 0, 1, 2 and 3 get -5, 2, -2 and 5.
        face->Transform().SetLocalScale(0.0f);
        // A slight tilt per cell keeps the figure from looking like a spreadsheet.
        face->Transform().SetLocalRotationZ(static_cast<float>(static_cast<int>(i * 7 % 11) - 5));
        auto* image = face->GetComponent<engine::UiImage>();
        // With 13 faces, cell 13 shows face 0 again. With none, the sprite is cleared, since a
        // reused copy may still carry one.
        if (!faces.empty())
            image->SetSprite(faces[i % faces.size()]);
        else
            image->SetSprite(std::nullopt);
        image->SetColor(engine::Color::White());
        faces_.push_back(face);
        tweens_.push_back(engine::Tween::Scale(*face, 1, 0.35f)
                              .SetEase(engine::Ease::OutBack)
                              .SetDelay(0.012f * static_cast<float>(i))
                              .Start());
    }
    // The breathing waits for the last pop-in. With 100 faces the last starts at 1.188 s and ends
    // at 1.538 s, and `built` is 1.55 s.
    const float built = 0.012f * static_cast<float>(faces_.size()) + 0.35f;
    tweens_.push_back(engine::Tween::Scale(*figure_, 1.05f, 0.6f)
                          .SetEase(engine::Ease::InOutSine)
                          .SetDelay(built)
                          .SetLoops(-1, engine::LoopType::Yoyo)
                          .Start());
    // The wait is booked now, so `seconds` includes the pop-in time.
    hideCall_ = GetScene().Delayed().Call(
        [this, finish = std::move(finish)] {
            // Cleared first so that Hide does not cancel the call that is running. `finish` comes
            // last and so finds the view already hidden.
            hideCall_ = 0;
            Hide();
            if (finish)
                finish();
        },
        seconds);
}

void SLTView::Hide() {
    if (hideCall_)
        GetScene().Delayed().Cancel(hideCall_);
    hideCall_ = 0;
    // Tweens are killed before the faces go back, or they would keep changing copies that belong
    // to the pool again.
    for (const engine::TweenHandle& t : tweens_)
        t.Kill();
    tweens_.clear();
    for (engine::SceneObject* face : faces_) {
        face->Transform().SetLocalRotationZ(0);
        (void)GetScene().Pools().Despawn(*face);
    }
    faces_.clear();
    playing_.clear();
    // Undoes the breathing scale; the pointer is null until Build has run.
    if (figure_)
        figure_->Transform().SetLocalScale(1);
    Object().SetActive(false);
}

bool SLTView::IsAnimating() const {
    for (const engine::TweenHandle& t : tweens_) {
        if (t.IsActive())
            return true;
    }
    // The pending hide counts as animating too, even if no tween is active.
    return hideCall_ != 0;
}

}  // namespace Morvik::Spider::Cinematic
