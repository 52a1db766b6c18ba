#include "server/ScoreServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <httplib.h>
#include <map>
#include <netinet/in.h>
#include <mutex>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "server/HighScorePage.h"
#include "server/ScoreRecord.h"

namespace {

constexpr std::string_view kScript = "/cgi/version.pl";
constexpr std::string_view kVersionQuery = "version&prg=Kestrun";
constexpr std::string_view kScorePrefix = "hs&prg=Kestrun&inf=";
constexpr std::string_view kPageQuery = "prg=Kestrun&show&type=0";

THttpReply Refuse(int status, std::string why)
{
    THttpReply r;
    r.Status = status;
    r.Body = why + "\n";
    r.Why = std::move(why);
    return r;
}

long long SystemNow()
{
    return static_cast<long long>(std::time(nullptr));
}

} // namespace

TScoreService::TScoreService(TScoreStore& store, TVersionTokens& tokens, TWallClock now)
    : FStore(store), FTokens(tokens), FNow(now ? std::move(now) : TWallClock(SystemNow))
{
}

THttpReply TScoreService::Answer(std::string_view method, std::string_view target, TStoreClock::time_point giveUpAt)
{
    const size_t mark = target.find('?');
    if (target.substr(0, mark) != kScript || mark == std::string_view::npos) return Refuse(404, "not found");
    if (method != "GET") return Refuse(405, "only GET");
    const std::string_view query = target.substr(mark + 1);
    try {
        if (query == kVersionQuery) return Version();
        if (query == kPageQuery) return Page();
        if (query.substr(0, kScorePrefix.size()) == kScorePrefix) return Score(query.substr(kScorePrefix.size()), giveUpAt);
    } catch (const std::exception& e) {
        return Refuse(500, e.what());
    }
    return Refuse(404, "not found");
}

THttpReply TScoreService::Version()
{
    // The game takes the fifth field, between the fourth and the fifth "|".
    // The others: the service's version, the program, the token's lifetime in seconds.
    THttpReply r;
    r.Body = "OK|1|Kestrun|" + std::to_string(FTokens.Lifetime().count()) + "|" + FTokens.Issue(FNow()) + "|";
    return r;
}

THttpReply TScoreService::Score(std::string_view code, TStoreClock::time_point giveUpAt)
{
    TScoreEntry entry;
    const std::string why = DecodeScoreRecord(code, entry);
    if (!why.empty()) return Refuse(400, "bad record: " + why);
    const long long now = FNow();
    long long issued = 0;
    switch (FTokens.Check(entry.P, now, &issued)) {
    case TTokenCheck::Good: break;
    case TTokenCheck::Forged: return Refuse(403, "p not issued");
    case TTokenCheck::Expired: return Refuse(403, "p expired");
    case TTokenCheck::FromTheFuture: return Refuse(403, "p from the future");
    }
    // The token is used up by the very commit that stores the record: a
    // record the database does not take can be sent again.
    try {
        if (!FStore.AddOnce({entry.Name, entry.Score, entry.AddInfo, now}, entry.P, issued, FTokens.ForgetBefore(now),
                            giveUpAt))
            return Refuse(403, "p used");
    } catch (const TStoreUnavailable& e) {
        return Refuse(503, std::string("not stored, send again: ") + e.what());
    }
    return {200, "text/plain; charset=utf-8", "OK\n"};
}

THttpReply TScoreService::Page()
{
    return {200, "text/html; charset=utf-8", HighScorePage(FStore.Best(kPageRows))};
}

// ---- HTTP ----

