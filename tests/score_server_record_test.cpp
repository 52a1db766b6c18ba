// The score service's parts without a network: the record decoder against
// the game's own record builder, the version values, the three queries and
// the high-score page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

#include "menus/ScoreService.h"
#include "platform/Text.h"
#include "server/HighScorePage.h"
#include "server/ScoreRecord.h"
#include "server/ScoreServer.h"
#include "shell/TextCodec.h"

namespace {

// Of the form the service hands out; no secret made it.
const std::string kP = [] {
    // Sixteen digits are added at a time until the length is reached, and the rest is cut off, so
    // the value keeps the right form whatever kTokenLength is. Only the form is right: the version
    // values' own check calls it forged.
    std::string p;
    while (p.size() < kTokenLength) p += "0123456789abcdef";
    return p.substr(0, kTokenLength);
}();

std::string Upper(std::string s)
{
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// A fresh folder under /tmp, removed at the end.
struct TScratch {
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and not
    // a literal. On failure the path stays empty, which the tests assert against before they use
    // it.
    std::string Path = [] {
        char pattern[] = "/tmp/kestrun_tokens_XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "");
    }();
    ~TScratch()
    {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the whole test program.
        std::error_code ignored;
        if (!Path.empty()) std::filesystem::remove_all(Path, ignored);
    }
};

// A record with every field's bytes given as they stand; without `Fill`, the
// game's "0"s up to a multiple of 5 bytes.
struct TFields {
    // The whole first field, its label included, so that a case can change the type by replacing
    // it.
    std::string Type = "type=0";
    std::string Name = "\xC8\xE2\xE0\xED";   // Иван in code page 1251
    std::string Score = "1234";
    std::string Key = "K";
    std::string P = kP;
    std::string Add = "";
    // No value means that Bytes works out the fill. An empty string is different: it means a
    // record that ends right after the marker, whatever its length.
    std::optional<std::string> Fill = std::nullopt;
};

std::string Bytes(const TFields& f)
{
    // The default record is 44 bytes plus kTokenLength before any fill: 16 up to the end of the
    // name, 11 for the score, 6 for the key, 3 and the value for p, then 5 and 3 for the last two
    // labels.
    std::string r = f.Type + "|name=" + f.Name + "|score=" + f.Score + "|key=" + f.Key + "|p=" + f.P + "|add=" + f.Add
                    + "|z=";
    // A given fill is taken as it is, even when the length is then no multiple of 5; the cases for
    // bad fills depend on that.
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

// Gives the decoder's reason for refusing a code, or an empty string if it took it. The decoded
// entry is dropped, so this suits only cases where the reason is what matters.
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
        // The key comes from the game's default settings, not from a literal, so a change of that
        // default which the decoder does not follow makes this test fail.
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
    // Names and texts stand here in UTF-8 and are turned into code page 1251 for the record; the
    // decoder has to give the UTF-8 back. The first case ends in "|add=|z=0|z=" and the fill, so
    // only the last marker may count as the real one.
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
    // Both ends of the accepted range. One more than the upper end, 100000000, is among the
    // refusals below.
    for (const char* score : {"0", "99999999"})
        EXPECT_EQ(DecodeScoreRecord(EncodeText(Bytes({.Score = score})), entry), "") << score;
}

// Most cases spoil one field of a record that is otherwise good, so the expected reason shows
// which check answered. A new check, or a new order of the checks, can change the reason for
// records with more than one fault.
TEST(ScoreRecordDecoder, RefusesEveryFieldThatIsOff)
{
    struct TCase {
        const char* What;
        std::string Code;
        const char* Why;
    };
    // The handwritten records go through Filled so that their length is whole and the field check
    // gets to answer. The two "not codec text" cases are eight characters long for the same
    // reason. Five zeros after a text of 4 also keep the length whole, but no record needs a whole
    // group of fill, so they are refused.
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
        {"a long p", EncodeText(Bytes({.P = kP + "0"})), "bad p"},
        {"an upper-case p", EncodeText(Bytes({.P = Upper(kP)})), "bad p"},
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

// Fixed, so that two token objects built from it accept each other's values and a changed copy can
// be compared with it.
const TTokenSecret kSecret = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                              17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
// This is 22:13:20 UTC on 14 November 2023. The fixture below starts its clock at the same second.
constexpr long long kNow = 1'700'000'000;

} // namespace

TEST(VersionTokens, TakeOnlyWhatTheirSecretIssued)
{
    const TVersionTokens tokens(kSecret);
    const std::string a = tokens.Issue(kNow);
    // With the same secret and the same second, only the random part can make the two values
    // differ.
    const std::string b = tokens.Issue(kNow);
    EXPECT_TRUE(IsTokenForm(a)) << a;
    EXPECT_NE(a, b);   // issued in the same second
    // Check reports the time of issue through an optional pointer; the calls without it want the
    // verdict alone.
    long long issued = 0;
    EXPECT_EQ(tokens.Check(a, kNow, &issued), TTokenCheck::Good);
    EXPECT_EQ(issued, kNow);
    EXPECT_EQ(tokens.Check(b, kNow), TTokenCheck::Good);

    TTokenSecret other = kSecret;
    // One bit of the last byte changes, 32 to 33, so the check must depend on the secret to its
    // very end.
    other[31] ^= 1;
    struct TCase {
        const char* What;
        std::string Token;
    };
    // Puts in a digit that is sure to differ from the old one and is still of the token's
    // alphabet. The value keeps its form, and the refusal has to come from the MAC.
    auto flipped = [&a](size_t at) {
        std::string t = a;
        t[at] = t[at] == '0' ? '1' : '0';
        return t;
    };
    // Values of the wrong form get the same verdict as well-formed ones with a wrong MAC; callers
    // see no separate result for them.
    const TCase cases[] = {
        {"another secret's", TVersionTokens(other).Issue(kNow)},
        {"never issued", kP},
        {"its time changed", flipped(15)},
        {"its random part changed", flipped(20)},
        {"its MAC changed", flipped(kTokenLength - 1)},
        {"one digit short", a.substr(1)},
        {"upper-case", Upper(a)},
        {"empty", ""},
    };
    for (const TCase& c : cases) EXPECT_EQ(tokens.Check(c.Token, kNow), TTokenCheck::Forged) << c.What;
}

TEST(VersionTokens, RunOutAfterTheirLifetimeAndComeFromNoFarFuture)
{
    const TVersionTokens tokens(kSecret, std::chrono::seconds(300));
    const std::string t = tokens.Issue(kNow);
    EXPECT_EQ(tokens.Check(t, kNow + 299), TTokenCheck::Good);
    EXPECT_EQ(tokens.Check(t, kNow + 300), TTokenCheck::Expired);
    EXPECT_EQ(tokens.Check(t, kNow + 1'000'000), TTokenCheck::Expired);
    // Another service's clock minutes behind takes it; far behind does not.
    EXPECT_EQ(tokens.Check(t, kNow - 240), TTokenCheck::Good);
    EXPECT_EQ(tokens.Check(t, kNow - TVersionTokens::kSkewSeconds), TTokenCheck::Good);
    EXPECT_EQ(tokens.Check(t, kNow - TVersionTokens::kSkewSeconds - 1), TTokenCheck::FromTheFuture);
}

// Times at the ends of the range, in the value or on the clock, give no age
// that wraps round into "good".
TEST(VersionTokens, TimesAtTheEndsOfTheRangeAreNeverGood)
{
    using TLimits = std::numeric_limits<long long>;
    const TVersionTokens tokens(kSecret);
    struct TCase {
        const char* What;
        long long Issued, Now;
        TTokenCheck Is;
    };
    const TCase cases[] = {
        {"issued at the earliest time", TLimits::min(), kNow, TTokenCheck::Expired},
        {"issued at the latest time", TLimits::max(), kNow, TTokenCheck::FromTheFuture},
        {"issued at the latest time, checked at the earliest", TLimits::max(), TLimits::min(), TTokenCheck::FromTheFuture},
        {"issued at the earliest time, checked at the latest", TLimits::min(), TLimits::max(), TTokenCheck::Expired},
        {"checked at the latest time", kNow, TLimits::max(), TTokenCheck::Expired},
        {"checked at the earliest time", kNow, TLimits::min(), TTokenCheck::FromTheFuture},
        {"issued and checked at the latest time", TLimits::max(), TLimits::max(), TTokenCheck::Good},
        {"issued and checked at the earliest time", TLimits::min(), TLimits::min(), TTokenCheck::Good},
    };
    for (const TCase& c : cases) EXPECT_EQ(tokens.Check(tokens.Issue(c.Issued), c.Now), c.Is) << c.What;
}

// Services starting at once on a fresh folder agree on one secret, and
// find it again.
TEST(TokenSecret, IsMadeOnceAndReadByEveryoneAfter)
{
    TScratch dir;
    ASSERT_FALSE(dir.Path.empty());
    // Whether the threads really collide depends on timing, so the race is run twenty times, each
    // on a path that does not exist yet.
    for (int round = 0; round < 20; ++round) {
        const std::string path = dir.Path + "/scores" + std::to_string(round) + ".sqlite.secret";
        constexpr int kServices = 8;
        // Both vectors have their full size before a thread starts. Each thread writes only its
        // own element and nothing is moved, so no lock is needed.
        std::vector<TTokenSecret> secrets(kServices);
        std::vector<std::string> errors(kServices);
        std::vector<std::thread> services;
        for (int i = 0; i < kServices; ++i) {
            // The index is captured by value because the loop goes on changing it. The rest is
            // captured by reference and outlives the threads, which are joined within the same
            // round.
            services.emplace_back([&, i] {
                // An exception that left the thread's function would end the program, so its text
                // is kept and checked after the join.
                try {
                    secrets[static_cast<size_t>(i)] = LoadOrCreateTokenSecret(path);
                } catch (const std::exception& e) {
                    errors[static_cast<size_t>(i)] = e.what();
                }
            });
        }
        for (std::thread& t : services) t.join();
        for (int i = 0; i < kServices; ++i) {
            // Checked along with the secrets because threads that all failed would leave equal
            // default values, and the comparison alone would pass.
            EXPECT_EQ(errors[static_cast<size_t>(i)], "");
            EXPECT_EQ(secrets[static_cast<size_t>(i)], secrets[0]) << "round " << round;
        }
        EXPECT_EQ(LoadOrCreateTokenSecret(path), secrets[0]);
        struct stat st{};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The mask drops the file type bits; what is left must be read and write for the owner
        // alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, static_cast<off_t>(kTokenSecretBytes));
    }
    // No file of the making is left behind.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path)) ++files;
    // One file for each of the twenty rounds. The count has to come before the next check, which
    // makes another secret in the same folder.
    EXPECT_EQ(files, 20u);
    EXPECT_NE(LoadOrCreateTokenSecret(dir.Path + "/other.secret"), LoadOrCreateTokenSecret(dir.Path + "/scores0.sqlite.secret"));
}

// The token's mark of use is dropped only once the token is expired for good.
TEST(ScoreStore, ForgetsUsedTokensOnlyBeforeTheGivenTime)
{
    // Declared before the store, so it is destroyed after it: the database is closed by the time
    // the folder is removed.
    TScratch dir;
    ASSERT_FALSE(dir.Path.empty());
    const std::string path = dir.Path + "/scores.sqlite";
    TScoreStore store(path);
    const TStoredScore score{"Ян", 10, "", kNow};
    // The third argument is the time kept with the token, and the fourth is the time before which
    // old marks are dropped. Adding "c" with 150 drops "a" at 100 and keeps "b" at 200, so "b" is
    // still refused. The two refused calls add no row, which leaves three scores.
    EXPECT_TRUE(store.AddOnce(score, "a", 100, 0));
    EXPECT_TRUE(store.AddOnce(score, "b", 200, 0));
    EXPECT_FALSE(store.AddOnce(score, "a", 100, 0));
    EXPECT_TRUE(store.AddOnce(score, "c", 300, 150));
    EXPECT_FALSE(store.AddOnce(score, "b", 200, 150));
    EXPECT_EQ(store.Count(), 3);
    // A second connection to the same file reads the table of marks directly, to see which tokens
    // are left in it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    // The inner query puts the tokens in order before they are joined. As an aggregate, the outer
    // query gives one row even for an empty table.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT group_concat(token, ',') FROM (SELECT token FROM used_tokens ORDER BY token)",
                                 -1, &rows, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(rows), SQLITE_ROW);
    // The text belongs to the statement, so it is compared before the statement is finalized; the
    // statement in turn must go before the connection can close.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)), "b,c");
    sqlite3_finalize(rows);
    sqlite3_close(db);
}

// ---- The queries ----

namespace {

// Each test gets a new fixture, and with it an empty database in memory. The store and the tokens
// stand before the service because members are built in the order of their declaration and the
// service is given both.
class ServiceTest : public ::testing::Test {
protected:
    TScoreStore store{":memory:"};
    TVersionTokens tokens{kSecret};
    long long now = 1'700'000'000;
    // The clock reads the member at every call, so a test moves the service's time by changing
    // `now`.
    TScoreService service{store, tokens, [this] { return now; }};

