// The score service's parts without a network: the record decoder against
// the game's own record builder, the version values, the three queries and
// the high-score page.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>

#include "menus/ScoreService.h"
#include "platform/Text.h"
#include "server/HighScorePage.h"
#include "server/ScoreRecord.h"
#include "server/ScoreServer.h"
#include "shell/TextCodec.h"

namespace {

const std::string kP = "0123456789abcdef0123456789abcdef";

// A record with every field's bytes given as they stand; without `Fill`, the
// game's "0"s up to a multiple of 5 bytes.
struct TFields {
    std::string Type = "type=0";
    std::string Name = "\xC8\xE2\xE0\xED";   // Иван in code page 1251
    std::string Score = "1234";
    std::string Key = "K";
    std::string P = kP;
    std::string Add = "";
    std::optional<std::string> Fill = std::nullopt;
};

std::string Bytes(const TFields& f)
{
    std::string r = f.Type + "|name=" + f.Name + "|score=" + f.Score + "|key=" + f.Key + "|p=" + f.P + "|add=" + f.Add
                    + "|z=";
    if (f.Fill) return r + *f.Fill;
    while (r.size() % 5 != 0) r += '0';
    return r;
}

// Any bytes made a whole number of 5-byte groups with "0"s, as the game fills.
std::string Filled(std::string bytes)
{
    while (bytes.size() % 5 != 0) bytes += '0';
    return bytes;
}

std::string Refusal(const std::string& code)
{
    TScoreEntry entry;
    return DecodeScoreRecord(code, entry);
}

} // namespace

// ---- The record ----

TEST(ScoreRecordDecoder, ReadsWhatTheGameSends)
{
    // Additional texts of 0 to 4 characters give every length of the fill.
    for (const char* add : {"", "М", "Мо", "Мос", "Моск", "Москва"}) {
        const std::string record = ScoreRecord("Гонщик", 98765, TScoreServiceSettings{}.Key, kP, add);
        TScoreEntry entry;
        EXPECT_EQ(DecodeScoreRecord(EncodeText(record), entry), "") << add;
        EXPECT_EQ(entry.Name, "Гонщик");
        EXPECT_EQ(entry.Score, 98765);
        EXPECT_EQ(entry.AddInfo, add);
        EXPECT_EQ(entry.P, kP);
    }
}

// Characters the game's entry fields can type (the bar among them) and the
// longest names and texts the service takes.
TEST(ScoreRecordDecoder, TakesEveryNameAndTextWithinTheLimits)
{
    struct TCase {
        std::string Name, Add;
    };
    const TCase cases[] = {
        {"Ва|ня", "|z=0"},                       // bars, and a fill marker inside the text
        {"{~}[_]`^@ 09!", "Ёё"},
        {std::string(kMaxNameLength, 'x'), std::string(kMaxAddInfoLength, 'y')},
        {"a", ""},
    };
    for (const TCase& c : cases) {
        TScoreEntry entry;
        const std::string code = EncodeText(Bytes({.Name = text::Utf8ToCp1251(c.Name), .Add = text::Utf8ToCp1251(c.Add)}));
        EXPECT_EQ(DecodeScoreRecord(code, entry), "") << c.Name;
        EXPECT_EQ(entry.Name, c.Name);
        EXPECT_EQ(entry.AddInfo, c.Add);
    }
    TScoreEntry entry;
    for (const char* score : {"0", "99999999"})
        EXPECT_EQ(DecodeScoreRecord(EncodeText(Bytes({.Score = score})), entry), "") << score;
}

