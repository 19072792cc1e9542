#include "ui/NoticeBanner.h"

#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Time.h"

void NoticeBanner::Show(std::string_view message)
{
    if (messageText)
        messageText->SetText(message);
    if (banner)
        banner->SetActive(true);
    // A second refusal shows its own words for the whole time again.
    m_secondsLeft = ShownSeconds;
}

void NoticeBanner::Update()
{
    if (m_secondsLeft <= 0)
        return;
    m_secondsLeft -= engine::Time::unscaledDeltaTime();
    if (m_secondsLeft <= 0 && banner)
        banner->SetActive(false);
}
