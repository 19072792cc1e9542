/*
 * Plays a dialogue one line at a time and loads the data for it. StartStory pauses the player and
 * resets the line counter, ChangeStage puts up the next line and starts TypeText, and TypeText
 * reveals the text over time before bringing up the controls for moving on. FinishStory stops the
 * typing, resumes the player and sets the game phase. m_showing tells whether ChangeStage may act,
 * and stageNumb is the index of the next line to show. The dialogue lists must be filled before a
 * story starts.
 */
#include "onboarding/StoryScript.h"

#include "core/GameManager.h"
#include "core/PanelsScript.h"
#include "engine/Required.h"
#include "ui/UIManager.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Animator.h"
#include "engine/DesignData.h"
#include "engine/FieldPath.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/NullSafe.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "services/AudioManager.h"

#include <nlohmann/json.hpp>

#include <cassert>

StoryScript* StoryScript::Instance = nullptr;

namespace {

using engine::NullSafe::SetActive;

constexpr int AfterWishStory = 21;
constexpr int FirstFlowStory = 20; // 20 and up are the Wish's stories, shown in any zone

// The byte length of the first `count` characters of UTF-8 text.
std::size_t PrefixBytes(std::string_view text, std::size_t count)
{
    // Each round takes one lead byte and then its continuation bytes (10xxxxxx), so a cut never
    // splits a character. For "é!" and a count of 1 it returns 2; a count beyond the text returns
    // the full size.
    std::size_t bytes = 0;
    for (std::size_t n = 0; n < count && bytes < text.size(); ++n) {
        ++bytes;
        while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
            ++bytes;
    }
    return bytes;
}

// Counts the bytes that are not continuation bytes, the rule PrefixBytes steps by, so the two
// agree on valid UTF-8: "é!" is 3 bytes but 2 characters.
std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

int ReleasedPhase(int storyNumb) { return storyNumb == 0 || storyNumb == AfterWishStory ? 2 : 1; }

void SetPhase(int phase)
{
    if (auto* flow = engine::Required(GameManager::Instance))
        flow->phase = phase;
}

} // namespace

