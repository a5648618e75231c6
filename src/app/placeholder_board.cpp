/*
 * Makes a canvas with a plain green table and one centred text, and rewrites that text each frame
 * from the shared game model. Build adds the component to the canvas it has just made and gives it
 * a reference to the text, so OnFrame has nothing to search for.
 */
#include "app/placeholder_board.h"

#include "engine/canvas.h"
#include "engine/graphics.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "model/game_model.h"

namespace Morvik::Spider {

void PlaceholderBoard::Build(engine::Scene& scene) {
    engine::SceneObject& canvas = scene.CreateObject("GamePlayCanvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>().SetMatchWidthOrHeight(0.5f);
    engine::SceneObject& table = scene.CreateObject("Table", &canvas);
    table.Transform().StretchToParent();
    table.AddComponent<engine::UiImage>().SetColor({0.07f, 0.36f, 0.23f, 1});
    engine::SceneObject& lineObject = scene.CreateObject("DealLine", &canvas);
    lineObject.Transform().StretchToParent();
    auto& line = lineObject.AddComponent<engine::Text>();
    line.SetFontSize(44);
    line.SetAlignment(engine::TextAlignH::Center, engine::TextAlignV::Middle);
    // The text is stretched over the whole canvas, so it stays out of hit testing and cannot take
    // pointer input.
    line.SetHitTestable(false);
    auto& board = canvas.AddComponent<PlaceholderBoard>();
    board.line_ = line.Handle<engine::Text>();
}

void PlaceholderBoard::OnFrame() {
    engine::Text* line = line_.Get();
    // The text is handed over only after the component has been added; without one the frame is
    // skipped.
    if (line == nullptr)
        return;
    const MVC::GameModel& model = MVC::GameModel::Instance();
    line->SetText("Deal " + model.gameState.NameMap + "   Moves " +
                  std::to_string(model.MyResult.Moves) + "   Score " +
                  std::to_string(model.MyResult.PlayScore));
}

}  // namespace Morvik::Spider
