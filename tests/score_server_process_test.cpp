// kestrun-scores as a program: many players at once, oversized requests, a
// clean stop on a signal, a kill in the middle of writes, a locked or full
// database, a flood of version queries, a restart, and its command line.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <netinet/in.h>
#include <regex>
#include <set>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "menus/ScoreService.h"
#include "shell/TextCodec.h"
#include "score_server_support.h"
#include "server/ScoreStore.h"
#include "server/VersionTokens.h"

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

// A small tmpfs of its own at `path`, for a disk that fills up or a folder
// that is read-only; unmounted at the end. Only root may mount one.
class TScratchMount {
public:
    TScratchMount(const std::string& path, unsigned long flags, const char* options) : FPath(path)
    {
        ::mkdir(path.c_str(), 0700);
        FMounted = ::mount("tmpfs", path.c_str(), "tmpfs", flags, options) == 0;
        FError = FMounted ? 0 : errno;
    }
    ~TScratchMount()
    {
        if (FMounted) ::umount2(FPath.c_str(), MNT_DETACH);
    }
    TScratchMount(const TScratchMount&) = delete;
    TScratchMount& operator=(const TScratchMount&) = delete;
    bool Mounted() const { return FMounted; }
    std::string Error() const { return std::strerror(FError); }

private:
    std::string FPath;
    bool FMounted = false;
    int FError = 0;
};

// Fills the file system holding `path` with one file of that name.
void Fill(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    static const char block[4096] = {};
    // The disk is small: this ends.
    while (::write(fd, block, sizeof block) > 0) {}
    while (::write(fd, block, 1) > 0) {}
    const int e = errno;
    ::close(fd);
    ASSERT_EQ(e, ENOSPC) << std::strerror(e);
}

// A GET of `target` on the connected socket `fd`, which it closes; the reply.
TReply SendOn(int fd, const std::string& target)
{
    TReply reply;
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string all;
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char chunk[4096];
        for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, 0)) > 0;) all.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    static const std::regex status("^HTTP/1\\.[01] ([0-9]{3}) ");
    std::smatch m;
    if (std::regex_search(all, m, status)) {
        reply.Answered = true;
        reply.Status = std::stoi(m[1]);
    }
    return reply;
}

class ScoresProcessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.Path().empty()); }

    std::unique_ptr<TScoresProcess> Start(const std::vector<std::string>& more = {})
    {
        std::vector<std::string> args = OnAnyPort(database);
        args.insert(args.end(), more.begin(), more.end());
        auto process = std::make_unique<TScoresProcess>(dir.Path(), args);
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

// A backup or the sqlite3 shell holding the database past the busy wait: the
// records sent meanwhile are refused for now, and each is taken once when sent again.
TEST_F(ScoresProcessTest, ALockedDatabaseRefusesRecordsForNowAndTakesEachOnceFreed)
{
    auto scores = Start({"--busy-wait", "300"});
    const int port = scores->Port();
    std::vector<std::string> records;
    for (int i = 0; i < 4; ++i)
        records.push_back(ScoreRecord("Замок" + std::to_string(i), 100 + i, 'K', FreshP(port), ""));

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &holder), SQLITE_OK);
    sqlite3_busy_timeout(holder, 5000);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(holder);
    const auto locked = std::chrono::steady_clock::now();
    for (const std::string& record : records) {
        const TReply reply = SendRecord(port, record);
        EXPECT_EQ(reply.Status, 503) << reply.Body;
    }
    const auto held = std::chrono::steady_clock::now() - locked;
    ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    std::cout << "[ measured ] database held "
              << std::chrono::duration_cast<std::chrono::milliseconds>(held).count()
              << " ms against a busy wait of 300 ms" << std::endl;
    EXPECT_EQ(TScoreStore(database).Count(), 0);

    for (const std::string& record : records) EXPECT_EQ(SendRecord(port, record).Status, 200);
    for (const std::string& record : records) EXPECT_EQ(SendRecord(port, record).Status, 403);
    EXPECT_EQ(TScoreStore(database).Count(), 4);
    EXPECT_EQ(StoredNames().count("Замок3"), 1u);
    EXPECT_NE(scores->Output().find(" 503 not stored, send again: database: database is locked\n"), std::string::npos)
        << scores->Output();
}

