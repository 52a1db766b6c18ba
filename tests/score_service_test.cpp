// The online score service: the score record's bytes and both requests
// against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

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

// ---- "Can't connect to server!" ----

namespace {

constexpr uint32_t kFace = 0xFFD4D0C8, kFaceHot = 0xFFE4E1DA;

uint8_t Red(uint32_t argb) { return static_cast<uint8_t>(argb >> 16); }
uint8_t Blue(uint32_t argb) { return static_cast<uint8_t>(argb); }

// The box itself, drawn by the game over the question's last frame, with
// nothing listening at the service's address: the version request is
// refused at once.
class ConnectBox : public SubmissionWait {
protected:
    void SetUp() override
    {
        SubmissionWait::SetUp();
        if (HasFatalFailure()) return;
        ScoreServiceSettings.Host = "127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort());
        // The real box, not the driver's record of messages.
        SetMessageHook({});
    }
    void TearDown() override
    {
        SetMessageHook([this](const std::string& text, const std::string&) { game.Messages.push_back(text); });
        SubmissionWait::TearDown();
    }
    // `script` runs at every pass while the box is up, numbered from 1. A box
    // the script leaves up is closed after 300 passes (3 s), and the test fails.
    void WhileTheBoxIsUp(std::function<void(int pass, const TShownMessage& box)> script)
    {
        passes = 0;
        Application.OnBusyPass = [this, script] {
            const TShownMessage* box = ShownMessage();
            if (!box) return;
            if (++passes > 300) {
                ADD_FAILURE() << "the box is still up";
                Application.InjectKey(vk::Escape, true);
                return;
            }
            script(passes, *box);
        };
    }
    void Click(int x, int y, TMouseButton button = TMouseButton::mbLeft)
    {
        Application.InjectMouseMove(x, y);
        Application.InjectMouseButton(button, x, y, true);
        Application.InjectMouseButton(button, x, y, false);
    }
    uint32_t Pixel(int x, int y) { return f().OmegaScreen1.LastFramePixel(x, y); }
    int passes = 0;
};

} // namespace

// Up over the question's last frame until the player closes it: nothing the
// player does meanwhile but closing it is acted on, then or after it, and no
// frame of the game runs. Behind it the window answers the desktop.
TEST_F(ConnectBox, IsDrawnOverTheLastFrameAndTakesNoInputUntilClosed)
{
    const long long frames = game.FrameCount();
    const uint32_t cornerBefore = Pixel(5, 5), middleBefore = Pixel(400, 300);
    TShownMessage shown;
    long long framesMeanwhile = -1, shownAgainBefore = -1;
    uint32_t cornerWithBox = 0, face = 0, title = 0, okIdle = 0, okHot = 0, okPressedEdge = 0, okPressedOff = 0;
    WhileTheBoxIsUp([&](int pass, const TShownMessage& box) {
        const int okX = box.OkX + 8, okY = box.OkY + 8;   // inside OK, clear of its text
        switch (pass) {
        case 1:
            shown = box;
            cornerWithBox = Pixel(5, 5);
            face = Pixel(box.X + 10, box.OkY + 4);
            title = Pixel(box.X + box.Width - 10, box.Y + 8);
            okIdle = Pixel(okX, okY);
            EXPECT_TRUE(f().OmegaScreen1.SaveLastFrame(::testing::TempDir() + "connect_box.png"));
            shownAgainBefore = f().OmegaScreen1.FramesPresentedAgain;
            Application.InjectExposed();
            // Keys other than Return and Escape, and clicks off OK: on the main
            // menu's high-score button, on the panel, a right click on OK.
            for (int key : {vk::Space, vk::Up, int('A'), vk::Tab, vk::F1}) {
                Application.InjectKey(key, true);
                Application.InjectKey(key, false);
            }
            Application.InjectText("a");
            Click(16 + 10, 311 + 10);
            Click(box.X + 10, box.OkY + 4);
            Click(okX, okY, TMouseButton::mbRight);
            Application.InjectMouseMove(okX, okY);
            break;
        case 2:
            okHot = Pixel(okX, okY);
            Application.InjectMouseButton(TMouseButton::mbLeft, okX, okY, true);
            break;
        case 3:
            okPressedEdge = Pixel(box.OkX + 1, box.OkY + 1);
            // Dragged off OK and let go there: no click.
            Application.InjectMouseMove(box.X + 10, box.OkY + 4);
            Application.InjectMouseButton(TMouseButton::mbLeft, box.X + 10, box.OkY + 4, false);
            break;
        case 4:
            okPressedOff = Pixel(okX, okY);
            break;
        case 5:
            Application.InjectKey(vk::Return, true);
            Application.InjectKey(vk::Return, false);
            break;
        }
        framesMeanwhile = game.FrameCount();
    });
    SendYes();

    EXPECT_EQ(passes, 5) << "closed by anything before Return, or not by Return";
    EXPECT_EQ(ShownMessage(), nullptr);
    EXPECT_EQ(shown.Text, "Can't connect to server!");
    EXPECT_EQ(shown.Caption, "Kestrun");
    EXPECT_TRUE(game.Messages.empty());
    // A framed panel in the middle of the picture, over the frame left as it was.
    EXPECT_NEAR(shown.X + shown.Width / 2, 400, 1);
    EXPECT_NEAR(shown.Y + shown.Height / 2, 300, 1);
    EXPECT_EQ(cornerWithBox, cornerBefore);
    EXPECT_EQ(face, kFace);
    EXPECT_GT(Blue(title), Red(title) + 40) << std::hex << title;
    // OK: plain, lit under the pointer, sunk while pressed, plain when the pointer left it.
    EXPECT_EQ(okIdle, kFace);
    EXPECT_EQ(okHot, kFaceHot);
    EXPECT_EQ(okPressedEdge, 0xFF808080u);
    EXPECT_EQ(okPressedOff, kFace);
    // The window was looked after and the game stood still.
    EXPECT_EQ(framesMeanwhile, frames);
    EXPECT_EQ(f().OmegaScreen1.FramesPresentedAgain, shownAgainBefore + 1);
    EXPECT_EQ(Pixel(400, 300), middleBefore) << "the last frame is not the game's own again";
    for (int key : {vk::Space, vk::Up, int('A'), vk::Tab, vk::F1, vk::Return}) {
        EXPECT_FALSE(KeysReleased[static_cast<size_t>(key)]) << key;
        EXPECT_FALSE(KeysDown[static_cast<size_t>(key)]) << key;
    }
    game.Frame();
    EXPECT_EQ(game.State(), gsMainMenu) << "a click reached the main menu";
}