void StoryScript::Awake()
{
    if (!anim)
        anim = gameObject().GetComponent<engine::Animator>();
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void StoryScript::OnDestroy()
{
    // A destroyed duplicate never became Instance, so it must not clear the pointer to the live
    // one.
    if (Instance == this)
        Instance = nullptr;
}

void StoryScript::StartStory(int strNumb)
{
    auto& record = SaveManager::Instance->State();
    // FinishStory stores the zone number here, so with lastStorrySeen at 3 a request in zone 3 is
    // refused and one in zone 4 plays. Story 21 bypasses the check.
    if (strNumb != AfterWishStory && record.lastStorrySeen >= record.zoneNumber) {
        // Already told in this zone: the flow goes on as if it had ended.
        SetPhase(ReleasedPhase(storyNumb));
        return;
    }
    // Every story the flow asks for has its entry; a missing one is a fault in the data.
    assert(strNumb >= 0 && static_cast<std::size_t>(strNumb) < dials.size());
    if (auto* player = engine::Required(PlayerScript::Instance))
        player->Pause(true);
    if (auto* ui = engine::Required(UIManager::Instance))
        ui->CloseAllPanels();
    stageNumb = 0;
    storyNumb = strNumb;
    // Must be set before ChangeStage below, which returns at once while it is false.
    m_showing = true;
    // A dialogue skipped mid-line left its completing control up.
    SetActive(finishSentanceButton, false);
    if (anim)
        anim->SetTrigger("Start");
    ChangeStage(false);
}

void StoryScript::ChangeStage(bool skip)
{
    // A call that arrives after FinishStory is ignored, so the ending does not run twice.
    if (!m_showing)
        return;
    const auto& dialogue = dials[static_cast<std::size_t>(storyNumb)];
    const int lines = static_cast<int>(dialogue.sidesOrder.size());
    // Moving the counter to the end makes the check below finish the story. A dialogue without
    // lines ends the same way, as 0 >= 0.
    if (skip)
        stageNumb = lines;
    if (auto* audio = AudioManager::Instance)
        audio->AdvanceReturnButton(true);
    // Both stay hidden until TypeText has completed the line.
    SetActive(nextButton, false);
    SetActive(hand, false);
    if (stageNumb >= lines) {
        FinishStory();
        return;
    }
    const auto line = static_cast<std::size_t>(stageNumb);
    const int speaker = dialogue.charOrder[line];
    const int side = dialogue.sidesOrder[line];
    auto* text = charTexts[static_cast<std::size_t>(side)];
    // The same speaker goes on without a new trigger or the one-second wait. The stageNumb test is
    // needed because previousChar still holds the last speaker of the dialogue before.
    if (stageNumb > 0 && speaker == previousChar) {
        gameObject().StartSequence(TypeText(dialogue.texts[line], text, false));
    } else {
        if (anim)
            anim->SetTrigger(std::to_string(side));
        gameObject().StartSequence(TypeText(dialogue.texts[line], text, true));
        const auto who = static_cast<std::size_t>(speaker);
        if (who < charColors.size()) {
            if (text)
                text->color = charColors[who];
            if (auto* balloon = topBalloonImages[static_cast<std::size_t>(side)])
                balloon->color = charColors[who];
        }
        if (auto* picture = charsImages[static_cast<std::size_t>(side)]; picture && who < charsSprites.size())
            picture->emoji = charsSprites[who];
    }
    previousChar = speaker;
    // Advances while the line is still being typed, so the next call shows the following one:
    // three lines take three calls, and the fourth finishes the story.
    stageNumb += 1;
}

// The text is taken by value so that the coroutine keeps its own copy across the frames it waits.
engine::Task StoryScript::TypeText(std::string text, engine::Text* textComp, bool waiting)
{
    if (textComp)
        textComp->SetText("");
    if (waiting)
        co_await engine::WaitSeconds(1);
    SetActive(finishSentanceButton, true);
    const std::size_t length = CharacterCount(text);
    // The characters shown follow the time since typing began, so the speed holds
    // whatever the frame rate: character i appears at i x 0.04 s.
    const double begun = engine::Time::timeAsDouble();
    // The whole line is laid out from the start and the untyped rest kept invisible,
    // so the words do not jump to another line as they are typed.
    std::string shown;
    // The two colour tags add 17 + 8 = 25 bytes, so the buffer does not grow during typing.
    shown.reserve(text.size() + 32);
    for (;;) {
        // After 0.1 s this gives 2 characters. The small addition keeps a time a hair under a
        // multiple of the step from losing a character.
        const auto i = static_cast<std::size_t>((engine::Time::timeAsDouble() - begun + 1e-6) / SecondsPerCharacter);
        // An empty line completes on the first pass. The flag is cleared here so that it does not
        // complete the next line too.
        if (i >= length || finishSentance) {
            finishSentance = false;
            if (textComp)
                textComp->SetText(text);
            SetActive(finishSentanceButton, false);
            SetActive(nextButton, true);
            SetActive(hand, true);
            co_return;
        }
        if (textComp) {
            const std::size_t typed = PrefixBytes(text, i);
            shown.assign(text, 0, typed);
            shown.append("<color=#00000000>");
            shown.append(text, typed);
            shown.append("</color>");
            textComp->SetText(shown);
        }
        co_await engine::WaitFrame();
    }
}

void StoryScript::FinishSentance()
{
    // Only raises the flag; TypeText completes the line on its next pass.
    finishSentance = true;
    if (auto* audio = AudioManager::Instance)
        audio->AdvanceReturnButton(true);
}

void StoryScript::FinishStory()
{
    // Typing must stop first, or TypeText would later show the next button and the hand over a
    // closed dialogue.
    gameObject().StopAllSequences();
    m_showing = false;
    auto& record = SaveManager::Instance->State();
    // Stories from 20 up leave the zone's own story untold.
    if (storyNumb < FirstFlowStory)
        record.lastStorrySeen = record.zoneNumber;
    if (auto* player = engine::Required(PlayerScript::Instance))
        player->Pause(false);
    if (anim) {
        // A dialogue skipped as soon as it starts still has its opening and its first
        // speaker's triggers pending; left set, they would bring it back after "Exit".
        anim->ResetTrigger("Start");
        for (std::size_t side = 0; side < charTexts.size(); ++side)
            anim->ResetTrigger(std::to_string(side));
        anim->SetTrigger("Exit");
    }
    SetPhase(ReleasedPhase(storyNumb));
}

bool StoryScript::Load(const std::string& path, std::vector<Dialogues>& dialogues, std::vector<std::string>& sprites,
    std::vector<engine::Color>& colors, std::string& error)
{
    nlohmann::json root;
    if (!engine::DesignData::ReadFile(path, root, error))
        return false;
    const engine::FieldPath file(path);
    if (!root.is_object())
        return file.Fail(error, "not valid JSON");
    // A missing key yields null, which fails the same list test. The const reference keeps the
    // returned copy alive.
    const auto& speakers = root.value("speakers", nlohmann::json());
    if (!speakers.is_array() || speakers.empty())
        return file.Field("speakers").Fail(error, "must be a list of speakers");
    // Results gather in local lists and are moved out after the last check, so a fault in the
    // final dialogue leaves the caller's lists whole.
    std::vector<std::string> newSprites;
    std::vector<engine::Color> newColors;
    for (std::size_t i = 0; i < speakers.size(); ++i) {
        const auto& speaker = speakers[i];
        const engine::FieldPath where = file.Field("speakers").Index(i);
        engine::Color color;
        // The key test comes first because operator[] on a const object needs an existing key.
        if (!speaker.is_object() || !speaker.contains("picture") || !speaker["picture"].is_string())
            return where.Field("picture").Fail(error, "must be a text");
        if (!speaker.contains("color") || !engine::DesignData::ParseColor(speaker["color"], color))
            return where.Field("color").Fail(error, "must be a colour #RRGGBB");
        newSprites.push_back(speaker["picture"].get<std::string>());
        newColors.push_back(color);
    }
    const auto& list = root.value("dialogues", nlohmann::json());
    // Story numbers 0 to 22 index this list directly.
    if (!list.is_array() || list.size() != 23)
        return file.Field("dialogues").Fail(error, "must be a list of 23 dialogues");
    std::vector<Dialogues> newDialogues;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const engine::FieldPath where = file.Field("dialogues").Index(i).Field("lines");
        // An entry that is not an object becomes null and is reported as a bad list; an empty list
        // is accepted.
        const auto& lines = list[i].is_object() ? list[i].value("lines", nlohmann::json()) : nlohmann::json();
        if (!lines.is_array())
            return where.Fail(error, "must be a list of lines");
        Dialogues dialogue;
        for (std::size_t j = 0; j < lines.size(); ++j) {
            const auto& line = lines[j];
            const engine::FieldPath at = where.Index(j);
            if (!line.is_object() || !line.contains("text") || !line["text"].is_string())
                return at.Field("text").Fail(error, "must be a text");
            if (!line.contains("side") || !line["side"].is_number_integer() || line["side"].get<int>() < 0 || line["side"].get<int>() > 1)
                return at.Field("side").Fail(error, "must be 0 or 1");
            // The speakers must be read before the dialogues for this bound: with two speakers, 1
            // passes and 2 fails.
            if (!line.contains("speaker") || !line["speaker"].is_number_integer() || line["speaker"].get<int>() < 0
                || line["speaker"].get<std::size_t>() >= newSprites.size())
                return at.Field("speaker").Fail(error, "must name one of the speakers");
            // The three lists grow together, so one index finds a line's side, speaker and text.
            dialogue.sidesOrder.push_back(line["side"].get<int>());
            dialogue.charOrder.push_back(line["speaker"].get<int>());
            dialogue.texts.push_back(line["text"].get<std::string>());
        }
        newDialogues.push_back(std::move(dialogue));
    }
    dialogues = std::move(newDialogues);
    sprites = std::move(newSprites);
    colors = std::move(newColors);
    return true;
}
