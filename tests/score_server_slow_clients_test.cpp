// kestrun-scores against slow clients: connections from one address that
// trickle their requests byte by byte cannot keep another address from
// being served, the deadline counts from the accept, and an address
// reconnecting in a loop does not fill the log.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "score_server_support.h"

using namespace scores;
using Clock = std::chrono::steady_clock;
using std::chrono::duration_cast;
using std::chrono::milliseconds;

namespace {

struct TSlowStats {
    int Opened = 0;
    int ClosedByServer = 0;
    Clock::duration LongestLife{};   // of any of its connections, closed by the server or not
};

// Keeps `count` connections from `from` open for `span`, each sending the
// start of a request and then one byte every `every`, never finishing it.
// A connection the server closes is opened again at the next byte.
TSlowStats Trickle(const char* from, int port, int count, Clock::duration span, milliseconds every)
{
    struct TSlot {
        int Fd = -1;
        Clock::time_point Opened;
    };
    std::vector<TSlot> slots(static_cast<size_t>(count));
    TSlowStats stats;
    const std::string head = "GET /cgi/version.pl?version&prg=Kestrun HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    auto lived = [&stats](TSlot& s, Clock::time_point now) {
        stats.LongestLife = std::max(stats.LongestLife, now - s.Opened);
    };
    auto closedByServer = [&](TSlot& s) {
        lived(s, Clock::now());
        ++stats.ClosedByServer;
        ::close(s.Fd);
        s.Fd = -1;
    };
    const Clock::time_point end = Clock::now() + span;
    for (Clock::time_point tick = Clock::now(); tick < end; tick += every) {
        for (TSlot& s : slots) {
            if (s.Fd < 0) {
                s.Fd = ConnectFrom(port, from);
                s.Opened = Clock::now();
                if (s.Fd < 0) continue;
                ++stats.Opened;
                if (::send(s.Fd, head.data(), head.size(), MSG_NOSIGNAL) < 0) closedByServer(s);
            } else if (::send(s.Fd, "x", 1, MSG_NOSIGNAL) < 0) {
                closedByServer(s);
            }
        }
        // Until the next byte, notice at once which ones the server ends.
        for (Clock::time_point now = Clock::now(); now < tick + every; now = Clock::now()) {
            std::vector<pollfd> open;
            std::vector<TSlot*> of;
            for (TSlot& s : slots) {
                if (s.Fd < 0) continue;
                open.push_back({s.Fd, POLLIN | POLLRDHUP, 0});
                of.push_back(&s);
            }
            const int wait = static_cast<int>(duration_cast<milliseconds>(tick + every - now).count()) + 1;
            if (::poll(open.data(), open.size(), wait) <= 0) continue;
            for (size_t i = 0; i < open.size(); ++i) {
                if (!open[i].revents) continue;
                char chunk[4096];
                const ssize_t n = ::recv(open[i].fd, chunk, sizeof chunk, MSG_DONTWAIT);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) closedByServer(*of[i]);
            }
        }
    }
    const Clock::time_point now = Clock::now();
    for (TSlot& s : slots) {
        if (s.Fd < 0) continue;
        lived(s, now);
        ::close(s.Fd);
    }
    return stats;
}

// A service in a folder of its own, on any free port, with `extra` options.
struct TService {
    explicit TService(const std::vector<std::string>& extra = {})
        : Process(Dir.Path(), WithOptions(OnAnyPort(Dir.File("scores.sqlite")), extra)), Port(Process.WaitListening())
    {
    }
    static std::vector<std::string> WithOptions(std::vector<std::string> args, const std::vector<std::string>& extra)
    {
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    TTempDir Dir;
    TScoresProcess Process;
    const int Port;
};

} // namespace

