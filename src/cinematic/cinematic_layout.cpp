/*
 * Builds the layout from JSON text laid over the built-in values, so a key left out keeps its
 * default. Load fetches the text and hands it to Parse, which sends the points through ReadPoint
 * and then reads the scales. One bad entry drops everything read, and the caller gets the plain
 * defaults plus the reason.
 */
#include "cinematic/cinematic_layout.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/resources.h"

namespace Morvik::Spider::Cinematic {

namespace {

// Returns false only for a key that is present but bad; `out` is written after the checks have
// passed, so a failure leaves it as it was.
bool ReadPoint(const nlohmann::json& json, const char* key, engine::Vec2& out, std::string& error) {
    const auto it = json.find(key);
    if (it == json.end())
        return true;  // keeps the built-in point
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        error = std::string(key) + " is not [x, y]";
        return false;
    }
    const float x = (*it)[0].get<float>(), y = (*it)[1].get<float>();
    // The limits themselves are allowed: 100000 passes, 100001 does not.
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e5f || std::abs(y) > 1e5f) {
        error = std::string(key) + " is out of range";
        return false;
    }
    out = {x, y};
    return true;
}

}  // namespace

CinematicLayout CinematicLayout::Parse(const std::string& text, std::string* error) {
    std::string why;
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    CinematicLayout layout;
    if (json.is_discarded() || !json.is_object()) {
        why = "not a JSON object";
    } else {
        // The && chain stops at the first bad point, so `why` names that one.
        const bool points = ReadPoint(json, "lineStartA", layout.lineStart[0], why) &&
                            ReadPoint(json, "lineStartB", layout.lineStart[1], why) &&
                            ReadPoint(json, "lineEndA", layout.lineEnd[0], why) &&
                            ReadPoint(json, "lineEndB", layout.lineEnd[1], why) &&
                            ReadPoint(json, "spiderTarget", layout.spiderTarget, why) &&
                            ReadPoint(json, "clockStart", layout.clockStart, why) &&
                            ReadPoint(json, "clockMid", layout.clockMid, why) &&
                            ReadPoint(json, "squareStart", layout.squareStart, why) &&
                            ReadPoint(json, "squareMid", layout.squareMid, why) &&
                            ReadPoint(json, "triangleStart", layout.triangleStart, why) &&
                            ReadPoint(json, "triangleMid", layout.triangleMid, why);
        if (points) {
            if (const auto scales = json.find("cinematicCanvasScale"); scales != json.end()) {
                std::vector<float> values;
                // For a value that is not a list the loop runs over an empty array, and the check
                // after it sets the reason.
                for (const auto& v : scales->is_array() ? *scales : nlohmann::json::array()) {
                    if (!v.is_number() || v.get<float>() < 0 || v.get<float>() > 1) {
                        why = "cinematicCanvasScale holds a value outside 0..1";
                        break;
                    }
                    values.push_back(v.get<float>());
                }
                if (!scales->is_array())
                    why = "cinematicCanvasScale is not a list";
                // An empty list passes too; the manager then uses its default match in landscape.
                if (why.empty())
                    layout.cinematicCanvasScale = std::move(values);
            }
        }
    }
    if (!why.empty()) {
        // Points read before the failure go as well, so an error never leaves a mix of file and
        // built-in values.
        layout = CinematicLayout{};
        // Left untouched on success, so a caller that tests for an empty string must pass one in.
        if (error)
            *error = why;
    }
    return layout;
}

CinematicLayout CinematicLayout::Load(const std::string& resource, std::string* error) {
    std::optional<std::string> text = engine::Resources::LoadText(resource);
    if (!text) {
        if (error)
            *error = "no such resource";
        return {};
    }
    return Parse(*text, error);
}

}  // namespace Morvik::Spider::Cinematic