TEST(ScoreRecordDecoder, RefusesEveryFieldThatIsOff)
{
    struct TCase {
        const char* What;
        std::string Code;
        const char* Why;
    };
    const TCase cases[] = {
        {"empty", "", "not a whole record"},
        {"a length that is not whole groups", EncodeText("type=0|name=a"), "not a whole record"},
        {"lower-case letters", "kwkwkwkw", "not codec text"},
        {"a line break", EncodeText(Bytes({})).substr(0, 7) + "\n", "not codec text"},
        {"codec text that is no record", EncodeText("hello world!!!!"), "not a record of type 0"},
        {"another type", EncodeText(Bytes({.Type = "type=1"})), "not a record of type 0"},
        {"no score field", EncodeText(Filled("type=0|name=abc|scor=1|key=K|p=|z=")), "no score"},
        {"a wrong key", EncodeText(Bytes({.Key = "Q"})), "wrong key"},
        {"a lower-case key", EncodeText(Bytes({.Key = "k"})), "wrong key"},
        {"two key characters", EncodeText(Bytes({.Key = "KK"})), "wrong key"},
        {"no key", EncodeText(Bytes({.Key = ""})), "wrong key"},
        {"a negative score", EncodeText(Bytes({.Score = "-5"})), "bad score"},
        {"a signed score", EncodeText(Bytes({.Score = "+5"})), "bad score"},
        {"a leading zero", EncodeText(Bytes({.Score = "0100"})), "bad score"},
        {"a score too large", EncodeText(Bytes({.Score = "100000000"})), "bad score"},
        {"a score far too large", EncodeText(Bytes({.Score = "99999999999999999999"})), "bad score"},
        {"letters in the score", EncodeText(Bytes({.Score = "12a4"})), "bad score"},
        {"no score digits", EncodeText(Bytes({.Score = ""})), "bad score"},
        {"an empty p", EncodeText(Bytes({.P = ""})), "bad p"},
        {"a short p", EncodeText(Bytes({.P = kP.substr(1)})), "bad p"},
        {"an upper-case p", EncodeText(Bytes({.P = "0123456789ABCDEF0123456789ABCDEF"})), "bad p"},
        // With the default name, a text of 4 needs no fill and one of 3 needs one byte.
        {"five fill zeros", EncodeText(Bytes({.Add = "abcd", .Fill = "00000"})), "bad fill"},
        {"a fill that is not zeros", EncodeText(Bytes({.Add = "abc", .Fill = "x"})), "bad fill"},
        {"a fill one short", EncodeText(Bytes({.Add = "ab", .Fill = "0"})), "not a whole record"},
        {"no fill marker", EncodeText(Filled("type=0|name=a|score=1|key=K|p=" + kP + "|add=zz")), "no fill"},
        {"an empty name", EncodeText(Bytes({.Name = ""})), "bad name"},
        {"a name too long", EncodeText(Bytes({.Name = std::string(kMaxNameLength + 1, 'x')})), "bad name"},
        {"a control character in the name", EncodeText(Bytes({.Name = "a\tb"})), "bad name"},
        {"a NUL in the name", EncodeText(Bytes({.Name = std::string("a\0b", 3)})), "bad name"},
        {"the byte without a character", EncodeText(Bytes({.Name = "a\x98"})), "bad name"},
        {"a text too long", EncodeText(Bytes({.Add = std::string(kMaxAddInfoLength + 1, 'y')})), "bad additional text"},
        {"a line break in the text", EncodeText(Bytes({.Add = "a\r\n"})), "bad additional text"},
    };
    for (const TCase& c : cases) EXPECT_EQ(Refusal(c.Code), c.Why) << c.What;
}

// ---- The version values ----

namespace {

struct TManualSteadyClock {
    std::chrono::steady_clock::time_point Now{};
    TVersionTokens::TClock Function()
    {
        return [this] { return Now; };
    }
};

} // namespace

TEST(VersionTokens, EachIsGoodForOneRecord)
{
    TVersionTokens tokens;
    const std::string a = tokens.Issue();
    const std::string b = tokens.Issue();
    EXPECT_TRUE(IsTokenForm(a)) << a;
    EXPECT_NE(a, b);
    EXPECT_FALSE(tokens.Redeem(kP));   // never issued
    EXPECT_TRUE(tokens.Redeem(b));
    EXPECT_FALSE(tokens.Redeem(b));    // used
    EXPECT_TRUE(tokens.Redeem(a));
    EXPECT_EQ(tokens.Outstanding(), 0u);
}

TEST(VersionTokens, RunOutAfterTheirLifetime)
{
    TManualSteadyClock clock;
    TVersionTokens tokens(100, std::chrono::seconds(300), clock.Function());
    const std::string early = tokens.Issue();
    clock.Now += std::chrono::seconds(200);
    const std::string late = tokens.Issue();
    clock.Now += std::chrono::seconds(100);   // the first is 300 s old
    EXPECT_FALSE(tokens.Redeem(early));
    EXPECT_TRUE(tokens.Redeem(late));
}

