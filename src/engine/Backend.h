#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The seam between the engine and the machine it runs on. The engine turns its
// object tree into a flat list of draw commands each frame; a backend turns the
// list into pixels and the machine's events into input events. The SDL window
// and the headless runner are the two implementations.

namespace engine {

// The canvas every layout is made on; backends scale it to their window.
inline constexpr float CanvasWidth = 1080.0f;
inline constexpr float CanvasHeight = 1920.0f;

struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color&) const = default;
};

// Canvas pixels: origin at the top-left corner, x to the right, y downwards.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
};

enum class TextAlign : std::uint8_t { Left,
    Center,
    Right };

// The side of a rectangle where a gradient is deepest.
enum class FadeEdge : std::uint8_t { Left,
    Top,
    Right,
    Bottom };

struct DrawCommand {
    enum class Kind : std::uint8_t {
        Rect,  // a filled rectangle, rounded by cornerRadius
        Emoji, // `text` holds one emoji (a UTF-8 sequence), drawn to fill `rect` keeping its aspect
        Text,  // `text` drawn inside `rect`; with `richText`, <b> and <color=#RRGGBB> tags apply
        // `rect` in `color` along its side `fadeFrom`, fading evenly to nothing at the
        // opposite side (the alpha falls to 0); turned and mirrored as a Rect is
        Gradient,
    };
    Kind kind = Kind::Rect;
    ScreenRect rect;
    Color color;               // fill colour, emoji tint (white = none) or text colour
    float cornerRadius = 0;    // Rect only
    float rotationDegrees = 0; // clockwise, about the rect's centre
    bool flipX = false;        // mirrored left to right (a negative scale)
    bool flipY = false;        // mirrored top to bottom
    std::string_view text;     // Emoji and Text; owned by the engine, valid during the call
    float fontSize = 48;       // Text only, in canvas pixels
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool richText = false;
    // Text only: kept to one line, drawn smaller than `fontSize` when that is what it
    // takes to fit the width of `rect`.
    bool shrinkToFit = false;
    FadeEdge fadeFrom = FadeEdge::Left; // Gradient only
    // Text only: a rim in this colour around the letters, `outlineWidth` canvas units
    // wide, drawn under them; none while its alpha or the width is 0.
    Color outlineColor { 0, 0, 0, 0 };
    float outlineWidth = 0;
    // Drawing is cut to this rectangle when `clip` is set (masks, scroll views).
    bool clip = false;
    ScreenRect clipRect;
};

// The keys the game answers to.
enum class Key : std::uint8_t { None,
    Space,
    Escape };

struct InputEvent {
    enum class Type : std::uint8_t {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        Pause,   // the window was minimised or lost focus
        Resume,  // it came back
        Quit,    // the window is closing; the engine sends pause true before it ends
        KeyDown, // `key` went down (a key held down does not repeat)
        Wheel,   // the mouse wheel turned over (x, y) by (wheelX, wheelY) notches
    };
    Type type = Type::TouchBegan;
    int fingerId = 0;
    float x = 0, y = 0;  // canvas pixels, as ScreenRect
    Key key = Key::None; // KeyDown only
    // Wheel only: notches up (positive wheelY) or to the right (positive wheelX).
    float wheelX = 0, wheelY = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Appends the events that arrived since the last call.
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    // Shows one frame.
    virtual void Present(std::span<const DrawCommand> commands) = 0;
    // Renders the commands into a PNG file; false with `error` set when it cannot.
    virtual bool SaveScreenshot(std::span<const DrawCommand> commands, const std::string& path, std::string& error) = 0;

    // For a window's loop to keep calm (see FramePacer). Whether anything of the
    // window shows (not minimised or hidden).
    virtual bool Visible() const { return true; }
    // Whether the window lost what it showed (uncovered, resized) and must be drawn
    // though nothing changed; asking clears it.
    virtual bool TakeRedraw() { return false; }
    // The display's time between two refreshes.
    virtual double RefreshSeconds() const { return 1.0 / 60; }
    // Waits up to `seconds`, less when an event arrives.
    virtual void WaitForEvents(double seconds);
};

} // namespace engine
