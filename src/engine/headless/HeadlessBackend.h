#pragma once

#include "engine/Backend.h"
#include "engine/sdl/FontSet.h"

#include <memory>

namespace engine {

class PngRenderer;

// The backend of tests, simulations and screenshots: no window, no events, and
// frames go nowhere; screenshots are drawn in software, the same on every machine.
class HeadlessBackend final : public Backend {
public:
    struct Options {
        // 0: the canvas's own size, one pixel a unit.
        int screenshotWidth = 0;
        int screenshotHeight = 0;
        FontPaths fonts;
    };

    HeadlessBackend();
    explicit HeadlessBackend(Options options);
    ~HeadlessBackend() override;

    void PollEvents(std::vector<InputEvent>& out) override;
    void Present(std::span<const DrawCommand> commands) override;
    bool SaveScreenshot(std::span<const DrawCommand> commands, const std::string& path, std::string& error) override;

private:
    Options m_options;
    // Made on the first screenshot, so runs that take none never open a font.
    std::unique_ptr<PngRenderer> m_png;
    int m_pngWidth = 0, m_pngHeight = 0;
};

} // namespace engine