// Another connection holding the write lock: the page is read at once, and
// records sent together each get their 503 within the deadline, not one
// after another's busy wait; each is taken when sent again.
TEST_F(ScoresProcessTest, ALockedDatabaseHoldsUpNeitherThePageNorTheReplies)
{
    auto scores = Start({"--busy-wait", "1000", "--deadline", "2"});
    const int port = scores->Port();
    ASSERT_EQ(SendRecord(port, ScoreRecord("Раньше", 1, 'K', FreshP(port), "")).Status, 200);
    constexpr int kRecords = 6;
    std::vector<std::string> records;
    for (int i = 0; i < kRecords; ++i)
        records.push_back(ScoreRecord("Вместе" + std::to_string(i), 100 + i, 'K', FreshP(port), ""));

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(holder);
    std::vector<TReply> replies(kRecords + 1);
    std::vector<std::thread> senders;
    for (int i = 0; i < kRecords; ++i)
        senders.emplace_back([&, i] { replies[static_cast<size_t>(i)] = SendRecord(port, records[static_cast<size_t>(i)]); });
    // One more that sends its record late, 1.2 s into its 2: no full busy
    // wait is left, and its refusal comes while it can still be sent.
    const std::string late = ScoreRecord("Поздний", 200, 'K', FreshP(port), "");
    senders.emplace_back([&] {
        const int fd = ConnectFrom(port, "127.0.0.1");
        if (fd < 0) return;
        std::this_thread::sleep_for(1200ms);
        replies[kRecords] = SendOn(fd, "/cgi/version.pl?hs&prg=Kestrun&inf=" + EncodeText(late));
    });
    records.push_back(late);
    // The records are waiting on the lock by now.
    std::this_thread::sleep_for(200ms);
    const auto asked = std::chrono::steady_clock::now();
    const TReply page = Page(port);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
    for (std::thread& t : senders) t.join();
    ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);

    EXPECT_EQ(page.Status, 200);
    EXPECT_NE(page.Body.find("Раньше"), std::string::npos);
    // Well under the busy wait of 1 s that the records spend.
    EXPECT_LT(took, 500ms) << took.count() << " ms";
    for (size_t i = 0; i < replies.size(); ++i) EXPECT_EQ(replies[i].Status, 503) << i;
    for (const std::string& record : records) EXPECT_EQ(SendRecord(port, record).Status, 200);
    for (const std::string& record : records) EXPECT_EQ(SendRecord(port, record).Status, 403);
    EXPECT_EQ(TScoreStore(database).Count(), kRecords + 2);
}

// A disk that fills up, for real: a tmpfs of a megabyte (root only).
TEST_F(ScoresProcessTest, AFullDiskRefusesARecordForNowAndTakesItOnceThereIsRoom)
{
    const std::string disk = dir.File("disk");
    TScratchMount mount(disk, 0, "size=1m,mode=0700");
    if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a small disk: " << mount.Error();
    database = disk + "/scores.sqlite";
    auto scores = Start();
    const int port = scores->Port();
    const std::string record = ScoreRecord("Полный диск", 77, 'K', FreshP(port), "");
    Fill(disk + "/filler");
    const TReply full = SendRecord(port, record);
    EXPECT_EQ(full.Status, 503) << full.Body;
    ASSERT_EQ(::unlink((disk + "/filler").c_str()), 0);
    EXPECT_EQ(SendRecord(port, record).Status, 200);
    EXPECT_EQ(SendRecord(port, record).Status, 403);
    EXPECT_EQ(StoredNames(), std::set<std::string>{"Полный диск"});
}

