#include "engine/headless/HeadlessBackend.h"

#include "engine/sdl/PngRenderer.h"

namespace engine {

HeadlessBackend::HeadlessBackend()
    : HeadlessBackend(Options {})
{
}

HeadlessBackend::HeadlessBackend(Options options)
    : m_options(std::move(options))
{
}

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::PollEvents(std::vector<InputEvent>&) { }

void HeadlessBackend::Present(std::span<const DrawCommand>) { }

bool HeadlessBackend::SaveScreenshot(std::span<const DrawCommand> commands, const std::string& path, std::string& error)
{
    if (!m_png) {
        m_png = PngRenderer::Create(m_options.screenshotWidth, m_options.screenshotHeight, m_options.fonts, error);
        if (!m_png)
            return false;
    }
    return m_png->Save(commands, path, error);
}

} // namespace engine
