// The online score service: the score record's bytes and both requests
// against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "menus/ScoreService.h"
#include "shell/TextCodec.h"
#include "support/LocalHttpServer.h"
#include "support/RaceSession.h"

namespace {

const std::string kVersionLine = "GET /cgi/version.pl?version&prg=Kestrun HTTP/1.1";
const std::string kScorePrefix = "GET /cgi/version.pl?hs&prg=Kestrun&inf=";

TScoreServiceSettings At(int port)
{
    TScoreServiceSettings s;
    s.Host = "127.0.0.1:" + std::to_string(port);
    s.Key = 'K';
    return s;
}

// The score request's encoded record, decoded back to bytes.
std::string SentRecord(const std::string& requestLine)
{
    if (requestLine.rfind(kScorePrefix, 0) != 0) return "<not a score request>";
    std::string code = requestLine.substr(kScorePrefix.size());
    code = code.substr(0, code.find(' '));
    return BitStringToBytes(Base32ToBitString(code));
}

THttpOptions Short()
{
    THttpOptions o;
    o.ConnectTimeoutMs = 500;
    o.TotalTimeoutMs = 500;
    return o;
}

} // namespace

TEST(ScoreService, Addresses)
{
    TScoreServiceSettings defaults;
    EXPECT_EQ(ScoreServiceUrl(defaults, "version&prg=Kestrun"),
              "http://scores.kestrun.example/cgi/version.pl?version&prg=Kestrun");
    EXPECT_EQ(WebHighScoresUrl(defaults), "http://scores.kestrun.example/cgi/version.pl?prg=Kestrun&show&type=0");
    EXPECT_EQ(WebHighScoresUrl(At(8080)), "http://127.0.0.1:8080/cgi/version.pl?prg=Kestrun&show&type=0");
}

TEST(ScoreService, ValueTakenFromTheVersionReply)
{
    const std::pair<const char*, const char*> cases[] = {
        {"OK", ""},                       // no "|" at all
        {"OK|1|2|3", ""},                 // fewer than five
        {"OK|1|2|3|P7", ""},              // four: nothing after the fifth cut
        {"OK|1|2|3|P7|", "P7"},
        {"OK|1|2|3||5", ""},              // the fifth field is empty
        {"OK|1|2|3|P7|x|y", "P7"},
    };
    for (const auto& [reply, p] : cases) EXPECT_EQ(VersionReplyP(reply), p) << reply;
}

TEST(ScoreService, RecordBytesAndFill)
{
    // "type=0|name=Иван|score=1234|key=K|p=7|add=" is 42 bytes with the name
    // in code page 1251; the additional text moves the fill through 0..4.
    const std::string head = "type=0|name=\xC8\xE2\xE0\xED|score=1234|key=K|p=7|add=";
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "00"}, {"abcd", "0"}, {"abcde", ""}, {"ab", "000"}, {"a", "0000"},
    };
    for (const auto& [add, zeros] : cases) {
        const std::string record = ScoreRecord("Иван", 1234, 'K', "7", add);
        EXPECT_EQ(record, head + add + "|z=" + zeros) << add;
        EXPECT_EQ(record.size() % 5, 0u);
        // A whole number of 5-byte groups decodes to exactly itself.
        EXPECT_EQ(DecodeText(EncodeText(record)), record);
    }
    EXPECT_EQ(ScoreRecord("Юля", -20, 'Q', "", "Доп"),
              "type=0|name=\xDE\xEB\xFF|score=-20|key=Q|p=|add=\xC4\xEE\xEF|z=");
}

TEST(ScoreService, SendsTheRecordAfterAnOkVersionReply)
{
    LocalHttpServer server([](const std::string& line) {
        if (line == kVersionLine) return LocalHttpServer::Ok("OK|1.0|a|b|P42|tail");
        return LocalHttpServer::Ok("");
    });
    std::string record;
    EXPECT_EQ(SubmitScore(At(server.Port()), {}, "Иван", 700, "Привет", &record), TScoreSubmission::Sent);
    const auto lines = server.RequestLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], kVersionLine);
    EXPECT_EQ(SentRecord(lines[1]), record);
    EXPECT_EQ(record, ScoreRecord("Иван", 700, 'K', "P42", "Привет"));
    // The request goes to the configured host, port included.
    const auto heads = server.Requests();
    EXPECT_NE(heads[1].find("Host: 127.0.0.1:" + std::to_string(server.Port())), std::string::npos) << heads[1];
}

