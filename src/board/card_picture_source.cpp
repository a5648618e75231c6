/*
 * Looks card pictures up by number in the atlas of the chosen theme. SelectTheme decides which
 * atlas is held, and the getters only read it; with no atlas, or no sprite of that name, they
 * return an empty optional.
 */
#include "board/card_picture_source.h"

#include <algorithm>

#include "config/remote_config.h"
#include "engine/log.h"
#include "engine/sprite_atlas.h"

namespace Morvik::Spider::UI {

std::optional<engine::Sprite> AtlasCardPictures::Find(const std::string& name) const {
    if (!atlas_)
        return std::nullopt;
    return atlas_->Find(name);
}

std::optional<engine::Sprite> AtlasCardPictures::GetSpriteCardFace(int numberId) const {
    return Find(std::to_string(numberId));
}
std::optional<engine::Sprite> AtlasCardPictures::GetSpriteCardBack() const {
    // Theme 0 comes with several backs; the installation's variant picks one. An atlas without
    // variants, or a variant it does not have, falls back to the nearest one it has.
    if (atlas_ && themeId_ == 0 && atlas_->Find(std::to_string(kTheme0FirstVariantBack))) {
        const int variant = theme0CardBack
                                ? theme0CardBack()
                                : Config::RemoteConfig::Instance().first_theme0_cardback();
        int last = kTheme0FirstVariantBack;
        // Variant numbers have no gaps, so counting up finds the last one. With backs 55 to 58,
        // variant 2 gives 57, while 9 is clamped to 58 and -1 to 55.
        while (atlas_->Find(std::to_string(last + 1)))
            ++last;
        const int number =
            kTheme0FirstVariantBack + std::clamp(variant, 0, last - kTheme0FirstVariantBack);
        return Find(std::to_string(number));
    }
    return Find("52");
}
std::optional<engine::Sprite> AtlasCardPictures::GetSpriteFoundation() const {
    return Find("53");
}
std::optional<engine::Sprite> AtlasCardPictures::GetSpritePile() const {
    return Find("54");
}

// The held atlas is replaced only after a load succeeds. False means that the requested theme is
// not in use, not that there are no pictures: theme 0 may have taken its place.
bool AtlasCardPictures::SelectTheme(int themeId) {
    std::optional<engine::SpriteAtlas> atlas =
        engine::LoadSpriteAtlas("themes/" + std::to_string(themeId) + "/cards");
    if (atlas) {
        atlas_ = std::move(atlas);
        themeId_ = themeId;
        return true;
    }
    engine::Log::Warning("Card pictures: theme " + std::to_string(themeId) +
                         " cannot be loaded; falling back to theme 0");
    if (themeId != 0) {
        atlas = engine::LoadSpriteAtlas("themes/0/cards");
        if (atlas) {
            atlas_ = std::move(atlas);
            themeId_ = 0;
            return false;
        }
    }
    engine::Log::Error("Card pictures: theme 0 cannot be loaded either; cards are drawn plain");
    atlas_.reset();
    return false;
}

}  // namespace Morvik::Spider::UI
