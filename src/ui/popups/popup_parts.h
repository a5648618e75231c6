#pragma once
// Small builders every popup screen shares: localised texts, reading a popup's loosely typed
// data, and the boxes, labels, plates and buttons the screens are made of. Colours live here so
// the dialogs look like one family.
//
//   Localised          the text of a key, or a fallback when the table has none
//   DataAt / TextAt    one entry of a popup's data, or a fallback for a missing or mistyped one
//   Box / Label / Plate / Button / Backdrop
#include <any>
#include <cstddef>
#include <string>
#include <vector>

#include "config/titles_data.h"
#include "engine/draw_list.h"
#include "engine/math.h"

namespace engine {
class Scene;
class SceneObject;
class Text;
class UiImage;
}  // namespace engine

namespace Morvik::Spider::UI {
class XButton;
}

namespace Morvik::Spider::Popup::Parts {

inline constexpr engine::Color kPanel{0.97f, 0.96f, 0.92f, 1};
inline constexpr engine::Color kInk{0.16f, 0.2f, 0.24f, 1};
inline constexpr engine::Color kGreen{0.18f, 0.55f, 0.34f, 1};
inline constexpr engine::Color kBlue{0.2f, 0.42f, 0.66f, 1};
inline constexpr engine::Color kGrey{0.45f, 0.48f, 0.52f, 1};
inline constexpr engine::Color kDim{0, 0, 0, 0.55f};

[[nodiscard]] std::string Localised(const std::string& key, const std::string& otherwise);
// A title and its locked-row line in the player's language, looked up by the title's own
// English name ("Title_Card_Turner", "TitleRepresent_Card_Turner"), so a changed title list
// never shows another title's text; the list's own text when the table has none.
[[nodiscard]] std::string TitleName(const Config::TitleUnit& title);
[[nodiscard]] std::string TitleRepresent(const Config::TitleUnit& title);

template <typename T>
[[nodiscard]] T DataAt(const std::vector<std::any>& data, std::size_t index, T otherwise) {
    if (index >= data.size())
        return otherwise;
    if (const T* value = std::any_cast<T>(&data[index]))
        return *value;
    return otherwise;
}
// A text entry given as std::string or as a C string; empty otherwise.
[[nodiscard]] std::string TextAt(const std::vector<std::any>& data, std::size_t index);

engine::SceneObject& Box(engine::SceneObject& parent, const char* name, engine::Vec2 position,
                         engine::Vec2 size);
engine::Text& Label(engine::SceneObject& parent, const char* name, engine::Vec2 position,
                    engine::Vec2 size, float fontSize, engine::Color color);
engine::UiImage& Plate(engine::SceneObject& object, engine::Color color);
// The dimmed, hit-testable layer behind a dialog: a press beside the panel never reaches the
// board.
engine::UiImage& Backdrop(engine::SceneObject& root);
UI::XButton& Button(engine::SceneObject& parent, const char* name, engine::Vec2 position,
                    engine::Vec2 size, engine::Color color);

}  // namespace Morvik::Spider::Popup::Parts
