#pragma once

#include "core/numbers/BigNumber.h"

// What the meals pay a second when they are eaten at a given damage a second: each
// meal takes its health over that damage, then the pause before the next one is
// served, and pays its drop.
class KoinRate {
public:
    using Pair = BigNumberCalculator::Pair;
    // The pause between an eaten meal and the next.
    static constexpr double PauseBetweenMeals = 0.15;

    // drop * damage / (health + pause * damage), in normal form; 0 with no damage,
    // no health or no drop.
    static Pair PerSecond(BigNumberCalculator& numbers, Pair damagePerSecond, Pair mealHealth, Pair drop);
};
