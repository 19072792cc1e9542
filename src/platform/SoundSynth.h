#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Every clip of the game, made from short envelopes of tones and noise when it
// first plays (there are no sound files). Clip names are the ones AudioManager
// and its scene use; the squad members' voice lines are blips at each member's
// own pitch.
class SoundSynth {
public:
    // The clips of one kind by squad member: "<kind>0" to "<kind>4".
    static constexpr const char* VoiceKinds[] = { "readyVO", "newPetVO", "newOutfitVO", "ascendVO",
        "finishMegaMealVO", "megaMealVO", "wantMoreVO" };

    static std::vector<std::string> ClipNames();
    // Null samples (empty) for a name it does not know.
    static std::vector<std::int16_t> Make(const std::string& name);
    // Registers every clip with the engine's clip bank (once per run), each made the
    // first time a sound device asks for it: a headless run makes none.
    static void RegisterAll();
};
