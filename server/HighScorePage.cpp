/*
 * Builds the whole page as one string: a fixed head with inline styles, then a table with a row
 * per score, or a single sentence when there are none. The two text fields of a row pass through
 * the escaper, while numbers and dates go in directly. No state is kept between calls.
 */
#include "server/HighScorePage.h"

#include <cstdio>
#include <ctime>

std::string HtmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // One pass over the source, so the "&" of an added entity is not escaped again: "a<b" gives
    // "a&lt;b". Bytes of multi-byte UTF-8 characters are 0x80 or above, match no case and are
    // copied unchanged.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string UtcDate(long long time)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    // Null means the year does not fit tm_year. The result goes into the local tm, so threads do
    // not share a buffer.
    if (!gmtime_r(&t, &tm)) return "?";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

std::string HighScorePage(const std::vector<TStoredScore>& rows)
{
    std::string page =
        "<!DOCTYPE html>\n"
        "<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Kestrun: таблица рекордов</title>\n"
        "<style>\n"
        "body { font-family: Verdana, sans-serif; background: #f4f3ee; color: #15108a; margin: 2em auto; max-width: 48em; }\n"
        "h1 { font-size: 1.5em; text-align: center; }\n"
        "table { border-collapse: collapse; width: 100%; background: #fff; }\n"
        "th, td { padding: 0.3em 0.8em; border-bottom: 1px solid #ddd; }\n"
        "th { background: #15108a; color: #fff; text-align: left; }\n"
        "td.place, td.score, th.place, th.score { text-align: right; }\n"
        "tr:nth-child(even) td { background: #f7f7fb; }\n"
        "p.empty { text-align: center; }\n"
        "</style>\n</head>\n<body>\n<h1>Kestrun: таблица рекордов</h1>\n";
    if (rows.empty()) {
        page += "<p class=\"empty\">Рекордов пока нет.</p>\n";
    } else {
        page += "<table>\n<tr><th class=\"place\">Место</th><th>Имя</th><th>Подпись</th><th class=\"score\">Очки</th>"
                "<th>Дата</th></tr>\n";
        // The place is just the position in rows, so equal scores get different places.
        int place = 0;
        for (const TStoredScore& row : rows) {
            page += "<tr><td class=\"place\">" + std::to_string(++place) + "</td><td class=\"name\">"
                    + HtmlEscape(row.Name) + "</td><td class=\"add\">" + HtmlEscape(row.AddInfo)
                    + "</td><td class=\"score\">" + std::to_string(row.Score)
                    + "</td><td class=\"date\">" + UtcDate(row.Time) + "</td></tr>\n";
        }
        page += "</table>\n";
    }
    page += "</body>\n</html>\n";
    return page;
}
