#pragma once

#include "core/numbers/BigNumber.h"

// How hungry-making each meal is: its health and the Koins it drops, by meal
// number. Pure functions, so every meal from 1 to 1000 can be checked on its own.
namespace MealFormulas {

inline constexpr int MealsPerLocation = 50;
inline constexpr int LastLocation = 20;
inline constexpr int LastMeal = MealsPerLocation * LastLocation;
// Beside its Koins, a won Mega Meal pays these Jewels; they fly to the counter one by one.
inline constexpr int MegaMealJewels = 5;

// Health of meal `mealNumb`; `isBoss` picks the location's Mega Meal base.
BigNumberCalculator::Pair MealHealth(BigNumberCalculator& calc, int mealNumb, bool isBoss);

// Koins dropped by meal `mealNumb`, times `goldMultiplier` (1 when not eaten yet).
BigNumberCalculator::Pair GoldDrop(BigNumberCalculator& calc, int mealNumb, bool isBoss, float goldMultiplier);

// The base factor of a meal's health: 10, or the Mega Meal base of its location.
float HealthBase(int mealNumb, bool isBoss);

} // namespace MealFormulas
