// The HUD's side of the boosts: forwarding the boost panel, the favourite pet's
// aura while BPS is doubled, and the two helpers who join at the table.
#include "ui/UIManager.h"

#include "core/PanelsScript.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/NullSafe.h"
#include "engine/Random.h"

namespace {

using engine::NullSafe::Trigger;

constexpr int MemberCount = 5;
constexpr int NoHelper = 5;

void HideAll(const std::array<engine::GameObject*, MemberCount>& figures)
{
    for (auto* figure : figures)
        if (figure)
            figure->SetActive(false);
}

void ShowOne(const std::array<engine::GameObject*, MemberCount>& figures, int member)
{
    if (member >= 0 && member < MemberCount && figures[static_cast<std::size_t>(member)])
        figures[static_cast<std::size_t>(member)]->SetActive(true);
}

// A member drawn uniformly, again until it is neither of the two given.
int DrawMemberOtherThan(int first, int second)
{
    int member;
    do
        member = engine::Random::Range(0, MemberCount);
    while (member == first || member == second);
    return member;
}

} // namespace

void UIManager::BoostPanel(int panel)
{
    if (panels)
        panels->BoostPanel(panel);
}

void UIManager::HungryPets(bool on)
{
    if (favoritePetAura)
        favoritePetAura->SetActive(on);
}

void UIManager::HelpingSquadImage(int currentSquad, bool on)
{
    HideAll(helpingSquadsLeft);
    HideAll(helpingSquadsRight);
    if (!on) {
        leftHelpingSquadNumb = rightHelpingSquadNumb = NoHelper;
        return;
    }
    Trigger(leftHelperAnim, "In");
    Trigger(rightHelperAnim, "In");
    leftHelpingSquadNumb = DrawMemberOtherThan(currentSquad, currentSquad);
    ShowOne(helpingSquadsLeft, leftHelpingSquadNumb);
    rightHelpingSquadNumb = DrawMemberOtherThan(currentSquad, leftHelpingSquadNumb);
    ShowOne(helpingSquadsRight, rightHelpingSquadNumb);
}

void UIManager::UpdateSquadHelper(int squadInUse)
{
    squadNumb = squadInUse;
    if (squadNumb == leftHelpingSquadNumb)
        Trigger(leftHelperAnim, "Exit");
    else if (squadNumb == rightHelpingSquadNumb)
        Trigger(rightHelperAnim, "Exit");
}

void UIManager::ChangeHelper(bool left)
{
    // A figure that comes back after the helpers have gone brings no one.
    if ((left ? leftHelpingSquadNumb : rightHelpingSquadNumb) == NoHelper)
        return;
    auto& figures = left ? helpingSquadsLeft : helpingSquadsRight;
    HideAll(figures);
    const int other = left ? rightHelpingSquadNumb : leftHelpingSquadNumb;
    const int member = DrawMemberOtherThan(squadNumb, other);
    (left ? leftHelpingSquadNumb : rightHelpingSquadNumb) = member;
    ShowOne(figures, member);
}

void UIManager::ExitHelpers()
{
    Trigger(leftHelperAnim, "End");
    Trigger(rightHelperAnim, "End");
}