// Ten thousand version queries from one address between a player's version
// query and the player's record: the record is taken.
TEST_F(ScoresProcessTest, AFloodOfVersionQueriesFromOneAddressKeepsAnothersValue)
{
    auto scores = Start();
    const int port = scores->Port();
    const std::string p = FreshP(port);
    ASSERT_FALSE(p.empty());
    constexpr int kFlood = 10'000, kFlooders = 4;
    std::atomic<int> sent{0}, answered{0};
    const auto start = std::chrono::steady_clock::now();
    const auto giveUp = start + 40s;   // a bound for a loaded machine, not a figure to meet
    std::vector<std::thread> flooders;
    for (int t = 0; t < kFlooders; ++t) {
        flooders.emplace_back([&] {
            while (answered < kFlood && std::chrono::steady_clock::now() < giveUp) {
                ++sent;
                if (Get(port, "/cgi/version.pl?version&prg=Kestrun", "127.0.0.2").Status == 200) ++answered;
            }
        });
    }
    for (std::thread& t : flooders) t.join();
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_GE(answered, kFlood) << "of " << sent << " sent";
    const TReply reply = SendRecord(port, ScoreRecord("Игрок", 5, 'K', p, ""));
    EXPECT_EQ(reply.Status, 200) << reply.Body;
    std::cout << "[ measured ] " << answered << " version queries answered of " << sent << " sent from 127.0.0.2 in "
              << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
              << " ms; the player's record then: " << reply.Status << std::endl;
}

// A value handed out before a restart is taken after it, once; one that ran
// out, comes from the future or was not made under the service's secret is not.
TEST_F(ScoresProcessTest, AValueOutlivesARestartAndIsTakenOnce)
{
    std::string kept, usedRecord;
    {
        auto first = Start();
        kept = FreshP(first->Port());
        usedRecord = ScoreRecord("До", 1, 'K', FreshP(first->Port()), "");
        EXPECT_EQ(SendRecord(first->Port(), usedRecord).Status, 200);
        first->Signal(SIGTERM);
        ASSERT_NE(first->WaitExit(), -1);
    }
    auto second = Start();
    const int port = second->Port();
    EXPECT_EQ(SendRecord(port, ScoreRecord("После", 2, 'K', kept, "")).Status, 200);

    const TVersionTokens signer(LoadOrCreateTokenSecret(database + ".secret"));
    const TVersionTokens stranger(TTokenSecret{});
    const long long now = std::time(nullptr);
    std::string tampered = FreshP(port);
    tampered[40] = tampered[40] == '0' ? '1' : '0';
    struct TCase {
        const char* What;
        std::string Record;
        const char* Why;
    };
    const TCase cases[] = {
        {"used before the restart", usedRecord, "p used"},
        {"kept, a second time", ScoreRecord("После", 2, 'K', kept, ""), "p used"},
        {"run out", ScoreRecord("Поздно", 3, 'K', signer.Issue(now - 301), ""), "p expired"},
        {"from the future", ScoreRecord("Рано", 3, 'K', signer.Issue(now + TVersionTokens::kSkewSeconds + 60), ""), "p from the future"},
        {"tampered with", ScoreRecord("Подделка", 3, 'K', tampered, ""), "p not issued"},
        {"under another secret", ScoreRecord("Чужой", 3, 'K', stranger.Issue(now), ""), "p not issued"},
    };
    for (const TCase& c : cases) {
        const TReply reply = SendRecord(port, c.Record);
        EXPECT_EQ(reply.Status, 403) << c.What;
        EXPECT_EQ(reply.Body, std::string(c.Why) + "\n") << c.What;
    }
    EXPECT_EQ(StoredNames(), (std::set<std::string>{"До", "После"}));
}

