/*
 * Discards frames and supplies no events; only a screenshot does work, through a PNG renderer that
 * is created on demand and kept for later calls.
 */
#include "engine/headless/HeadlessBackend.h"

#include "engine/Screen.h"
#include "engine/sdl/PngRenderer.h"

#include <cmath>

namespace engine {

HeadlessBackend::HeadlessBackend()
    : HeadlessBackend(Options {})
{
}

HeadlessBackend::HeadlessBackend(Options options)
    : m_options(std::move(options))
{
}

// Defined here, where PngRenderer is a complete type, as destroying the unique_ptr requires.
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::PollEvents(std::vector<InputEvent>&) { }

void HeadlessBackend::Present(std::span<const DrawCommand>) { }

bool HeadlessBackend::SaveScreenshot(std::span<const DrawCommand> commands, const std::string& path, std::string& error)
{
    const int width = m_options.screenshotWidth ? m_options.screenshotWidth : static_cast<int>(std::lround(Screen::canvasWidth()));
    const int height = m_options.screenshotHeight ? m_options.screenshotHeight : static_cast<int>(std::lround(Screen::canvasHeight()));
    // A renderer is tied to its size, so a changed canvas or a failed earlier creation leads to a
    // new one.
    if (!m_png || width != m_pngWidth || height != m_pngHeight) {
        m_png = PngRenderer::Create(width, height, m_options.fonts, error);
        if (!m_png)
            return false;
        m_pngWidth = width;
        m_pngHeight = height;
    }
    return m_png->Save(commands, path, error);
}

} // namespace engine
