#pragma once

#include "core/numbers/BigNumber.h"
#include "engine/Component.h"

#include <array>

// Keeps the HUD's Koins a second up to date: twice a second of play it takes the
// bites of the last five seconds, the pets' and helpers' BPS and the meal on the
// table, and hands what they pay a second to the HUD. Game time: a pause counts nothing.
class KoinsPerSecond : public engine::Behaviour {
public:
    static constexpr float SampleSeconds = 0.5f;
    static constexpr int Samples = 10; // the bites of the last five seconds

    void Update() override;

    // The taps a second of the samples kept (for tests and the HUD).
    float TapsPerSecond() const;

private:
    void Sample();

    BigNumberCalculator m_numbers;
    std::array<int, Samples + 1> m_taps {}; // the tap count at each sample, oldest first
    int m_kept = 0;
    float m_sinceSample = 0;
};
