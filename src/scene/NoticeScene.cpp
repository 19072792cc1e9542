#include "scene/NoticeScene.h"

#include "engine/GameObject.h"
#include "scene/Layout.h"
#include "scene/SceneArt.h"
#include "ui/NoticeBanner.h"
#include "ui/UIManager.h"

using namespace Layout;

namespace NoticeScene {

void Build(engine::GameObject& root, UIManager& ui)
{
    auto& layer = Fill(root, "Notice");
    // High on the screen, clear of the bottom menu and of the closet's buttons and
    // figure: it covers nothing the player is about to tap, and taps pass through it.
    auto& banner = Box(layer, "Banner", { 540, 1560 }, { 900, 110 });
    // On the banner itself, so that between notices it costs a frame nothing.
    auto& notice = banner.AddComponent<NoticeBanner>();
    Panel(banner, { 40, 30, 50, 230 }, 40).raycastTarget = false;
    notice.messageText = &Label(banner, "Message", { 450, 55 }, { 860, 100 }, "", 40, SceneArt::White, false);
    notice.banner = &banner;
    banner.SetActive(false);
    ui.noticeBanner = &notice;
}

} // namespace NoticeScene
