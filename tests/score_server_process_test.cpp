// kestrun-scores as a program: many players at once, oversized requests, a
// clean stop on a signal, a kill in the middle of writes, and its command line.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <regex>
#include <set>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "menus/ScoreService.h"
#include "score_server_support.h"
#include "server/ScoreStore.h"

using namespace scores;

namespace {

// A connected socket to 127.0.0.1:port, or -1.
int Connect(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// Sends `head` and then `filler` over and over, up to 16 MB in all; true
// when the server closed the connection before all of it was sent.
bool ClosedWhileSending(int port, const std::string& head, const std::string& filler)
{
    const int fd = Connect(port);
    if (fd < 0) return false;
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    std::string chunk = head;
    while (chunk.size() < 64 * 1024) chunk += filler;
    bool closed = false;
    for (size_t sent = 0; sent < 16u << 20 && !closed; sent += chunk.size()) {
        closed = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0;
        chunk = filler;
        while (chunk.size() < 64 * 1024) chunk += filler;
    }
    ::close(fd);
    return closed;
}

class ScoresProcessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.Path().empty()); }

    std::unique_ptr<TScoresProcess> Start()
    {
        auto process = std::make_unique<TScoresProcess>(dir.Path(), OnAnyPort(database));
        EXPECT_GT(process->WaitListening(), 0) << process->Output();
        return process;
    }
    std::set<std::string> StoredNames()
    {
        std::set<std::string> names;
        for (const TStoredScore& s : TScoreStore(database).Best(1'000'000)) names.insert(s.Name);
        return names;
    }

    TTempDir dir;
    std::string database = dir.File("scores.sqlite");
};

} // namespace

TEST_F(ScoresProcessTest, FiftyPlayersAtOnceLoseNoRecordAndStoreNoneTwice)
{
    auto scores = Start();
    const int port = scores->Port();
    constexpr int kPlayers = 50, kRecords = 20;
    std::atomic<int> refused{0};
    std::vector<std::thread> players;
    for (int t = 0; t < kPlayers; ++t) {
        players.emplace_back([&, t] {
            for (int i = 0; i < kRecords; ++i) {
                const std::string name = "Игрок" + std::to_string(t) + "-" + std::to_string(i);
                const std::string p = FreshP(port);
                if (p.empty() || SendRecord(port, ScoreRecord(name, t * 100 + i, 'K', p, "")).Status != 200) ++refused;
            }
        });
    }
    for (std::thread& t : players) t.join();
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(TScoreStore(database).Count(), kPlayers * kRecords);
    const std::set<std::string> names = StoredNames();
    EXPECT_EQ(names.size(), static_cast<size_t>(kPlayers * kRecords));
    EXPECT_EQ(names.count("Игрок49-19"), 1u);
}

TEST_F(ScoresProcessTest, RefusesARequestOverEightKilobytes)
{
    auto scores = Start();
    const int port = scores->Port();
    const std::string script = "/cgi/version.pl?";
    // A line just within the limit is read and answered: not a query of the service.
    EXPECT_EQ(Get(port, script + std::string(8000, 'a')).Status, 404);
    EXPECT_EQ(Get(port, script + std::string(8200, 'a')).Status, 414);
    EXPECT_EQ(Get(port, script + "hs&prg=Kestrun&inf=" + std::string(8200, 'K')).Status, 414);
    // A line or headers without end are not read into memory without end.
    EXPECT_TRUE(ClosedWhileSending(port, "GET " + script, "a"));
    EXPECT_TRUE(ClosedWhileSending(port, "GET " + script + "version&prg=Kestrun HTTP/1.1\r\n",
                                   "X-Filler: " + std::string(1000, 'x') + "\r\n"));
    // And the service goes on.
    EXPECT_FALSE(FreshP(port).empty());
    EXPECT_NE(scores->Output().find(" - 414\n"), std::string::npos) << scores->Output();
}

TEST_F(ScoresProcessTest, CreatesItsDatabaseAndStopsCleanlyOnASignal)
{
    const std::pair<int, const char*> signals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}};
    for (const auto& [sig, name] : signals) {
        auto scores = Start();
        EXPECT_TRUE(std::filesystem::exists(database));
        // A slow client that has sent half a request does not hold the stop up.
        // Connections are taken in turn, so once the record below is answered,
        // this one is being read.
        const int slow = Connect(scores->Port());
        ASSERT_GE(slow, 0);
        const std::string half = "GET /cgi/version.pl?version&prg=Kestrun HTTP/1.1\r\n";
        ASSERT_EQ(::send(slow, half.data(), half.size(), MSG_NOSIGNAL), static_cast<ssize_t>(half.size()));
        const std::string record = std::string("Стоп ") + name;
        ASSERT_EQ(SendRecord(scores->Port(), ScoreRecord(record, 10, 'K', FreshP(scores->Port()), "")).Status, 200);
        scores->Signal(sig);
        const int status = scores->WaitExit(2s);
        ::close(slow);
        ASSERT_NE(status, -1) << name << " did not stop it in time";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ": " << status;
        EXPECT_NE(scores->Output().find("kestrun-scores: stopped\n"), std::string::npos) << scores->Output();
        EXPECT_EQ(StoredNames().count(record), 1u) << name;
    }
    // Both runs kept their scores in the one file.
    auto again = Start();
    const std::string page = Page(again->Port()).Body;
    EXPECT_NE(page.find("Стоп SIGTERM"), std::string::npos);
    EXPECT_NE(page.find("Стоп SIGINT"), std::string::npos);
}

