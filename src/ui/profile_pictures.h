#pragma once
// Pictures of the profile screen, drawn once at run time and kept in the texture store:
//
//   AvatarSprite(icon)   the avatar named "Avatar/avatar_N": a coloured disc with a light ring
//                        and a motif (the four card suits, a spider, a web); N picks the colour
//                        and the motif, so every number has a picture. A name of another form
//                        is logged and gets avatar 0, so a damaged list still shows something.
//   MarkSprite(mark)     the title row's marks (chosen, not chosen, locked) and the ring around
//                        the chosen avatar.
#include <string>

#include "engine/texture_store.h"

namespace Morvik::Spider::UI {

inline constexpr int kAvatarPixels = 160;

enum class ProfileMark { On, Off, Lock, AvatarRing };

// The avatar number of a name "Avatar/avatar_N"; -1 when the name has another form.
[[nodiscard]] int AvatarNumber(const std::string& icon);
[[nodiscard]] engine::Sprite AvatarSprite(const std::string& icon);
[[nodiscard]] engine::Sprite MarkSprite(ProfileMark mark);

}  // namespace Morvik::Spider::UI
