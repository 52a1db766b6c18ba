#pragma once
// The service's one script, "/cgi/version.pl", answering the three queries
// the game makes, and the HTTP server around it.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/ScoreStore.h"
#include "server/VersionTokens.h"

struct THttpReply {
    int Status = 200;
    std::string ContentType = "text/plain; charset=utf-8";
    std::string Body;
    std::string Why = {};   // for a refusal: why, in a few words (also the body)
};

// The queries, matched as the game writes them: its flags carry no "=", so
// the raw query text is compared, never parsed into parameters.
class TScoreService {
public:
    using TWallClock = std::function<long long()>;   // seconds since 1970

    TScoreService(TScoreStore& store, TVersionTokens& tokens, TWallClock now = nullptr);

    // `target` is the request's path and query exactly as they came. A record
    // not stored by `giveUpAt` is refused for now (503), so that the reply
    // still reaches a client whose connection ends soon after.
    THttpReply Answer(std::string_view method, std::string_view target,
                      TStoreClock::time_point giveUpAt = TStoreClock::time_point::max());

private:
    THttpReply Version();
    THttpReply Score(std::string_view code, TStoreClock::time_point giveUpAt);
    THttpReply Page();

    TScoreStore& FStore;
    TVersionTokens& FTokens;
    TWallClock FNow;
};

// A request line over 8 KB is refused (414) before it reaches the service,
// and a connection that sends more than this before its request is whole is
// closed unanswered.
constexpr size_t kMaxRequestBytes = 32 * 1024;

// A connection has this long from its accept, time queued for a worker
// included, to send its request and take the reply; then it is closed,
// answered or not. It holds SQLite's busy wait of 5 s with room for a slow link.
constexpr std::chrono::seconds kRequestDeadline{10};

// The longest busy wait that fits inside `deadline`: half of it, the other
// half for a slow link to send the request and take the reply.
constexpr int MaxBusyWaitMs(std::chrono::seconds deadline)
{
    return static_cast<int>(deadline.count() * 1000 / 2);
}

class TScoreHttpServer {
public:
    explicit TScoreHttpServer(TScoreService& service, std::chrono::seconds deadline = kRequestDeadline);
    ~TScoreHttpServer();

    // Binds and listens; port 0 takes any free one. False when it cannot.
    bool Bind(const std::string& address, int port);
    int Port() const { return FPort; }
    // Serves until Stop; false when serving failed.
    bool Serve();
    // From any thread; safe before, during and after Serve.
    void Stop();

private:
    class TServer;
    std::unique_ptr<TServer> FServer;
    int FPort = 0;
};