TEST(ScoreService, AnOkReplyWithoutFieldsSendsAnEmptyValue)
{
    LocalHttpServer server([](const std::string& line) {
        return LocalHttpServer::Ok(line == kVersionLine ? "OK" : "whatever");
    });
    EXPECT_EQ(SubmitScore(At(server.Port()), {}, "Ян", 5, ""), TScoreSubmission::Sent);
    const auto lines = server.RequestLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(SentRecord(lines[1]), ScoreRecord("Ян", 5, 'K', "", ""));
    EXPECT_NE(SentRecord(lines[1]).find("|p=|add=|z="), std::string::npos);
}

// Every way the version request can fail: nothing is sent.
TEST(ScoreService, NoScoreIsSentWithoutAnOkVersionReply)
{
    struct TCase {
        const char* what;
        LocalHttpServer::Reply reply;
    };
    const TCase cases[] = {
        {"a reply without OK", LocalHttpServer::Ok("ERROR|maintenance")},
        {"ok in lower case", LocalHttpServer::Ok("ok|1|2|3|4|5")},
        {"an empty reply", LocalHttpServer::Ok("")},
        {"an HTTP error whose body begins with OK", LocalHttpServer::Status(500, "Internal Server Error", "OK|1|2|3|4|")},
        {"a reply past the size cap", LocalHttpServer::Ok("OK|" + std::string(64 * 1024, 'x'))},
        {"a server that never answers", LocalHttpServer::NeverAnswer()},
    };
    for (const TCase& c : cases) {
        LocalHttpServer server([&](const std::string&) { return c.reply; });
        EXPECT_EQ(SubmitScore(At(server.Port()), Short(), "Иван", 100, ""), TScoreSubmission::NoService) << c.what;
        EXPECT_EQ(server.RequestLines().size(), 1u) << c.what;
    }
}

TEST(ScoreService, ARefusedConnectionIsNoService)
{
    EXPECT_EQ(SubmitScore(At(LocalHttpServer::UnusedPort()), Short(), "Иван", 100, ""), TScoreSubmission::NoService);
}

TEST(ScoreService, AFailedScoreRequestIsNotRetried)
{
    const LocalHttpServer::Reply scoreReplies[] = {
        LocalHttpServer::NeverAnswer(),
        LocalHttpServer::Status(404, "Not Found"),
    };
    for (const LocalHttpServer::Reply& scoreReply : scoreReplies) {
        LocalHttpServer server([&](const std::string& line) {
            return line == kVersionLine ? LocalHttpServer::Ok("OK|1|2|3|4|") : scoreReply;
        });
        EXPECT_EQ(SubmitScore(At(server.Port()), Short(), "Иван", 100, ""), TScoreSubmission::SendFailed);
        EXPECT_EQ(server.RequestLines().size(), 2u);
    }
}

// The version request and the score request share one deadline: a slow
// version reply leaves the score request only what is left of it.
TEST(ScoreService, BothRequestsTogetherEndWithinOneDeadline)
{
    LocalHttpServer server([](const std::string& line) {
        if (line == kVersionLine) return LocalHttpServer::After(200, LocalHttpServer::Ok("OK|1|2|3|4|"));
        return LocalHttpServer::NeverAnswer();
    });
    THttpOptions http;
    http.TotalTimeoutMs = 300;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SubmitScore(At(server.Port()), http, "Иван", 100, ""), TScoreSubmission::SendFailed);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(server.RequestLines().size(), 2u) << "the score request still goes out in the time left";
    // 200 ms for the version and 300 more for the score request would be 500.
    EXPECT_LT(took.count(), 450);
    EXPECT_GE(took.count(), 290);
}

