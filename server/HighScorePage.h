#pragma once
// The web high-score page: the best scores with their additional texts, as a
// small HTML page in UTF-8, in Russian like the game.
#include <string>
#include <string_view>
#include <vector>

#include "server/ScoreStore.h"

constexpr int kPageRows = 100;

// &, <, >, " and ' as entities.
std::string HtmlEscape(std::string_view text);
// "2024-05-01" for a time in seconds since 1970 (UTC).
std::string UtcDate(long long time);
// The page for rows given best first.
std::string HighScorePage(const std::vector<TStoredScore>& rows);