TEST(VersionTokens, AFloodKeepsOnlyTheNewest)
{
    TVersionTokens tokens(50);
    std::vector<std::string> issued;
    for (int i = 0; i < 200; ++i) issued.push_back(tokens.Issue());
    EXPECT_EQ(tokens.Outstanding(), 50u);
    EXPECT_FALSE(tokens.Redeem(issued[149]));
    EXPECT_TRUE(tokens.Redeem(issued[150]));
    EXPECT_TRUE(tokens.Redeem(issued[199]));
}

// ---- The queries ----

namespace {

class ServiceTest : public ::testing::Test {
protected:
    TScoreStore store{":memory:"};
    TVersionTokens tokens;
    long long now = 1'700'000'000;
    TScoreService service{store, tokens, [this] { return now; }};

    THttpReply Get(const std::string& target) { return service.Answer("GET", target); }
    std::string FreshP() { return VersionReplyP(Get("/cgi/version.pl?version&prg=Kestrun").Body); }
    THttpReply Send(const std::string& record)
    {
        return Get("/cgi/version.pl?hs&prg=Kestrun&inf=" + EncodeText(record));
    }
};

} // namespace

TEST_F(ServiceTest, TheVersionReplyCarriesAFreshValueInItsFifthField)
{
    const THttpReply reply = Get("/cgi/version.pl?version&prg=Kestrun");
    EXPECT_EQ(reply.Status, 200);
    EXPECT_EQ(reply.Body.rfind("OK", 0), 0u) << reply.Body;
    const std::string p = VersionReplyP(reply.Body);
    EXPECT_TRUE(IsTokenForm(p)) << reply.Body;
    EXPECT_NE(FreshP(), p);
}

TEST_F(ServiceTest, AScoreIsStoredOnceWithItsTime)
{
    const std::string record = ScoreRecord("Гонщик", 4321, 'K', FreshP(), "Москва");
    EXPECT_EQ(Send(record).Status, 200);
    EXPECT_EQ(Send(record).Status, 403);   // the same record again
    const std::vector<TStoredScore> rows = store.Best(10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "Гонщик");
    EXPECT_EQ(rows[0].Score, 4321);
    EXPECT_EQ(rows[0].AddInfo, "Москва");
    EXPECT_EQ(rows[0].Time, now);
}

TEST_F(ServiceTest, ARefusedRecordDoesNotUseUpItsValue)
{
    const std::string p = FreshP();
    EXPECT_EQ(Send(ScoreRecord("Ян", 10, 'Q', p, "")).Status, 400);
    EXPECT_EQ(Send(ScoreRecord("Ян", 10, 'K', kP, "")).Status, 403);
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(Send(ScoreRecord("Ян", 10, 'K', p, "")).Status, 200);
}

// Only the three queries as the game writes them are answered.
TEST_F(ServiceTest, AnswersExactlyTheGamesQueries)
{
    const std::pair<const char*, int> cases[] = {
        {"/cgi/version.pl?version&prg=Kestrun", 200},
        {"/cgi/version.pl?prg=Kestrun&show&type=0", 200},
        {"/cgi/version.pl?hs&prg=Kestrun&inf=", 400},
        {"/cgi/version.pl?hs&prg=Kestrun&inf=KWKWKWKW", 400},
        {"/cgi/version.pl?version&prg=kestrun", 404},
        {"/cgi/version.pl?version&prg=Kestrun&", 404},
        {"/cgi/version.pl?version=&prg=Kestrun", 404},
        {"/cgi/version.pl?prg=Kestrun&version", 404},
        {"/cgi/version.pl?prg=Kestrun&show&type=1", 404},
        {"/cgi/version.pl?prg=Kestrun&show&type=0&x", 404},
        {"/cgi/version.pl?hs&prg=Kestrun", 404},
        {"/cgi/version.pl?hs&prg=Other&inf=KWKWKWKW", 404},
        {"/cgi/version.pl?", 404},
        {"/cgi/version.pl", 404},
        {"/cgi/version%2Epl?version&prg=Kestrun", 404},
        {"/cgi/version.plx?version&prg=Kestrun", 404},
        {"/cgi//version.pl?version&prg=Kestrun", 404},
        {"/?version&prg=Kestrun", 404},
        {"/", 404},
    };
    for (const auto& [target, status] : cases) EXPECT_EQ(Get(target).Status, status) << target;
    EXPECT_EQ(service.Answer("POST", "/cgi/version.pl?version&prg=Kestrun").Status, 405);
    EXPECT_EQ(tokens.Outstanding(), 1u);
}

