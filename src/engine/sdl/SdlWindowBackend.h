#pragma once

#include "engine/Backend.h"
#include "engine/sdl/FontSet.h"
#include "engine/sdl/SdlEventTranslator.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PngRenderer;
class SdlPainter;

// The game's window: resizable, portrait, the canvas letterboxed into it.
class SdlWindowBackend final : public Backend {
public:
    struct Options {
        int width = 540;
        int height = 960;
        bool vsync = true;
        bool fullscreen = false;
        FontPaths fonts;
    };

    // Fails with a one-line error when there is no display or the fonts are missing.
    static std::unique_ptr<SdlWindowBackend> Create(const Options& options, std::string& error);
    ~SdlWindowBackend() override;

    // The SDL renderer drawing the window ("opengles2", "opengl", "software", ...).
    std::string RendererName() const;

    void PollEvents(std::vector<InputEvent>& out) override;
    void Present(std::span<const DrawCommand> commands) override;
    bool Visible() const override;
    bool TakeRedraw() override;
    double RefreshSeconds() const override;
    void WaitForEvents(double seconds) override;
    // Renders at full canvas size in software, so a screenshot does not depend on the window.
    bool SaveScreenshot(std::span<const DrawCommand> commands, const std::string& path, std::string& error) override;

    // F11 switches too. The screen (and so the canvas) follows the window's size.
    bool Fullscreen() const;
    void SetFullscreen(bool on);
    // In window points, as the desktop counts them; not while full screen.
    void WindowSize(int& width, int& height) const;
    // The window's top-left corner on the desktop, without its frame.
    void WindowPlace(int& x, int& y) const;

    // Called for F12, when set: the developer's key.
    std::function<void()> onDeveloperKey;

    static constexpr int MinWidth = 135, MinHeight = 240;

private:
    static constexpr int AssumedTitleBar = 40, AssumedFrame = 4;

    SdlWindowBackend() = default;
    void FollowWindowSize();
    // What the window showed is gone: the next frame is drawn and sent whole.
    void LosePicture();
    // Shrinks a window of this size, if need be, and places it inside the display's usable area.
    void FitToDisplay(int width, int height);

    Options m_options;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SdlPainter> m_painter;
    std::unique_ptr<PngRenderer> m_png;
    SdlEventTranslator m_translator;
    bool m_videoStarted = false;
    bool m_redraw = true;
    // Software drawing keeps the window's pixels, so a frame draws only what changed.
    bool m_keepsPicture = false;
    std::vector<SDL_Rect> m_changed;
    int m_pngWidth = 0, m_pngHeight = 0;
};

} // namespace engine