namespace {

std::string UtcStamp()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// A request line can hold up to 8 KB: the log keeps the start of it.
std::string Shortened(const std::string& s)
{
    constexpr size_t kKeep = 512;
    return s.size() <= kKeep ? s : s.substr(0, kKeep) + "...(" + std::to_string(s.size()) + " bytes)";
}

// Control characters would break the one line per request.
std::string Printable(std::string s)
{
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return s;
}

// Why the request being answered on this thread was refused. The logger
// cannot read it from the body, which may be compressed by then.
thread_local std::string tRefusal;

// One line on stderr: time, client, method, target, status and, for a
// refusal, why. A request the library refused before parsing has no client,
// method or target: "-".
void LogRequest(const std::string& client, const std::string& method, const std::string& target,
                const std::string& status, const std::string& why)
{
    std::string line = UtcStamp();
    auto field = [&line](const std::string& text) {
        line += ' ';
        line += text.empty() ? std::string("-") : Printable(text);
    };
    field(client);
    field(method);
    field(Shortened(target));
    field(status);
    if (!why.empty()) field(why);
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

} // namespace

namespace {

using TClock = std::chrono::steady_clock;

// The library's own socket stream reads a request line or header lines of
// any length into memory before it looks at their size (a line of 300 MB
// takes 300 MB). This one stops reading a connection past a fixed amount,
// which ends the request unanswered. And it waits on the socket only until
// the deadline: the library's time-outs hold for one wait each, so a client
// sending a byte every few seconds would keep a worker for hours.
class TBoundedSocketStream : public httplib::Stream {
public:
    TBoundedSocketStream(int sock, int readTimeoutMs, int writeTimeoutMs, size_t budget, TClock::time_point deadline)
        : FSock(sock), FReadTimeoutMs(readTimeoutMs), FWriteTimeoutMs(writeTimeoutMs), FBudget(budget),
          FDeadline(deadline)
    {
    }

    bool is_readable() const override { return FOffset < FFilled || Wait(POLLIN, FReadTimeoutMs); }
    bool is_writable() const override { return Wait(POLLOUT, FWriteTimeoutMs); }