// Each way a player closes it, with the key let go only after it is gone, as
// it goes: the release is not the next screen's (Escape there asks the exit
// question). The box closes in the pass that sees it closed.
TEST_F(ConnectBox, ClosesOnReturnKeypadEnterEscapeAndAClickOnOk)
{
    struct TCase {
        const char* what;
        int key;       // 0: a click on OK
        int variant;
    };
    const TCase cases[] = {
        {"Return", vk::Return, 0},
        {"keypad Enter", vk::Return, 1},
        {"Escape", vk::Escape, 0},
        {"a click on OK", 0, 0},
    };
    race_session::OpenMainMenu(game);
    game.Frame();   // the main menu's frame under the box
    for (const TCase& c : cases) {
        WhileTheBoxIsUp([&](int, const TShownMessage& box) {
            if (c.key) Application.InjectKey(c.key, true, false, c.variant);
            else Click(box.OkX + box.OkWidth / 2, box.OkY + box.OkHeight / 2);
        });
        f().CheckVersionAndSendScore();
        EXPECT_EQ(passes, 1) << c.what;
        EXPECT_EQ(ShownMessage(), nullptr) << c.what;
        if (c.key) {
            Application.InjectKey(c.key, true, true, c.variant);   // held: a repeat
            Application.InjectKey(c.key, false, false, c.variant);
            Application.ProcessEvents();
            EXPECT_FALSE(KeysDown[static_cast<size_t>(c.key)]) << c.what;
            EXPECT_FALSE(KeysReleased[static_cast<size_t>(c.key)]) << c.what;
        }
        game.Frame();
        EXPECT_EQ(game.State(), gsMainMenu) << c.what;
    }
    // Pressed again after the box, the key is the game's.
    game.KeyPress(vk::Escape);
    EXPECT_TRUE(KeysReleased[vk::Escape]);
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
        {"a byte-order mark", std::nullopt, "\xEF\xBB\xBF" "file.example:87\r\n", "file.example:87", false},
        {"a byte-order mark, then white space", std::nullopt, "\xEF\xBB\xBF \tfile.example:88 \r\n", "file.example:88", false},
        {"only a byte-order mark", std::nullopt, "\xEF\xBB\xBF\r\n", builtIn, true},
        {"a byte-order mark after white space", std::nullopt, " \xEF\xBB\xBF" "file.example\r\n", builtIn, true},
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
