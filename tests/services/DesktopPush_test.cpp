#include "core/GameFixture.h"
#include "platform/DesktopPush.h"

#include <algorithm>

namespace {

class DesktopPushing : public GameFixture { };

// The game as it starts on the desktop: the push handlers are registered after the
// privacy choice, the log says that no push service exists, and no token is received.
TEST_F(DesktopPushing, NoTokenIsMadeUpAndTheLogSaysWhy)
{
    engine::Debug::ClearCapture();
    ASSERT_NO_FATAL_FAILURE(Start());
    Seconds(1);
    const auto& lines = engine::Debug::Captured();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& line) { return line.text == DesktopPush::NoServiceLine; }), 1);
    EXPECT_FALSE(engine::Debug::Contains("Received Registration Token: "));
}

} // namespace
