#pragma once

#include "core/GameFixture.h"
#include "core/TapOnScreen.h"
#include "engine/Image.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/Picture.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A headless screenshot of the frame `scene` drew last, written to `folder` and read
// back pixel by pixel. With MUNCH_SHOTS set to a folder, every shot is kept there
// too, for a person to look at.
inline std::unique_ptr<engine::test::Picture> ShotOf(engine::HeadlessBackend& backend, engine::TestScene& scene,
    const std::filesystem::path& folder, const std::string& name)
{
    const std::string path = (folder / (name + ".png")).string();
    std::string error;
    EXPECT_TRUE(backend.SaveScreenshot(scene.Draw(), path, error)) << error;
    if (const char* keep = std::getenv("MUNCH_SHOTS"); keep && *keep) {
        std::error_code ignored;
        std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
            std::filesystem::copy_options::overwrite_existing, ignored);
    }
    return std::make_unique<engine::test::Picture>(path);
}

// Where a rectangle of the layout lies on the screenshot (origin top-left, y downwards).
inline engine::ScreenRect OnScreenshot(const engine::CanvasRect& r)
{
    return { r.x, engine::Screen::canvasHeight() - r.y - r.height, r.width, r.height };
}

// Whether two rectangles of the layout share any area.
inline bool Overlaps(const engine::CanvasRect& a, const engine::CanvasRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The game screen as a player sees it.
struct ScreenShape {
    const char* name;
    int width, height;
};

// The canvas keeps the 1080 x 1920 design whole and grows along the longer side: a
// band of sky above the design on a tall phone, bands beside it on a tablet and a
// square window.
inline constexpr ScreenShape FittedShapes[] = {
    { "tall", 1080, 2400 },
    { "design", 1080, 1920 },
    { "wide", 1536, 2048 },
    { "square", 1000, 1000 },
};

class ScreenFixture : public GameFixture {
protected:
    // Runs `look` on each screen shape, each time for a new player.
    void OnEachShape(const std::function<void(const ScreenShape&)>& look)
    {
        for (const ScreenShape& shape : FittedShapes) {
            SCOPED_TRACE(shape.name);
            scene.reset();
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            engine::Screen::SetSize(shape.width, shape.height);
            look(shape);
        }
        scene.reset();
    }

    std::unique_ptr<engine::test::Picture> Shot(const std::string& name) { return ShotOf(backend, *scene, folder, name); }

    // Where an object lies on the screenshot.
    static engine::ScreenRect OnScreen(const engine::GameObject& object) { return OnScreenshot(object.Rect().WorldRect()); }

    static bool Overlap(const engine::CanvasRect& a, const engine::CanvasRect& b) { return Overlaps(a, b); }

    // The screen pixels an object draws: those that change when it is hidden, found
    // within `near` of its rectangle. count 0 when it draws nothing there.
    engine::test::Picture::Ink InkOf(engine::GameObject& object, float near = 60)
    {
        const bool was = object.ActiveSelf();
        object.SetActive(true);
        auto with = Shot("ink-with");
        object.SetActive(false);
        auto without = Shot("ink-without");
        object.SetActive(was);
        if (!with->Loaded() || !without->Loaded())
            return {};
        const auto box = OnScreen(object);
        return Differ(*with, *without, { box.x - near, box.y - near, box.w + 2 * near, box.h + 2 * near });
    }

    // The pixels that differ between two shots within `box` (y down).
    static engine::test::Picture::Ink Differ(const engine::test::Picture& a, const engine::test::Picture& b, const engine::ScreenRect& box)
    {
        engine::test::Picture::Ink ink;
        const int x0 = std::max(0, static_cast<int>(box.x)), x1 = std::min(a.Width(), static_cast<int>(box.x + box.w));
        const int y0 = std::max(0, static_cast<int>(box.y)), y1 = std::min(a.Height(), static_cast<int>(box.y + box.h));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!(a.At(x, y) == b.At(x, y))) {
                    ++ink.count;
                    ink.minX = std::min(ink.minX, x);
                    ink.maxX = std::max(ink.maxX, x);
                    ink.minY = std::min(ink.minY, y);
                    ink.maxY = std::max(ink.maxY, y);
                }
        return ink;
    }

    // A player coming back on a screen of this size: no first-start story over it.
    void StartOn(int width, int height)
    {
        engine::Screen::SetSize(width, height);
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NO_FATAL_FAILURE(Restart());
        for (int i = 0; i < 600 && StoryScript::Instance->Showing(); ++i) {
            AnswerStartPrompts();
            scene->Tick();
        }
        scene->Tick();
    }

    // Where the last frame drew `object`'s own rectangle or picture, in drawing order
    // (matched by where it lies and, with `image`, by its colour or emoji).
    std::optional<std::size_t> DrawnAt(const engine::GameObject& object, const engine::Image* image = nullptr)
    {
        const auto box = OnScreen(object);
        const auto& list = scene->Draw();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& c = list[i];
            const auto& r = c.rect;
            if (!(std::abs(r.x - box.x) < 1 && std::abs(r.y - box.y) < 1 && std::abs(r.w - box.w) < 1 && std::abs(r.h - box.h) < 1))
                continue;
            if (!image)
                return i;
            const bool same = image->emoji.empty()
                ? c.kind == engine::DrawCommand::Kind::Rect && c.color.r == image->color.r && c.color.g == image->color.g && c.color.b == image->color.b
                : c.kind == engine::DrawCommand::Kind::Emoji && c.text == image->emoji;
            if (same)
                return i;
        }
        return std::nullopt;
    }

    // What the texts among `parts` draw, as a player reads it: each stays within its
    // own place (a line that wrapped spills out of it) and none draws over another.
    void ExpectTextsKeepApart(const std::vector<engine::GameObject*>& parts)
    {
        struct Drawn {
            engine::GameObject* part;
            engine::test::Picture::Ink ink;
        };
        std::vector<Drawn> drawn;
        for (auto* part : parts) {
            if (!part->GetComponent<engine::Text>())
                continue;
            const auto ink = InkOf(*part);
            const auto box = OnScreen(*part);
            ASSERT_GT(ink.count, 0) << part->Name() << " shows nothing";
            EXPECT_GE(ink.minY, box.y - 2) << part->Name() << " spills upwards";
            EXPECT_LE(ink.maxY, box.y + box.h + 2) << part->Name() << " spills downwards (a line too many?)";
            EXPECT_GE(ink.minX, box.x - 2) << part->Name();
            EXPECT_LE(ink.maxX, box.x + box.w + 2) << part->Name();
            drawn.push_back({ part, ink });
        }
        for (std::size_t i = 0; i < drawn.size(); ++i)
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                const auto &a = drawn[i].ink, &b = drawn[j].ink;
                const bool apart = a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY;
                EXPECT_TRUE(apart) << drawn[i].part->Name() << " is drawn over " << drawn[j].part->Name();
            }
    }

    engine::HeadlessBackend backend;
};