// ---- Sending from the game: the wait ----

namespace {

constexpr int kSendYesX = 252 + 10, kSendYesY = 339 + 10;

// The send-score question over a new game's race, its frame drawn and kept,
// with the score service at a server that takes requests and never answers
// and a submission deadline of 0.3 s.
class SubmissionWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.Started());
        race_session::StartNewGame(game);
        ASSERT_EQ(game.State(), gsRace);
        saved = ScoreServiceSettings;
        ScoreServiceSettings.Host = "127.0.0.1:" + std::to_string(server.Port());
        f().IdHTTP1.TotalTimeoutMs = 300;
        Score = 0;   // below the table: the main menu comes next
        f().EnterState(gsSendScore);
        game.Frame();
    }
    void TearDown() override
    {
        Application.OnBusyPass = nullptr;
        ScoreServiceSettings = saved;
    }
    // "yes", and the time until the click has been handled.
    long SendYes()
    {
        const auto start = std::chrono::steady_clock::now();
        game.Click(kSendYesX, kSendYesY);
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start).count());
    }
    TForm1& f() { return game.Form(); }

    LocalHttpServer server{[](const std::string&) { return LocalHttpServer::NeverAnswer(); }};
    TGameDriver game{{.Draw = true}};
    TScoreServiceSettings saved;
};

} // namespace

TEST_F(SubmissionWait, EndsAtTheDeadlineShowingTheLastFrameAndRunningNoFrame)
{
    const long long frames = game.FrameCount();
    int passes = 0;
    long long framesMeanwhile = -1;
    long long shownAgainBefore = -1;
    Application.OnBusyPass = [&] {
        if (passes++ == 0) {
            shownAgainBefore = f().OmegaScreen1.FramesPresentedAgain;
            Application.InjectExposed();   // the desktop uncovers the window
        }
        framesMeanwhile = game.FrameCount();
    };
    const long took = SendYes();

    EXPECT_LT(took, 1500) << "the game's 10 s would be far more";
    EXPECT_EQ(game.Messages, std::vector<std::string>{"Can't connect to server!"});
    EXPECT_EQ(server.RequestLines().size(), 1u);
    EXPECT_EQ(game.State(), gsMainMenu);
    // The window was looked after all along, and the game stood still.
    EXPECT_GE(passes, 10);
    EXPECT_EQ(framesMeanwhile, frames);
    EXPECT_EQ(shownAgainBefore, 0);
    EXPECT_EQ(f().OmegaScreen1.FramesPresentedAgain, 1);
}

// What the player does while the game waits was aimed at the question's
// frozen picture: presses are not acted on by the screen that follows, a key
// held from before still comes up, and the rest is handled as on that screen.
TEST_F(SubmissionWait, InputMeanwhileIsNotActedOnByTheNextScreen)
{
    game.KeyDown(vk::Up);   // held since before "yes"
    bool injected = false;
    Application.OnBusyPass = [&] {
        if (injected) return;
        injected = true;
        Application.InjectKey(vk::Escape, true);                  // the main menu's exit question
        Application.InjectKey(vk::Escape, false);
        Application.InjectMouseMove(16 + 10, 311 + 10);           // the main menu's high-score button
        Application.InjectMouseButton(TMouseButton::mbLeft, 16 + 10, 311 + 10, true);
        Application.InjectMouseButton(TMouseButton::mbLeft, 16 + 10, 311 + 10, false);
        Application.InjectKey(vk::Up, false);
        Application.InjectCloseRequest();
    };
    SendYes();
    ASSERT_TRUE(injected);
    EXPECT_FALSE(KeysReleased[vk::Escape]);
    EXPECT_FALSE(KeysDown[vk::Up]) << "a key held through the wait must not stick";
    EXPECT_TRUE(KeysReleased[vk::Up]);
    EXPECT_EQ(Application.MouseX, 16 + 10);
    EXPECT_EQ(Application.MouseY, 311 + 10);
    EXPECT_FALSE(f().Closed()) << "the main menu refuses a close request";
    game.Frame();
    EXPECT_EQ(game.State(), gsMainMenu);
}

