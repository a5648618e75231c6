/*
 * Loads a built-in resource within a single call to Load. The url loses its extension, the
 * requested type decides which extensions are tried, and the file found is read whole and passed
 * to R2_Converter. Atlases go through engine::LoadSpriteAtlas instead. Failures here are all
 * critical.
 */
#include "assets/r2_resources_loader.h"

#include <fstream>
#include <iterator>

#include "assets/r2_converter.h"
#include "engine/audio_clip.h"
#include "engine/resources.h"
#include "engine/sprite_atlas.h"

namespace Morvik::Spider::Assets {

namespace {
// A dot counts only after the last slash: "ui/icon.png" becomes "ui/icon", "ui.v2/icon" stays
// whole, and "a.b.c" loses just ".c".
std::string WithoutExtension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}
// The file of a resource whose extension the type implies.
std::optional<std::string> FileFor(const std::string& path,
                                   std::initializer_list<const char*> extensions) {
    // The first match wins, so the order of the list decides when several files share a name. The
    // bare path is tried last.
    for (const char* ext : extensions) {
        if (auto file = engine::Resources::FindFile(path + ext))
            return file;
    }
    return engine::Resources::FindFile(path);
}
}  // namespace

void R2_ResourcesLoader::Load() {
    const std::string path = WithoutExtension(request_->url);
    const auto type = request_->typeT;
    // A fixed weight stands for the size, as loaded and total alike, so progress reads 1 before
    // the file is even looked up.
    request_->ReportProgress(10240, 10240);
    const std::string missing = "Resource <" + path +
                                "> does not exist or not of requested type <" + R2_TypeName(type) +
                                ">";
    // Must come before the lookups below, which build file names from this path.
    if (!engine::Resources::IsSafePath(path)) {
        Fail(missing, true);
        return;
    }
    if (type == typeid(NamedSpriteAtlas)) {
        auto atlas = engine::LoadSpriteAtlas(path);
        if (!atlas) {
            Fail(missing, true);
            return;
        }
        // The atlas is named after the last part of its path: "ui/main" gives "main".
        const auto slash = path.find_last_of('/');
        Succeed(R2_Object::Make(NamedSpriteAtlas{
            slash == std::string::npos ? path : path.substr(slash + 1), std::move(*atlas)}));
        return;
    }
    std::optional<std::string> file;
    if (type == typeid(std::string) || type == typeid(std::vector<std::uint8_t>)) {
        file = FileFor(path, {".json", ".txt", ".csv", ".bytes"});
    } else if (type == typeid(engine::ImageData) || type == typeid(engine::Sprite)) {
        file = FileFor(path, {".png", ".jpg", ".jpeg"});
    } else if (type == typeid(engine::AudioClip)) {
        file = FileFor(path, {".wav"});
    } else {
        // Types not listed above are looked up as bundles too; whether the bytes suit the type is
        // then left to the converter.
        file = FileFor(path, {".bundle"});
    }
    if (!file) {
        Fail(missing, true);
        return;
    }
    std::ifstream in(*file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    std::string why;
    const auto slash = path.find_last_of('/');
    auto object = R2_Converter::FromBytes(
        std::move(bytes), type, slash == std::string::npos ? path : path.substr(slash + 1), path,
        why);
    if (!object) {
        Fail(missing + ": " + why, true);
        return;
    }
    Succeed(std::move(object));
}

}  // namespace Morvik::Spider::Assets