// Every record the service acknowledged is in the file after a kill -9 in
// the middle of writing, and the file opens again.
TEST_F(ScoresProcessTest, AKillDuringWritesLosesNoAcknowledgedRecord)
{
    auto scores = Start();
    const int port = scores->Port();
    std::mutex mutex;
    std::condition_variable acked;
    std::vector<std::string> acknowledged;
    std::atomic<bool> killed{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < 10'000 && !killed; ++i) {
                const std::string name = std::string("w") + std::to_string(t) + "-" + std::to_string(i);
                const std::string p = FreshP(port);
                if (p.empty() || SendRecord(port, ScoreRecord(name, i, 'K', p, "")).Status != 200) continue;
                std::lock_guard<std::mutex> lock(mutex);
                acknowledged.push_back(name);
                acked.notify_all();
            }
        });
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        EXPECT_TRUE(acked.wait_for(lock, 20s, [&] { return acknowledged.size() >= 200; }));
    }
    scores->Signal(SIGKILL);
    EXPECT_NE(scores->WaitExit(), -1);
    killed = true;
    for (std::thread& t : writers) t.join();

    const std::set<std::string> stored = StoredNames();
    for (const std::string& name : acknowledged) EXPECT_EQ(stored.count(name), 1u) << name;
    auto again = Start();
    EXPECT_EQ(Page(again->Port()).Status, 200);
    EXPECT_EQ(SendRecord(again->Port(), ScoreRecord("после", 1, 'K', FreshP(again->Port()), "")).Status, 200);
}

TEST_F(ScoresProcessTest, LogsOneLinePerRequest)
{
    auto scores = Start();
    const int port = scores->Port();
    EXPECT_FALSE(FreshP(port).empty());
    // A browser takes compressed replies: the reason is logged all the same.
    EXPECT_EQ(RawRequest(port, "GET /cgi/version.pl?hs&prg=Kestrun&inf=KWKW HTTP/1.1\r\nHost: x\r\n"
                               "Accept-Encoding: gzip, deflate, br\r\nConnection: close\r\n\r\n")
                  .Status,
              400);
    EXPECT_EQ(Get(port, "/cgi/version.pl?version&prg=Kestrun\x01").Status, 404);
    ASSERT_TRUE(scores->WaitForOutput("404 not found\n"));
    const std::string stamp = "[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z 127\\.0\\.0\\.1 GET ";
    const std::regex lines("kestrun-scores: listening on [^\n]*\n"
                           + stamp + "/cgi/version\\.pl\\?version&prg=Kestrun 200\n"
                           + stamp + "/cgi/version\\.pl\\?hs&prg=Kestrun&inf=KWKW 400 bad record: not a whole record\n"
                           + stamp + "/cgi/version\\.pl\\?version&prg=Kestrun\\? 404 not found\n");
    EXPECT_TRUE(std::regex_match(scores->Output(), lines)) << scores->Output();
}

TEST_F(ScoresProcessTest, CommandLine)
{
    {
        std::ofstream(dir.File("not-a-database.sqlite")) << std::string(4096, 'x');
    }
    struct TCase {
        std::vector<std::string> Args;
        int Exit;
        const char* Says;
    };
    const TCase cases[] = {
        {{"--help"}, 0, "Usage: kestrun-scores"},
        {{"--port"}, 2, "--port needs a value"},
        {{"--port", "http"}, 2, "not a port: http"},
        {{"--port=70000"}, 2, "not a port: 70000"},
        {{"--verbose"}, 2, "unknown argument: --verbose"},
        {{"--deadline", "0"}, 2, "not a number of seconds from 1 to 3600: 0"},
        {{"--deadline=3601"}, 2, "not a number of seconds from 1 to 3600: 3601"},
        {{"--port", "0", "--database", "not-a-database.sqlite"}, 1, "not a database"},
        {{"--port", "0", "--database", dir.Path()}, 1, "kestrun-scores: cannot open"},
        {{"--port", "0", "--listen", "no.such.address.invalid"}, 1,
         "cannot listen on no.such.address.invalid port 0: no such address"},
    };
    for (const TCase& c : cases) {
        TScoresProcess process(dir.Path(), c.Args);
        const int status = process.WaitExit();
        ASSERT_NE(status, -1) << c.Args[0];
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.Exit) << c.Args[0] << ": " << status;
        EXPECT_NE(process.Output().find(c.Says), std::string::npos) << process.Output();
    }
    // By default this machine only, and the database in the working folder.
    TScoresProcess defaults(dir.Path(), {"--port", "0"});
    ASSERT_GT(defaults.WaitListening(), 0) << defaults.Output();
    EXPECT_NE(defaults.Output().find("listening on 127.0.0.1:"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.File("scores.sqlite")));
    // A port already taken is said so.
    TScoresProcess second(dir.Path(), {"--port", std::to_string(defaults.Port()), "--database", "second.sqlite"});
    const int status = second.WaitExit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(second.Output().find("port " + std::to_string(defaults.Port()) + ": Address already in use"),
              std::string::npos)
        << second.Output();
}