    ssize_t read(char* ptr, size_t size) override
    {
        if (FOffset == FFilled) {
            if (FBudget == 0) {
                FWanted = true;
                return -1;
            }
            if (!Wait(POLLIN, FReadTimeoutMs)) return -1;
            ssize_t n;
            do {
                n = ::recv(FSock, FBuffer, std::min(sizeof FBuffer, FBudget), 0);
            } while (n < 0 && errno == EINTR);
            if (n <= 0) return n;
            FBudget -= static_cast<size_t>(n);
            FOffset = 0;
            FFilled = static_cast<size_t>(n);
        }
        const size_t n = std::min(size, FFilled - FOffset);
        std::memcpy(ptr, FBuffer + FOffset, n);
        FOffset += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!Wait(POLLOUT, FWriteTimeoutMs)) return -1;
        ssize_t n;
        do {
            n = ::send(FSock, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(::getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(::getsockname, ip, port); }
    socket_t socket() const override { return FSock; }
    // The connection sent all it may and the request was not whole.
    bool Exhausted() const { return FBudget == 0 && FOffset == FFilled && FWanted; }
    // A wait on the socket ran into the deadline.
    bool Late() const { return FLate; }

private:
    bool Wait(short events, int timeoutMs) const
    {
        pollfd p{FSock, events, 0};
        int n;
        do {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(FDeadline - TClock::now()).count();
            if (left <= 0) {
                FLate = true;
                return false;
            }
            n = ::poll(&p, 1, static_cast<int>(std::min<long long>(timeoutMs, left)));
        } while (n < 0 && errno == EINTR);
        if (n == 0 && TClock::now() >= FDeadline) FLate = true;
        return n > 0 && !(p.revents & (POLLERR | POLLNVAL));
    }

    void Address(int (*get)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const
    {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        if (get(FSock, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return;
        char text[INET6_ADDRSTRLEN] = "";
        if (addr.ss_family == AF_INET) {
            const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
            ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
            port = ntohs(a->sin_port);
        } else if (addr.ss_family == AF_INET6) {
            const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
            ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
            port = ntohs(a->sin6_port);
        }
        ip = text;
    }

    int FSock;
    int FReadTimeoutMs, FWriteTimeoutMs;
    size_t FBudget;
    char FBuffer[4096];
    size_t FOffset = 0, FFilled = 0;
    bool FWanted = false;   // a read past the budget was asked for
    TClock::time_point FDeadline;
    mutable bool FLate = false;
};

int Milliseconds(time_t sec, time_t usec)
{
    return static_cast<int>(sec * 1000 + usec / 1000);
}

// Slow clients of one address hold at most this many workers, each until the
// deadline; more connections from it are closed at once. 50 players at once
// behind one address (a NAT, a reverse proxy) still fit.
constexpr int kConnectionsPerAddress = 64;
// The rest of the pool serves everyone else.
constexpr size_t kWorkers = 4 * kConnectionsPerAddress;

// When the connection a worker is about to serve was accepted.
thread_local TClock::time_point tAccepted;

// The library's accept loop hands each accepted socket to the task queue's
// enqueue at once, on the accepting thread, in a closure that serves it: the
// time of the enqueue is the accept's. The pool's worker passes it on.
class TStampedPool : public httplib::TaskQueue {
public:
    explicit TStampedPool(size_t workers) : FPool(workers) {}
    void enqueue(std::function<void()> serve) override
    {
        FPool.enqueue([serve = std::move(serve), at = TClock::now()] {
            tAccepted = at;
            serve();
        });
    }
    void shutdown() override { FPool.shutdown(); }

private:
    httplib::ThreadPool FPool;
};

// An address reconnecting in a loop would write a line per refusal: it gets
// one line every few seconds, saying how many it stands for.
constexpr auto kRefusalLogEvery = std::chrono::seconds(5);

class TRefusalLog {
public:
    explicit TRefusalLog(std::string why) : FWhy(std::move(why)) {}

    void Refused(const std::string& client)
    {
        std::vector<std::pair<std::string, std::string>> lines;   // client, why
        {
            std::lock_guard<std::mutex> lock(FMutex);
            const TClock::time_point now = TClock::now();
            // Addresses quiet for a while: their last count, and then nothing kept.
            for (auto it = FAddresses.begin(); it != FAddresses.end();) {
                if (it->first != client && now - it->second.Logged >= kRefusalLogEvery) {
                    if (it->second.Unlogged > 0) lines.emplace_back(it->first, Why(it->second));
                    it = FAddresses.erase(it);
                } else {
                    ++it;
                }
            }
            const auto [it, fresh] = FAddresses.try_emplace(client);
            TAddress& a = it->second;
            ++a.Unlogged;
            if (fresh || now - a.Logged >= kRefusalLogEvery) {
                lines.emplace_back(client, Why(a));
                a.Logged = now;
                a.LoggedStamp = UtcStamp();
            }
        }
        for (const auto& [from, why] : lines) LogRequest(from, "", "", "closed", why);
    }
    // The counts not logged yet, at the end.
    void Flush()
    {
        std::lock_guard<std::mutex> lock(FMutex);
        for (auto& [client, a] : FAddresses)
            if (a.Unlogged > 0) LogRequest(client, "", "", "closed", Why(a));
        FAddresses.clear();
    }

private:
    struct TAddress {
        TClock::time_point Logged;
        std::string LoggedStamp;   // of its last line; empty before the first
        long long Unlogged = 0;
    };
    // The first line of an address stands for one refusal; a later one says
    // how many since the one before. They are counted as logged.
    std::string Why(TAddress& a) const
    {
        std::string why = FWhy;
        if (!a.LoggedStamp.empty()) why += " (" + std::to_string(a.Unlogged) + " closed since " + a.LoggedStamp + ")";
        a.Unlogged = 0;
        return why;
    }

    const std::string FWhy;
    std::mutex FMutex;
    std::map<std::string, TAddress> FAddresses;
};

} // namespace

class TScoreHttpServer::TServer : public httplib::Server {
public:
    explicit TServer(std::chrono::seconds deadline) : FDeadline(deadline) {}

    // The library listens with a backlog of 5; many players at once want more.
    bool WidenBacklog() { return ::listen(svr_sock_, SOMAXCONN) == 0; }
    // Ends an accept loop that has not started yet, or is starting.
    void ShutdownListener()
    {
        const auto s = svr_sock_.load();
        if (s != INVALID_SOCKET) ::shutdown(s, SHUT_RDWR);
    }
    // Ends the reading side of every open connection: a request being
    // answered still gets its answer, an idle or slow client lets go of its
    // worker at once instead of after the read time-out.
    void StopReading()
    {
        std::lock_guard<std::mutex> lock(FOpenMutex);
        for (int sock : FOpen) ::shutdown(sock, SHUT_RD);
    }

    std::atomic<bool> Stopping{false};
    TRefusalLog Refusals{"over " + std::to_string(kConnectionsPerAddress) + " open connections from this address"};

private:
    // False when the client's address has all the connections it may have.
    bool Opened(int sock, const std::string& client)
    {
        std::lock_guard<std::mutex> lock(FOpenMutex);
        int& open = FPerAddress[client];
        if (open >= kConnectionsPerAddress) return false;
        ++open;
        FOpen.insert(sock);
        if (Stopping) ::shutdown(sock, SHUT_RD);
        return true;
    }
    void Closing(int sock, const std::string& client)
    {
        std::lock_guard<std::mutex> lock(FOpenMutex);
        FOpen.erase(sock);
        const auto it = FPerAddress.find(client);
        if (it != FPerAddress.end() && --it->second <= 0) FPerAddress.erase(it);
    }

    const std::chrono::seconds FDeadline;
    std::mutex FOpenMutex;
    std::set<int> FOpen;
    std::map<std::string, int> FPerAddress;   // open connections by client address

    // One request per connection, as the game sends them: a kept-alive
    // connection would hold a worker thread between requests.
    bool process_and_close_socket(socket_t sock) override
    {
        TBoundedSocketStream stream(sock, Milliseconds(read_timeout_sec_, read_timeout_usec_),
                                    Milliseconds(write_timeout_sec_, write_timeout_usec_), kMaxRequestBytes,
                                    tAccepted + FDeadline);
        std::string client;
        int port = 0;
        stream.get_remote_ip_and_port(client, port);
        bool ok = false;
        if (!Opened(sock, client)) {
            Refusals.Refused(client);
        } else {
            tRefusal.clear();
            bool closed = false;
            ok = process_request(stream, true, closed, nullptr);
            Closing(sock, client);
            if (stream.Exhausted())
                LogRequest(client, "", "", "closed", "more than " + std::to_string(kMaxRequestBytes) + " bytes");
            else if (stream.Late())
                LogRequest(client, "", "", "closed", "not done within " + std::to_string(FDeadline.count()) + " s");
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ok;
    }
};

TScoreHttpServer::TScoreHttpServer(TScoreService& service, std::chrono::seconds deadline)
    : FServer(std::make_unique<TServer>(deadline))
{
    FServer->new_task_queue = [] { return new TStampedPool(kWorkers); };
    // The library's default shares the port (SO_REUSEPORT): a second service
    // started by mistake would take half the requests, with tokens and
    // scores of its own. Only a restart over connections still closing may reuse it.
    FServer->set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // A record is stored in time for its reply to be sent before the deadline.
    const auto storeWithin =
        deadline - std::min<TClock::duration>(std::chrono::milliseconds(deadline) / 4, std::chrono::seconds(1));
    FServer->set_pre_routing_handler([&service, storeWithin](const httplib::Request& req, httplib::Response& res) {
        const THttpReply reply = service.Answer(req.method, req.target, tAccepted + storeWithin);
        res.status = reply.Status;
        res.set_content(reply.Body, reply.ContentType);
        tRefusal = reply.Why;
        return httplib::Server::HandlerResponse::Handled;
    });
    FServer->set_logger([](const httplib::Request& req, const httplib::Response& res) {
        LogRequest(req.remote_addr, req.method, req.target, std::to_string(res.status), tRefusal);
        tRefusal.clear();
    });
}

TScoreHttpServer::~TScoreHttpServer() = default;

bool TScoreHttpServer::Bind(const std::string& address, int port)
{
    if (port == 0) {
        FPort = FServer->bind_to_any_port(address);
        if (FPort < 0) return false;
    } else {
        if (!FServer->bind_to_port(address, port)) return false;
        FPort = port;
    }
    return FServer->WidenBacklog();
}

bool TScoreHttpServer::Serve()
{
    if (FServer->Stopping) return true;
    const bool ok = FServer->listen_after_bind();
    // Every worker is done by now.
    FServer->Refusals.Flush();
    return ok || FServer->Stopping;
}

void TScoreHttpServer::Stop()
{
    FServer->Stopping = true;
    FServer->stop();
    FServer->ShutdownListener();
    FServer->StopReading();
}