// Services started together on a fresh folder agree on the secret and share
// what was used.
TEST_F(ScoresProcessTest, TwoServicesOnOneDatabaseTakeEachOthersValuesOnce)
{
    TScoresProcess a(dir.Path(), OnAnyPort(database)), b(dir.Path(), OnAnyPort(database));
    ASSERT_GT(a.WaitListening(), 0) << a.Output();
    ASSERT_GT(b.WaitListening(), 0) << b.Output();
    const std::string fromA = ScoreRecord("Из А", 1, 'K', FreshP(a.Port()), "");
    const std::string fromB = ScoreRecord("Из Б", 2, 'K', FreshP(b.Port()), "");
    EXPECT_EQ(SendRecord(b.Port(), fromA).Status, 200);
    EXPECT_EQ(SendRecord(a.Port(), fromB).Status, 200);
    EXPECT_EQ(SendRecord(a.Port(), fromA).Status, 403);
    EXPECT_EQ(SendRecord(b.Port(), fromB).Status, 403);
    EXPECT_EQ(StoredNames(), (std::set<std::string>{"Из А", "Из Б"}));
}

// "unable to open database file" is not enough to mend a start-up: the cause is said.
TEST_F(ScoresProcessTest, SaysWhyItCannotOpenItsDatabaseOrSecret)
{
    // A read-only folder holding a database made before. Root writes into
    // any folder and file: it gets a disk made read-only instead.
    const std::string readOnly = dir.File("read-only");
    const std::string existing = readOnly + "/existing.sqlite";
    std::unique_ptr<TScratchMount> mount;
    if (::geteuid() == 0) mount = std::make_unique<TScratchMount>(readOnly, 0, "size=256k");
    bool haveReadOnly = mount ? mount->Mounted() : ::mkdir(readOnly.c_str(), 0700) == 0;
    if (haveReadOnly) {
        TScoreStore{existing};
        haveReadOnly = mount ? ::mount("tmpfs", readOnly.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0
                             : ::chmod(existing.c_str(), 0444) == 0 && ::chmod(readOnly.c_str(), 0555) == 0;
    }
    ASSERT_EQ(::mkdir(dir.File("folder.sqlite").c_str(), 0700), 0);
    std::ofstream(dir.File("short.sqlite.secret")) << "short";
    ASSERT_EQ(::mkdir(dir.File("folder-secret.sqlite.secret").c_str(), 0700), 0);

    struct TCase {
        std::string Database;
        std::string Says;
    };
    std::vector<TCase> cases = {
        {dir.File("missing/scores.sqlite"), ": the folder " + dir.File("missing") + " does not exist ("},
        {dir.File("folder.sqlite"), ": " + dir.File("folder.sqlite") + " is a folder, not a file ("},
        {dir.File("short.sqlite"), "the secret " + dir.File("short.sqlite.secret") + " holds 5 bytes, not 32"},
        {dir.File("folder-secret.sqlite"), "the secret " + dir.File("folder-secret.sqlite.secret") + " is a folder"},
    };
    if (haveReadOnly) {
        cases.push_back({readOnly + "/scores.sqlite", ": the folder " + readOnly + " is read-only: "});
        cases.push_back({existing, ": the file " + existing + " is read-only: "});
    } else
        std::cout << "[ skipped  ] no read-only folder: " << (mount ? mount->Error() : "mkdir failed") << std::endl;
    for (const TCase& c : cases) {
        TScoresProcess process(dir.Path(), OnAnyPort(c.Database));
        const int status = process.WaitExit();
        ASSERT_NE(status, -1) << c.Database;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.Database << ": " << status;
        EXPECT_NE(process.Output().find("kestrun-scores: "), std::string::npos) << process.Output();
        EXPECT_NE(process.Output().find(c.Says), std::string::npos) << process.Output();
    }
    // A damaged secret is left as it is.
    std::ifstream secret(dir.File("short.sqlite.secret"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(secret), {}), "short");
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
        {{"--busy-wait", "soon"}, 2, "not a number of milliseconds: soon"},
        {{"--busy-wait=-1"}, 2, "not a number of milliseconds: -1"},
        // A score refused for now gets its reply within the deadline.
        {{"--busy-wait", "5001"}, 2, "--busy-wait 5001 does not fit inside --deadline 10: at most 5000 ms"},
        {{"--deadline", "2", "--busy-wait", "1001"}, 2, "--busy-wait 1001 does not fit inside --deadline 2: at most 1000 ms"},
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