TEST_F(ServiceTest, ThePageShowsTheBestHundredBestFirst)
{
    // 150 scores of 0..149 in a shuffled order; two more equal to the best.
    for (int i = 0; i < 150; ++i) store.Add({std::to_string(i) + "th", (i * 37) % 150, "", now});
    store.Add({"first of two", 149, "", now});
    store.Add({"second of two", 149, "", now});
    const THttpReply reply = Get("/cgi/version.pl?prg=Kestrun&show&type=0");
    EXPECT_EQ(reply.ContentType, "text/html; charset=utf-8");
    const std::string& page = reply.Body;
    size_t rows = 0;
    for (size_t at = page.find("<tr><td"); at != std::string::npos; at = page.find("<tr><td", at + 1)) ++rows;
    EXPECT_EQ(rows, 100u);
    // The later of equal scores above the earlier, as in the game's own table.
    EXPECT_NE(page.find("<td class=\"place\">1</td><td class=\"name\">second of two</td><td class=\"add\"></td>"
                        "<td class=\"score\">149</td>"),
              std::string::npos);
    EXPECT_NE(page.find("<td class=\"place\">2</td><td class=\"name\">first of two</td>"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"place\">100</td><td class=\"name\">"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"score\">52</td>"), std::string::npos);    // the hundredth: 149, 149, 149 .. 52
    EXPECT_EQ(page.find("<td class=\"score\">51</td>"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"date\">2023-11-14</td>"), std::string::npos);
}

// ---- The page ----

TEST(HighScorePage, ShowsTheAdditionalTextBesideTheNameAndEscapesBoth)
{
    struct TCase {
        TStoredScore Row;
        const char* Shows;
    };
    const TCase cases[] = {
        {{"<script>alert('x')</script> & \"Ян\"", 10, "", 0},
         "<td class=\"name\">&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;Ян&quot;</td>"
         "<td class=\"add\"></td><td class=\"score\">10</td>"},
        {{"Ян", 10, "<script>alert('x')</script> & \"Москва\"", 0},
         "<td class=\"name\">Ян</td>"
         "<td class=\"add\">&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;Москва&quot;</td>"},
        {{"Ян", 10, "Москва", 0}, "<td class=\"name\">Ян</td><td class=\"add\">Москва</td><td class=\"score\">10</td>"},
    };
    for (const TCase& c : cases) {
        const std::string page = HighScorePage({c.Row});
        EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
        EXPECT_NE(page.find(c.Shows), std::string::npos) << page;
    }
}

TEST(HighScorePage, SpeaksTheGamesLanguage)
{
    const std::string page = HighScorePage({{"Ян", 10, "Москва", 0}});
    EXPECT_NE(page.find("<html lang=\"ru\">"), std::string::npos);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("<title>Kestrun: таблица рекордов</title>"), std::string::npos);
    EXPECT_NE(page.find("<h1>Kestrun: таблица рекордов</h1>"), std::string::npos);
    EXPECT_NE(page.find("<th class=\"place\">Место</th><th>Имя</th><th>Подпись</th><th class=\"score\">Очки</th>"
                        "<th>Дата</th>"),
              std::string::npos);
    EXPECT_NE(page.find("1970-01-01"), std::string::npos);
    const std::string empty = HighScorePage({});
    EXPECT_NE(empty.find("Рекордов пока нет."), std::string::npos);
    for (const char* english : {"Place", "Name", "Score", "Date", "high scores", "No scores"}) {
        EXPECT_EQ(page.find(english), std::string::npos) << english;
        EXPECT_EQ(empty.find(english), std::string::npos) << english;
    }
}
