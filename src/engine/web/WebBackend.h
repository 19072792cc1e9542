#pragma once

#include "engine/Backend.h"
#include "engine/web/WebPainter.h"

#include <functional>
#include <vector>

namespace engine {

// The game in a web page: the draw list on the page's <canvas>, the page's
// pointers, keys and wheel as input events. The canvas follows the page's size
// and devicePixelRatio, and the screen (so the game's fitting) follows the canvas.
// One backend lives at a time: the page's listeners reach it through Current().
class WebBackend final : public Backend {
public:
    // Attaches to the <canvas> with this id and starts the page's listeners.
    explicit WebBackend(const char* canvasId);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    static WebBackend* Current();

    void PollEvents(std::vector<InputEvent>& out) override;
    void Present(std::span<const DrawCommand> commands) override;
    // A canvas that changed size lost its picture.
    bool TakeRedraw() override;
    // A page makes no files of its own: the browser takes screenshots.
    bool SaveScreenshot(std::span<const DrawCommand> commands, const std::string& path, std::string& error) override;

    // The page's side, in output pixels.
    void Touch(InputEvent::Type type, int fingerId, float x, float y);
    void KeyDown(Key key);
    void Wheel(float x, float y, float notchesX, float notchesY);
    // The page was hidden (true) or shown again. Hiding must be dealt with before
    // the call returns, since a hidden page may get no other frame.
    std::function<void(bool hidden)> onVisibility;

private:
    void FollowCanvas();

    WebPainter m_painter;
    std::vector<InputEvent> m_events;
    int m_width = 0, m_height = 0;
    bool m_redraw = true;
};

} // namespace engine