// "Can't connect to server!" stays up until the player closes it: behind it
// the window keeps answering and showing the question's last frame, and
// nothing the player does reaches the game.
TEST_F(SubmissionWait, TheMessageBoxKeepsTheWindowAnsweringAndTakesNoInput)
{
    std::atomic<bool> boxUp{false}, closeBox{false};
    std::string shown;
    SetMessageHook([&](const std::string& text, const std::string&) {
        shown = text;
        boxUp = true;
        // Until the player closes it; a box that is never passed gives up.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!closeBox && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
    });
    const long long frames = game.FrameCount();
    int passesWithTheBox = 0;
    long long shownAgainBefore = -1, framesMeanwhile = -1;
    Application.OnBusyPass = [&] {
        if (!boxUp) return;
        if (passesWithTheBox++ == 0) {
            shownAgainBefore = f().OmegaScreen1.FramesPresentedAgain;
            Application.InjectExposed();
            Application.InjectKey(vk::Escape, true);
            Application.InjectKey(vk::Escape, false);
            Application.InjectMouseMove(16 + 10, 311 + 10);   // the main menu's high-score button
            Application.InjectMouseButton(TMouseButton::mbLeft, 16 + 10, 311 + 10, true);
            Application.InjectMouseButton(TMouseButton::mbLeft, 16 + 10, 311 + 10, false);
        } else if (passesWithTheBox == 3) {
            closeBox = true;
        }
        framesMeanwhile = game.FrameCount();
    };
    SendYes();
    SetMessageHook([this](const std::string& text, const std::string&) { game.Messages.push_back(text); });

    EXPECT_EQ(shown, "Can't connect to server!");
    EXPECT_GE(passesWithTheBox, 3) << "the window was not looked after while the box was up";
    EXPECT_EQ(framesMeanwhile, frames);
    EXPECT_EQ(f().OmegaScreen1.FramesPresentedAgain, shownAgainBefore + 1);
    EXPECT_FALSE(KeysReleased[vk::Escape]);
    game.Frame();
    EXPECT_EQ(game.State(), gsMainMenu) << "neither the click nor Escape reached the main menu";
}

// ---- The service's address as a setting ----

TEST(ScoreServiceAddress, AcceptedAndRefusedValues)
{
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"scores.example.org", "scores.example.org"},
        {"localhost:8080", "localhost:8080"},
        {"127.0.0.1:1", "127.0.0.1:1"},
        {"my_host-2.lan:65535", "my_host-2.lan:65535"},
        {"host:0080", "host:80"},
        {"[::1]", "[::1]"},
        {"[2001:db8::7]:8080", "[2001:db8::7]:8080"},
        {"", std::nullopt},
        {"host name", std::nullopt},
        {" host", std::nullopt},
        {"host\t", std::nullopt},
        {"http://host", std::nullopt},
        {"https://host:443", std::nullopt},
        {"host/cgi", std::nullopt},
        {"host:80/", std::nullopt},
        {"user@host", std::nullopt},
        {"user:secret@host:80", std::nullopt},
        {"host:", std::nullopt},
        {":8080", std::nullopt},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:4294967377", std::nullopt},
        {"host:-1", std::nullopt},
        {"host:8o", std::nullopt},
        {"host?x", std::nullopt},
        {"h\xC3\xB6st", std::nullopt},
        {"::1", std::nullopt},          // an IPv6 address needs its brackets
        {"[::1", std::nullopt},
        {"[]", std::nullopt},
        {"[host]", std::nullopt},
        {"[::1]x", std::nullopt},
        {"[::1]:", std::nullopt},
        {"[::1]:70000", std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        std::string why;
        EXPECT_EQ(ParseScoreServerAddress(value, &why), expected) << '"' << value << '"';
        EXPECT_EQ(why.empty(), expected.has_value()) << '"' << value << "\": " << why;
    }
}

