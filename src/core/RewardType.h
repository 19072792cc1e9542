#pragma once

// What a watched rewarded video pays, through PlayerScript::CollectReward.
enum class RewardType : int { MM = 0,
    OFFLINE = 1,
    GIFT = 2,
    HELPERS = 3,
    BPS = 4,
    GOLD = 5,
    NONE = 6 };

// The five playable characters, stored in the record as an int.
enum class SquadMember : int { PEONY = 0,
    TOPAZ = 1,
    BISCUIT = 2,
    STELLA = 3,
    EMBER = 4 };
