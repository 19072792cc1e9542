/*
 * Composes two pictures from triangles, boxes and circles and registers them under the names in
 * the header. Coordinates are fractions of the picture, with y growing upwards. Later shapes cover
 * earlier ones, so each part's ink goes down before its colour, and the order of calls decides
 * what shows.
 */
#include "scene/DrawnArt.h"

#include "engine/DrawnPicture.h"
#include "scene/SceneArt.h"

using engine::Color;
using engine::DrawnPicture;
using engine::Vector2;

namespace DrawnArt {
namespace {

constexpr float Rim = 0.045f; // the ink outline, as the figures have

// A striped cone with a pom-pom, upright, its brim along the bottom.
DrawnPicture PartyHatPicture()
{
    constexpr Color Pink { 236, 64, 122, 255 }, Yellow { 255, 213, 79, 255 }, Cream { 255, 248, 225, 255 };
    const Vector2 apex { 0.5f, 0.86f }, left { 0.2f, 0.12f }, right { 0.8f, 0.12f };
    DrawnPicture hat;
    Vector2 a = apex, l = left, r = right;
    // Widens the copies in place; the true corners stay as they are for the stripes.
    DrawnPicture::Widen(a, l, r, Rim);
    hat.Triangle(a, l, r, SceneArt::Ink);
    // Stripes: ever smaller cones from the same apex, each over the one before.
    const Color stripes[] = { Pink, Yellow, Pink, Yellow };
    for (int i = 0; i < 4; ++i) {
        // k runs 1, 0.75, 0.5, 0.25. At 0.75 the base rises from y 0.12 to 0.305, leaving a pink
        // band below it.
        const float k = 1 - 0.25f * static_cast<float>(i);
        hat.Triangle(apex, { apex.x + (left.x - apex.x) * k, apex.y + (left.y - apex.y) * k },
            { apex.x + (right.x - apex.x) * k, apex.y + (right.y - apex.y) * k }, stripes[i]);
    }
    // Rim is added twice to the size, once for each side, and once to the corner radius.
    hat.Box({ 0.5f, 0.12f }, { 0.72f + Rim * 2, 0.1f + Rim * 2 }, SceneArt::Ink, 0.05f + Rim);
    hat.Box({ 0.5f, 0.12f }, { 0.72f, 0.1f }, Cream, 0.05f);
    hat.Circle({ 0.5f, 0.88f }, 0.16f + Rim * 2, SceneArt::Ink);
    hat.Circle({ 0.5f, 0.88f }, 0.16f, Yellow);
    return hat;
}

// A wooden chest with a rounded lid, gold bands and a lock.
DrawnPicture ChestPicture()
{
    constexpr Color Wood { 181, 101, 29, 255 }, Lid { 201, 122, 43, 255 }, Gold { 255, 193, 7, 255 };
    DrawnPicture chest;
    chest.Box({ 0.5f, 0.62f }, { 0.86f, 0.36f }, SceneArt::Ink, 0.17f);
    // Here the colour shrinks inside the ink, so the outline adds nothing to the chest's size.
    chest.Box({ 0.5f, 0.62f }, { 0.86f - Rim * 2, 0.36f - Rim * 2 }, Lid, 0.13f);
    // The body reaches up to 0.55 and hides the lid's lower corners, so only its top looks round.
    chest.Box({ 0.5f, 0.33f }, { 0.86f, 0.44f }, SceneArt::Ink, 0.06f);
    chest.Box({ 0.5f, 0.33f }, { 0.86f - Rim * 2, 0.44f - Rim * 2 }, Wood, 0.03f);
    chest.Box({ 0.5f, 0.53f }, { 0.86f, 0.05f }, SceneArt::Ink);
    for (const float x : { 0.25f, 0.75f }) {
        // The bands come after the seam, to run unbroken across lid and body.
        chest.Box({ x, 0.46f }, { 0.1f + Rim, 0.66f }, SceneArt::Ink, 0.02f);
        chest.Box({ x, 0.46f }, { 0.1f - Rim / 2, 0.66f - Rim }, Gold, 0.015f);
    }
    chest.Box({ 0.5f, 0.47f }, { 0.18f + Rim, 0.21f + Rim }, SceneArt::Ink, 0.05f);
    chest.Box({ 0.5f, 0.47f }, { 0.18f - Rim / 2, 0.21f - Rim / 2 }, Gold, 0.04f);
    chest.Circle({ 0.5f, 0.49f }, 0.06f, SceneArt::Ink);
    // Overlaps the circle's lower part, so the two read as one keyhole.
    chest.Box({ 0.5f, 0.44f }, { 0.025f, 0.07f }, SceneArt::Ink);
    return chest;
}

} // namespace

void Define()
{
    DrawnPicture::Define(PartyHat, PartyHatPicture());
    DrawnPicture::Define(Chest, ChestPicture());
}

} // namespace DrawnArt