namespace {

// A working directory of its own, and no address in the environment unless
// a case puts one there.
class ScoreServiceSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* env = std::getenv(kVariable)) savedEnv = env;
        ::unsetenv(kVariable);
        savedSettings = ScoreServiceSettings;
    }
    void TearDown() override
    {
        if (savedEnv) ::setenv(kVariable, savedEnv->c_str(), 1);
        else ::unsetenv(kVariable);
        ScoreServiceSettings = savedSettings;
    }
    static constexpr const char* kVariable = "KESTRUN_SCORE_SERVER";
    std::optional<std::string> savedEnv;
    TScoreServiceSettings savedSettings;
};

} // namespace

TEST_F(ScoreServiceSettingsTest, TheEnvironmentWinsOverTheFileAndTheFileOverTheDefault)
{
    const std::string builtIn = TScoreServiceSettings{}.Host;
    struct TCase {
        const char* what;
        std::optional<std::string> env, file;
        std::string host;
        bool complaint;   // a line on stderr
    };
    const TCase cases[] = {
        {"neither", std::nullopt, std::nullopt, builtIn, false},
        {"the file, LF", std::nullopt, "file.example:81\n", "file.example:81", false},
        {"the file, CR LF, later lines not read", std::nullopt, "file.example:82\r\nother:1\r\n", "file.example:82", false},
        {"the file without a line end", std::nullopt, "file.example", "file.example", false},
        {"white space around the value", std::nullopt, " \tfile.example:84 \r\n", "file.example:84", false},
        {"a CR too many", std::nullopt, "file.example:85\r\r\n", "file.example:85", false},
        {"only white space", std::nullopt, "  \r\n", builtIn, true},
        {"a space inside", std::nullopt, "file example\r\n", builtIn, true},
        {"white space around the environment", " env.example:86\r\n", std::nullopt, "env.example:86", false},
        {"a bad file", std::nullopt, "http://file.example\n", builtIn, true},
        {"an empty file", std::nullopt, "", builtIn, true},
        {"the environment over the file", "env.example:83", "file.example:81\n", "env.example:83", false},
        {"the environment alone", "env.example", std::nullopt, "env.example", false},
        {"a bad environment, then the file", "env.example/x", "file.example:81\n", "file.example:81", true},
        {"an empty environment, then the default", "", std::nullopt, builtIn, true},
    };
    TGameDriver dir({.Start = false, .LinkData = false, .LinkSounds = false});
    for (const TCase& c : cases) {
        std::filesystem::remove(std::filesystem::path(dir.Dir()) / "scores.cfg");
        if (c.file) dir.WriteFile("scores.cfg", *c.file);
        if (c.env) ::setenv(kVariable, c.env->c_str(), 1);
        else ::unsetenv(kVariable);
        testing::internal::CaptureStderr();
        const TScoreServiceSettings loaded = LoadScoreServiceSettings();
        const std::string complaint = testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded.Host, c.host) << c.what;
        EXPECT_EQ(loaded.Key, TScoreServiceSettings{}.Key) << c.what;
        EXPECT_EQ(!complaint.empty(), c.complaint) << c.what << ": " << complaint;
    }
}

// The game reads the setting at start-up: the web high-score page and the
// score both go to the address in "scores.cfg".
TEST_F(ScoreServiceSettingsTest, TheWebPageAndTheScoreGoWhereTheSettingSays)
{
    LocalHttpServer server([](const std::string&) { return LocalHttpServer::Ok("OK|1|2|3|4|"); });
    const std::string address = "127.0.0.1:" + std::to_string(server.Port());
    TGameDriver game({.Start = false});
    game.WriteFile("scores.cfg", address + "\r\n");
    ASSERT_TRUE(game.Start());
    race_session::OpenMainMenu(game);
    game.Form().LeaveState(gsMainMenu);
    game.Form().EnterState(gsHighScores);
    game.Frame();
    game.Click(391 + 10, 362 + 10);
    EXPECT_EQ(game.Opened, std::vector<std::string>{"http://" + address + "/cgi/version.pl?prg=Kestrun&show&type=0"});

    game.Form().CheckVersionAndSendScore();
    EXPECT_EQ(server.RequestLines().size(), 2u);
    EXPECT_TRUE(game.Messages.empty());
}
