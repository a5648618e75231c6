// What the page can ask the running scene, for its own checks and for a developer at the
// browser's console: the active objects with their places on screen, and the objects under a
// point. Read only; it knows engine objects (names, rectangles, pictures, texts), never a game.
//
//   Module.spiderScene()         [{name, parent, rect: [x, y, w, h], sprite?, alpha?, text?,
//                                  hit?}], parents before their children; `parent` is an index
//                                  into the list (-1 for a root object); `rect` is in device
//                                  pixels, origin top left; `alpha` is the picture's or text's
//                                  own alpha times the opacity groups above it
//   Module.spiderObjectsAt(x, y) the objects that take the pointer at a device pixel, topmost
//                                  first, each as its path of names from its root object
//                                  ("Canvas/Panel/Button")
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/backend/web/web_scene_query.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace engine::backend::web {
namespace {

void AppendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void AppendNumber(std::string& out, float value, int decimals = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals,
                  static_cast<double>(std::isfinite(value) ? value : 0.0f));
    out += text;
}

// The object's rectangle on screen: the box around its four corners.
void AppendScreenRect(std::string& out, const SceneObject& object, const Camera& camera) {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (const Vec2 corner : object.Transform().WorldCorners()) {
        const Vec2 p = camera.WorldToScreen({corner, 0});
        minX = first ? p.x : std::min(minX, p.x);
        minY = first ? p.y : std::min(minY, p.y);
        maxX = first ? p.x : std::max(maxX, p.x);
        maxY = first ? p.y : std::max(maxY, p.y);
        first = false;
    }
    out += "[";
    AppendNumber(out, minX);
    out += ",";
    AppendNumber(out, minY);
    out += ",";
    AppendNumber(out, maxX - minX);
    out += ",";
    AppendNumber(out, maxY - minY);
    out += "]";
}

void AppendObject(std::string& out, const SceneObject& object, int parent, float groupAlpha,
                  const Camera& camera, int& count) {
    if (!object.ActiveSelf())
        return;
    if (const auto* group = object.GetComponent<OpacityGroup>())
        groupAlpha *= group->Alpha();
    const int index = count++;
    if (index > 0)
        out += ",";
    out += "{\"name\":";
    AppendQuoted(out, object.Name());
    out += ",\"parent\":" + std::to_string(parent) + ",\"rect\":";
    AppendScreenRect(out, object, camera);
    if (const auto* image = object.GetComponent<UiImage>()) {
        if (image->GetSprite()) {
            out += ",\"sprite\":";
            AppendQuoted(out, image->GetSprite()->name);
        }
        out += ",\"alpha\":";
        AppendNumber(out, image->GetColor().a * groupAlpha, 3);
        out += ",\"hit\":";
        out += image->HitTestable() ? "true" : "false";
    } else if (const auto* text = object.GetComponent<Text>()) {
        out += ",\"text\":";
        AppendQuoted(out, text->GetText());
        out += ",\"alpha\":";
        AppendNumber(out, text->GetColor().a * groupAlpha, 3);
    }
    out += "}";
    for (const auto& child : object.Children())
        AppendObject(out, *child, index, groupAlpha, camera, count);
}

std::string& Answer() {
    static std::string answer;
    return answer;
}

EM_JS(void, WebInstallQueries, (), {
    Module.spiderScene = function() {
        return JSON.parse(UTF8ToString(_spider_web_scene()));
    };
    Module.spiderObjectsAt = function(x, y) {
        return JSON.parse(UTF8ToString(_spider_web_objects_at(x, y)));
    };
});

}  // namespace

void InstallSceneQueries() {
    WebInstallQueries();
}

}  // namespace engine::backend::web

extern "C" EMSCRIPTEN_KEEPALIVE const char* spider_web_scene() {
    using namespace engine;
    std::string& out = backend::web::Answer();
    out = "[";
    if (Scene* scene = Scene::Current()) {
        int count = 0;
        for (const auto& root : scene->Root().Children())
            backend::web::AppendObject(out, *root, -1, 1.0f, scene->MainCamera(), count);
    }
    out += "]";
    return out.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* spider_web_objects_at(float x, float y) {
    using namespace engine;
    std::string& out = backend::web::Answer();
    out = "[";
    if (Scene* scene = Scene::Current()) {
        bool first = true;
        for (const SceneObject* object : scene->GetInput().RaycastAll({x, y})) {
            if (!first)
                out += ",";
            std::string path = object->Name();
            for (const SceneObject* up = object->Parent(); up != nullptr; up = up->Parent())
                path = up->Name() + "/" + path;
            backend::web::AppendQuoted(out, path);
            first = false;
        }
    }
    out += "]";
    return out.c_str();
}
