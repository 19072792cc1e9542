#pragma once

// The pictures no emoji shows, drawn from shapes (see engine::DrawnPicture) and
// named where an emoji would be: the closet's party hat and the gift's chest.
namespace DrawnArt {

inline constexpr const char* PartyHat = "@party-hat";
inline constexpr const char* Chest = "@chest";

// Defines them; the scenes call it before they name them.
void Define();

} // namespace DrawnArt