// The service is given a short deadline, 1 s against 6 s of trickling, so
// that one quick run goes through many deadlines.
TEST(ScoresSlowClients, TwoHundredTricklingConnectionsFromOneAddressDoNotHoldUpAnother)
{
    constexpr int kDeadlineSeconds = 1;
    constexpr auto kSpan = 6s;
    constexpr auto kReplyWithin = 2s;
    TService service({"--deadline", std::to_string(kDeadlineSeconds)});
    TScoresProcess& scores = service.Process;
    const int port = service.Port;
    ASSERT_GT(port, 0) << scores.Output();

    std::atomic<bool> trickling{true};
    TSlowStats slow;
    std::thread attacker([&] {
        slow = Trickle("127.0.0.2", port, 200, kSpan, 200ms);
        trickling = false;
    });
    // A player's queries, one after another, for as long as the trickle goes on.
    int replies = 0, unanswered = 0;
    milliseconds worst{};
    const std::string targets[] = {"/cgi/version.pl?version&prg=Kestrun", "/cgi/version.pl?prg=Kestrun&show&type=0"};
    for (int i = 0; trickling; ++i) {
        const Clock::time_point start = Clock::now();
        const TReply reply = Get(port, targets[i % 2]);
        ++(reply.Status == 200 ? replies : unanswered);
        worst = std::max(worst, duration_cast<milliseconds>(Clock::now() - start));
    }
    attacker.join();

    EXPECT_LE(worst, kReplyWithin) << "worst wait " << worst.count() << " ms";
    EXPECT_EQ(unanswered, 0);
    EXPECT_GE(replies, 10);
    // The service ended the slow connections itself: those over the cap at
    // once, the others at the deadline, each soon enough to be reopened.
    EXPECT_GT(slow.ClosedByServer, 200) << slow.Opened << " opened";
    EXPECT_LE(slow.LongestLife, std::chrono::seconds(kDeadlineSeconds) + 1500ms)
        << duration_cast<milliseconds>(slow.LongestLife).count() << " ms";
    const std::string log = scores.Output();
    EXPECT_NE(log.find(" 127.0.0.2 - - closed over "), std::string::npos) << log.substr(0, 4000);
    const std::string late = " 127.0.0.2 - - closed not done within " + std::to_string(kDeadlineSeconds) + " s\n";
    EXPECT_NE(log.find(late), std::string::npos) << log.substr(0, 4000);
    EXPECT_EQ(log.find(" 127.0.0.1 - - closed"), std::string::npos) << log.substr(0, 4000);
}

// More trickling connections than workers, from five addresses within the
// cap of each: those that wait for a worker wait out of their own deadline,
// they are not given a whole one more once taken.
TEST(ScoresSlowClients, TheDeadlineCountsFromTheAcceptQueueIncluded)
{
    constexpr int kDeadlineSeconds = 1;
    TService service({"--deadline", std::to_string(kDeadlineSeconds)});
    TScoresProcess& scores = service.Process;
    const int port = service.Port;
    ASSERT_GT(port, 0) << scores.Output();

    const char* from[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6"};
    std::vector<TSlowStats> slow(std::size(from));
    std::vector<std::thread> attackers;
    for (size_t i = 0; i < std::size(from); ++i)
        attackers.emplace_back([&, i] { slow[i] = Trickle(from[i], port, 64, 3s, 100ms); });
    for (std::thread& t : attackers) t.join();
    Clock::duration longest{};
    for (const TSlowStats& s : slow) longest = std::max(longest, s.LongestLife);
    // Twice the deadline when the time queued was free.
    EXPECT_LE(longest, std::chrono::seconds(kDeadlineSeconds) + 500ms)
        << duration_cast<milliseconds>(longest).count() << " ms";
    EXPECT_GT(slow[0].ClosedByServer, 64);
    std::cout << "[ measured ] 320 trickling connections, deadline " << kDeadlineSeconds << " s: the longest lived "
              << duration_cast<milliseconds>(longest).count() << " ms" << std::endl;
}

// An address at its cap that reconnects in a loop: one line when the first
// is closed, and the count of the rest later (here at the stop).
TEST(ScoresSlowClients, RefusalsOfAnAddressAreLoggedWithACountNotALineEach)
{
    TService service;
    TScoresProcess& scores = service.Process;
    const int port = service.Port;
    ASSERT_GT(port, 0) << scores.Output();
    std::vector<int> held;
    for (int i = 0; i < 64; ++i) {
        held.push_back(ConnectFrom(port, "127.0.0.2"));
        ASSERT_GE(held.back(), 0);
    }
    // All of them taken by workers before the loop.
    std::this_thread::sleep_for(300ms);
    int refused = 0;
    for (int i = 0; i < 300; ++i) {
        const int fd = ConnectFrom(port, "127.0.0.2");
        ASSERT_GE(fd, 0);
        timeval timeout{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        char c;
        if (::recv(fd, &c, 1, 0) == 0) ++refused;
        ::close(fd);
    }
    EXPECT_EQ(refused, 300);
    scores.Signal(SIGTERM);
    ASSERT_NE(scores.WaitExit(), -1);
    for (int fd : held) ::close(fd);

    const std::string log = scores.Output();
    const std::string line = " 127.0.0.2 - - closed over 64 open connections from this address";
    std::vector<std::string> lines;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        lines.push_back(log.substr(at + line.size(), log.find('\n', at) - at - line.size()));
    ASSERT_EQ(lines.size(), 2u) << log.substr(0, 4000);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1].rfind(" (299 closed since ", 0), 0u) << lines[1];
}