    THttpReply Get(const std::string& target) { return service.Answer("GET", target); }
    // Asks for a new value at each call, so a test that needs the same one twice has to keep it.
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
    // A search backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(reply.Body.rfind("OK", 0), 0u) << reply.Body;
    const std::string p = VersionReplyP(reply.Body);
    EXPECT_TRUE(IsTokenForm(p)) << reply.Body;
    EXPECT_NE(FreshP(), p);
}

TEST_F(ServiceTest, AScoreIsStoredOnceWithItsTime)
{
    // The record is kept in a variable because the second sending must carry the same value of p;
    // a new one would be accepted.
    const std::string record = ScoreRecord("Гонщик", 4321, 'K', FreshP(), "Москва");
    EXPECT_EQ(Send(record).Status, 200);
    EXPECT_EQ(Send(record).Status, 403);   // the same record again
    const std::vector<TStoredScore> rows = store.Best(10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "Гонщик");
    EXPECT_EQ(rows[0].Score, 4321);
    EXPECT_EQ(rows[0].AddInfo, "Москва");
    // The record holds no time, so the stored one has to come from the service's clock.
    EXPECT_EQ(rows[0].Time, now);
}

TEST_F(ServiceTest, ARefusedRecordDoesNotUseUpItsValue)
{
    const std::string p = FreshP();
    // The wrong key is refused while the record is decoded, with 400. The next record decodes well
    // but carries a value that was never issued, which gives 403. The last line shows that the
    // first refusal left `p` unused.
    EXPECT_EQ(Send(ScoreRecord("Ян", 10, 'Q', p, "")).Status, 400);
    EXPECT_EQ(Send(ScoreRecord("Ян", 10, 'K', kP, "")).Status, 403);
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(Send(ScoreRecord("Ян", 10, 'K', p, "")).Status, 200);
}

// Later records drop old marks of use, never one whose value could still be sent.
TEST_F(ServiceTest, AUsedValueStaysUsedForAllItsLifetime)
{
    const std::string record = ScoreRecord("Ян", 10, 'K', FreshP(), "");
    EXPECT_EQ(Send(record).Status, 200);
    // One second before the first value expires, another record is stored, which is when old marks
    // may be dropped. The first mark must survive that, or the repeated record would be stored
    // again. One second later the value's age is 300 and expiry refuses it.
    now += 299;
    EXPECT_EQ(Send(ScoreRecord("Ева", 20, 'K', FreshP(), "")).Status, 200);
    EXPECT_EQ(Send(record).Why, "p used");
    now += 1;
    EXPECT_EQ(Send(record).Why, "p expired");
    EXPECT_EQ(store.Count(), 2);
}

// A clock stepped back, or a second service on the database whose clock
// lags minutes behind the one that took the value, still finds it used.
TEST_F(ServiceTest, AUsedValueStaysUsedWhenTheClockStepsBack)
{
    const std::string record = ScoreRecord("Ян", 10, 'K', FreshP(), "");
    EXPECT_EQ(Send(record).Status, 200);
    // Later records, which drop old marks of use.
    for (int minutes : {6, 10, 20}) {
        now += 60 * minutes;
        EXPECT_EQ(Send(ScoreRecord("Ева", minutes, 'K', FreshP(), "")).Status, 200);
    }
    now -= 60 * 36 - 100;   // back to 100 s after the value was issued
    EXPECT_EQ(Send(record).Why, "p used");
    EXPECT_EQ(store.Count(), 4);
}

// Only the three queries as the game writes them are answered.
TEST_F(ServiceTest, AnswersExactlyTheGamesQueries)
{
    // A 400 means that the query was recognised but its record was bad; a 404 means that the
    // target itself did not match. The order of the parameters, the case of letters and every
    // extra character count, and an escaped dot is not taken for a dot.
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
    // The target is one that GET answers with 200, so the method alone is the reason for the
    // refusal.
    EXPECT_EQ(service.Answer("POST", "/cgi/version.pl?version&prg=Kestrun").Status, 405);
}

TEST_F(ServiceTest, ThePageShowsTheBestHundredBestFirst)
{
    // 150 scores of 0..149 in a shuffled order; two more equal to the best.
    for (int i = 0; i < 150; ++i) store.Add({std::to_string(i) + "th", (i * 37) % 150, "", now});
    // The loop gives each score from 0 to 149 once, since 37 and 150 share no factor. It reaches
    // 149 at i = 77, so with these two there are three equal best scores.
    store.Add({"first of two", 149, "", now});
    store.Add({"second of two", 149, "", now});
    const THttpReply reply = Get("/cgi/version.pl?prg=Kestrun&show&type=0");
    EXPECT_EQ(reply.ContentType, "text/html; charset=utf-8");
    const std::string& page = reply.Body;
    size_t rows = 0;
    // The header cells are th and not td, so only rows of scores are counted.
    for (size_t at = page.find("<tr><td"); at != std::string::npos; at = page.find("<tr><td", at + 1)) ++rows;
    EXPECT_EQ(rows, 100u);
    // The later of equal scores above the earlier, as in the game's own table.
    EXPECT_NE(page.find("<td class=\"place\">1</td><td class=\"name\">second of two</td><td class=\"add\"></td>"
                        "<td class=\"score\">149</td>"),
              std::string::npos);
    EXPECT_NE(page.find("<td class=\"place\">2</td><td class=\"name\">first of two</td>"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"place\">100</td><td class=\"name\">"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"score\">52</td>"), std::string::npos);    // the hundredth: 149, 149, 149 .. 52
    // Three scores of 149 and the 97 from 148 down to 52 make a hundred, so 51 is the first one
    // left out.
    EXPECT_EQ(page.find("<td class=\"score\">51</td>"), std::string::npos);
    // The time is late in the evening in UTC, so a local zone two or more hours ahead would show
    // the next day.
    EXPECT_NE(page.find("<td class=\"date\">2023-11-14</td>"), std::string::npos);
}

// The token is used only by the commit that stores the score: a score the
// database does not take leaves it unused, to be sent again.
TEST(ScoreStore, AScoreTheDatabaseRefusesLeavesItsTokenUnused)
{
    TScratch dir;
    ASSERT_FALSE(dir.Path.empty());
    const std::string path = dir.Path + "/scores.sqlite";
    TScoreStore store(path);
    TVersionTokens tokens(kSecret);
    TScoreService service(store, tokens, [] { return kNow; });
    const std::string p = VersionReplyP(service.Answer("GET", "/cgi/version.pl?version&prg=Kestrun").Body);
    const std::string target = "/cgi/version.pl?hs&prg=Kestrun&inf=" + EncodeText(ScoreRecord("Ян", 10, 'K', p, ""));

    // Another connection makes the score's insert alone fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    auto exec = [other](const char* sql) {
        EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
    };
    exec("CREATE TRIGGER no_scores BEFORE INSERT ON scores BEGIN SELECT RAISE(ABORT, 'no scores today'); END");
    const THttpReply refused = service.Answer("GET", target);
    EXPECT_EQ(refused.Status, 503) << refused.Body;
    EXPECT_NE(refused.Why.find("no scores today"), std::string::npos) << refused.Why;
    EXPECT_EQ(store.Count(), 0);
    exec("DROP TRIGGER no_scores");
    sqlite3_close(other);

    EXPECT_EQ(service.Answer("GET", target).Status, 200);
    EXPECT_EQ(service.Answer("GET", target).Why, "p used");
    EXPECT_EQ(store.Count(), 1);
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
        // Searches the whole page, so the raw tag may not turn up outside the cell either.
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
    // Time 0 in UTC; a zone behind UTC would show the last day of 1969.
    EXPECT_NE(page.find("1970-01-01"), std::string::npos);
    const std::string empty = HighScorePage({});
    EXPECT_NE(empty.find("Рекордов пока нет."), std::string::npos);
    // The search minds the case of letters, so the class names "place", "name", "score" and "date"
    // in the markup do not count as English words.
    for (const char* english : {"Place", "Name", "Score", "Date", "high scores", "No scores"}) {
        EXPECT_EQ(page.find(english), std::string::npos) << english;
        EXPECT_EQ(empty.find(english), std::string::npos) << english;
    }
}
