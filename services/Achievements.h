#pragma once
// Build settings: the identifiers the platform's game service issued for this
// game. Table order is the order in which achievements are checked.

struct AchievementDef {
    const char* key;   // the flag's key in the save record
    const char* id;    // the platform's identifier (16 characters)
};

inline constexpr int ACHIEVEMENT_COUNT = 10;
inline constexpr AchievementDef ACHIEVEMENTS[ACHIEVEMENT_COUNT] = {
    {"achi_stage_3", "CgkIk7x2tsrnA001"},
    {"achi_stage_10", "CgkIk7x2tsrnA002"},
    {"achi_stage_50", "CgkIk7x2tsrnA003"},
    {"achi_stage_100", "CgkIk7x2tsrnA004"},
    {"achi_stage_300", "CgkIk7x2tsrnA005"},
    {"achi_endless_3000", "CgkIk7x2tsrnA006"},
    {"achi_multi_1", "CgkIk7x2tsrnA007"},
    {"achi_multi_50", "CgkIk7x2tsrnA008"},
    {"achi_multi_100", "CgkIk7x2tsrnA009"},
    {"achi_multi_1000", "CgkIk7x2tsrnA010"},
};

// Leaderboards 1..3: cleared stage, two-player wins, endless best score.
inline constexpr int LEADERBOARD_COUNT = 3;
inline constexpr const char* LEADERBOARDS[LEADERBOARD_COUNT] = {
    "CgkIk7x2tsrnL001",
    "CgkIk7x2tsrnL002",
    "CgkIk7x2tsrnL003",
};
