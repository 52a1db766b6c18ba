// The game and kestrun-scores together: a score sent through the send-score
// screen by clicks shows on the web page the high-score screen opens, and
// the service refuses every record it should, storing nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "menus/HighScores.h"
#include "menus/ScoreService.h"
#include "platform/Http.h"
#include "score_server_support.h"
#include "server/ScoreRecord.h"
#include "server/ScoreStore.h"
#include "support/RaceSession.h"

using namespace race_session;
using namespace scores;

namespace {

void ClickButton(TGameDriver& game, int index)
{
    TOmegaButton* b = game.Form().FButtons[static_cast<size_t>(index)];
    ASSERT_NE(b, nullptr) << "button " << index;
    game.Click(static_cast<int>(b->X) + b->Width / 2, static_cast<int>(b->Y) + b->Height / 2);
}

// The service on a free port with a fresh database.
class ScoresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.Path().empty());
        ASSERT_GT(scores.WaitListening(), 0) << scores.Output();
    }
    long long Stored() { return TScoreStore(database).Count(); }

    TTempDir dir;
    std::string database = dir.File("scores.sqlite");
    TScoresProcess scores{dir.Path(), OnAnyPort(database)};
};

} // namespace

TEST_F(ScoresTest, AScoreSentFromTheGameShowsOnItsWebPageAndCannotBeSentAgain)
{
    // The game finds the service the way a player points it there.
    TGameDriver game({.Start = false});
    setenv("KESTRUN_SCORE_SERVER", scores.Host().c_str(), 1);
    const bool started = game.Start();
    unsetenv("KESTRUN_SCORE_SERVER");
    ASSERT_TRUE(started);
    ASSERT_EQ(ScoreServiceSettings.Host, scores.Host());
    PlayerName = "Гонщик";
    AddInfo = "Москва";

    // A game quit from the in-race menu, then its score screens, by clicks.
    StartNewGame(game);
    ASSERT_EQ(game.State(), gsRace);
    Score = 4321;
    game.KeyPress(vk::Escape);
    game.Frame();
    ASSERT_EQ(game.State(), gsExitRaceMenu);
    game.Frame();
    ClickButton(game, 1);   // yes
    ASSERT_EQ(game.State(), gsYourScore);
    game.Frames(202);
    ClickButton(game, 0);   // next
    ASSERT_EQ(game.State(), gsSendScore);
    game.Frame();
    ClickButton(game, 1);   // yes: send it
    EXPECT_TRUE(game.Messages.empty()) << game.Messages[0];
    ASSERT_EQ(game.State(), gsHighScores);

    // The high-score screen's web button opens the service's page.
    game.Frame();
    ClickButton(game, 1);
    ASSERT_EQ(game.Opened.size(), 1u);
    THttpOptions http;
    http.MaxBytes = 1 << 20;
    const THttpResult page = HttpGet(game.Opened[0], http);
    ASSERT_TRUE(page.Ok) << page.Error;
    EXPECT_NE(page.Body.find("<td class=\"place\">1</td><td class=\"name\">Гонщик</td><td class=\"add\">Москва</td>"
                             "<td class=\"score\">4321</td>"),
              std::string::npos)
        << page.Body;
    EXPECT_EQ(Stored(), 1);

    // The very record the game sent, once more.
    ASSERT_TRUE(scores.WaitForOutput(" 200\n"));
    const std::string log = scores.Output();
    const size_t at = log.find("GET /cgi/version.pl?hs&prg=Kestrun&inf=");
    ASSERT_NE(at, std::string::npos) << log;
    const std::string target = log.substr(at + 4, log.find(' ', at + 4) - (at + 4));
    EXPECT_EQ(Get(scores.Port(), target).Status, 403);
    EXPECT_EQ(Stored(), 1);
}

TEST_F(ScoresTest, RefusesBrokenRecordsAndStoresNothing)
{
    struct TCase {
        const char* What;
        int Status;
        std::function<std::string(const std::string& p)> Record;
    };
    const TCase cases[] = {
        {"a wrong key", 400, [](const std::string& p) { return ScoreRecord("Ян", 100, 'Q', p, ""); }},
        {"a negative score", 400, [](const std::string& p) { return ScoreRecord("Ян", -100, 'K', p, ""); }},
        {"a score past the limit", 400, [](const std::string& p) { return ScoreRecord("Ян", 100'000'000, 'K', p, ""); }},
        {"five fill zeros", 400, [](const std::string& p) { return ScoreRecord("Ян", 100, 'K', p, "") + "00000"; }},
        {"a fill one short", 400,
         [](const std::string& p) {
             std::string r = ScoreRecord("Ян", 100, 'K', p, "a");   // 74 bytes and one "0"
             r.pop_back();
             return r;
         }},
        {"garbage", 400, [](const std::string&) { return std::string("\x01\xFFgarbage!!"); }},
        {"a value never handed out", 403,
         [](const std::string&) { return ScoreRecord("Ян", 100, 'K', std::string(kTokenLength, '0'), ""); }},
    };
    for (const TCase& c : cases) {
        const std::string p = FreshP(scores.Port());
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(SendRecord(scores.Port(), c.Record(p)).Status, c.Status) << c.What;
    }
    // Codec text that is not even that.
    EXPECT_EQ(Get(scores.Port(), "/cgi/version.pl?hs&prg=Kestrun&inf=not-codec-text").Status, 400);
    EXPECT_EQ(Stored(), 0);
    EXPECT_NE(Page(scores.Port()).Body.find("Рекордов пока нет."), std::string::npos);
}

TEST_F(ScoresTest, ThePageEscapesNamesAndAdditionalTexts)
{
    const std::string p = FreshP(scores.Port());
    ASSERT_EQ(SendRecord(scores.Port(), ScoreRecord("<script>alert(1)</script>", 500, 'K', p, "<script>alert(2)</script>"))
                  .Status,
              200);
    const TReply page = Page(scores.Port());
    EXPECT_EQ(page.Status, 200);
    EXPECT_EQ(page.Body.find("<script>"), std::string::npos);
    EXPECT_NE(page.Body.find("<td class=\"name\">&lt;script&gt;alert(1)&lt;/script&gt;</td>"
                             "<td class=\"add\">&lt;script&gt;alert(2)&lt;/script&gt;</td>"),
              std::string::npos)
        << page.Body;
}
