#include "engine/sdl/SdlWindowBackend.h"

#include "engine/Screen.h"
#include "engine/sdl/PngRenderer.h"

#include "engine/sdl/SdlPainter.h"
#include "engine/sdl/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Create(const Options& options, std::string& error)
{
    std::unique_ptr<SdlWindowBackend> backend(new SdlWindowBackend);
    backend->m_options = options;
    // Taps come from finger events; the mouse copies SDL would make of them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return nullptr;
    }
    backend->m_videoStarted = true;
    // Opened hidden, so it first shows where it fits.
    backend->m_window = SDL_CreateWindow("Munch Squad", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
        options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!backend->m_window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(backend->m_window, MinWidth, MinHeight);
    backend->FitToDisplay(options.width, options.height);
    // OpenGL ES 2 first: the one renderer that desktops, phones and browsers all have,
    // and here it kept the least memory and took the least time of the three. SDL
    // tries the other accelerated renderers when it fails; SDL_RENDER_DRIVER overrides.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "opengles2", SDL_HINT_DEFAULT);
    // The software renderer draws into the window's own pixels. On X those go to the
    // display through shared memory, unless SDL puts them through an OpenGL texture
    // first, which without a graphics card is a second renderer in software every frame.
    if (const char* video = SDL_GetCurrentVideoDriver(); video && SDL_strcmp(video, "x11") == 0)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    backend->m_renderer = SDL_CreateRenderer(backend->m_window, -1, flags);
    if (!backend->m_renderer)
        backend->m_renderer = SDL_CreateRenderer(backend->m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!backend->m_renderer) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    // An OpenGL renderer makes the window again, at the centred place of the size first
    // asked for, which on a small screen puts its top off the screen: fitted once more,
    // and only then shown.
    backend->FitToDisplay(options.width, options.height);
    SDL_ShowWindow(backend->m_window);
    backend->m_painter = SdlPainter::Create(backend->m_renderer, options.fonts, error);
    if (!backend->m_painter)
        return nullptr;
    backend->m_keepsPicture = backend->RendererName() == "software";
    if (SDL_Surface* pixels = backend->m_keepsPicture ? SDL_GetWindowSurface(backend->m_window) : nullptr)
        backend->m_painter->CopyShapes(pixels->format->format);
    if (options.fullscreen)
        SDL_SetWindowFullscreen(backend->m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    backend->FollowWindowSize();
    return backend;
}

SdlWindowBackend::~SdlWindowBackend()
{
    // Destroying a renderer also destroys its textures, so the painter and its texture cache have
    // to go first.
    m_png.reset();
    m_painter.reset();
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlWindowBackend::RendererName() const
{
    SDL_RendererInfo info {};
    if (SDL_GetRendererInfo(m_renderer, &info) != 0 || !info.name)
        return "unknown";
    return info.name;
}

void SdlWindowBackend::PollEvents(std::vector<InputEvent>& out)
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SDL_GetWindowSize(m_window, &w, &h);
            FollowWindowSize();
        }
        // What the window showed may be gone: it is drawn again though nothing changed.
        if (event.type == SDL_WINDOWEVENT
            && (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED
                || event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED))
            LosePicture();
        // F11 is the window's own key: full screen and back, as every desktop program does.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
            SetFullscreen(!Fullscreen());
            continue;
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12 && !event.key.repeat && onDeveloperKey) {
            onDeveloperKey();
            continue;
        }
        m_translator.Translate(event, w, h, out);
    }
}

void SdlWindowBackend::Present(std::span<const DrawCommand> commands)
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    if (!m_keepsPicture) {
        m_painter->Draw(commands, w, h);
        SDL_RenderPresent(m_renderer);
        return;
    }
    // The window's pixels stay between frames: only what changed is drawn and sent.
    m_painter->DrawChanges(commands, w, h, m_changed);
    SDL_RenderFlush(m_renderer);
    if (!m_changed.empty())
        SDL_UpdateWindowSurfaceRects(m_window, m_changed.data(), static_cast<int>(m_changed.size()));
}

void SdlWindowBackend::LosePicture()
{
    m_redraw = true;
    m_painter->Forget();
}

bool SdlWindowBackend::Visible() const
{
    return (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

bool SdlWindowBackend::TakeRedraw()
{
    const bool redraw = m_redraw;
    m_redraw = false;
    return redraw;
}

double SdlWindowBackend::RefreshSeconds() const
{
    SDL_DisplayMode mode {};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
        return 1.0 / 60;
    return 1.0 / mode.refresh_rate;
}

void SdlWindowBackend::WaitForEvents(double seconds)
{
    // The event stays queued for the next poll.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000));
}

bool SdlWindowBackend::SaveScreenshot(std::span<const DrawCommand> commands, const std::string& path, std::string& error)
{
    const int width = static_cast<int>(std::lround(Screen::canvasWidth()));
    const int height = static_cast<int>(std::lround(Screen::canvasHeight()));
    // The PNG renderer is kept between screenshots and rebuilt only when the canvas size changes.
    // If creation fails m_png is null, so the next call tries again.
    if (!m_png || width != m_pngWidth || height != m_pngHeight) {
        m_png = PngRenderer::Create(width, height, m_options.fonts, error);
        if (!m_png)
            return false;
        m_pngWidth = width;
        m_pngHeight = height;
    }
    return m_png->Save(commands, path, error);
}

// The mask includes the plain full-screen bit, so the result is true for either kind of full
// screen.
bool SdlWindowBackend::Fullscreen() const { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void SdlWindowBackend::SetFullscreen(bool on)
{
    int width = 0, height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return;
    LosePicture();
    // The size it goes back to was kept from before, maybe from a larger display.
    if (!on) {
        SDL_GetWindowSize(m_window, &width, &height);
        FitToDisplay(width, height);
    }
    FollowWindowSize();
}

void SdlWindowBackend::FitToDisplay(int width, int height)
{
    const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
    SDL_Rect usable {};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return;
    // Before the window is mapped the desktop may not tell its frame yet; a title bar
    // of the usual height is allowed for then.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0 || top == 0) {
        top = AssumedTitleBar;
        left = right = bottom = AssumedFrame;
    }
    const WindowArea fitted = FitWindow(width, height, { usable.x, usable.y, usable.w, usable.h }, top,
        std::max({ left, right, bottom }), MinWidth, MinHeight);
    SDL_SetWindowSize(m_window, fitted.width, fitted.height);
    SDL_SetWindowPosition(m_window, fitted.x, fitted.y);
}

void SdlWindowBackend::WindowPlace(int& x, int& y) const { SDL_GetWindowPosition(m_window, &x, &y); }

void SdlWindowBackend::WindowSize(int& width, int& height) const { SDL_GetWindowSize(m_window, &width, &height); }

void SdlWindowBackend::FollowWindowSize()
{
    // The canvas takes the window's proportions; the drawing fills the window.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    // An output without area would give the canvas no proportions, so the last good size stays in
    // force.
    if (w > 0 && h > 0)
        Screen::SetSize(w, h);
}

} // namespace engine
