/*
 * Serves a test's chosen HTTP replies on a loopback port from one background thread. Run polls a
 * wake pipe, the listening socket and the open connections together, records each complete request
 * head and asks the handler what to send. The handler runs on that thread, so state it shares with
 * the test needs its own guard; the request list is guarded by FMutex. The destructor writes to
 * the pipe and joins the thread.
 */
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int Listen127(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

void SendAll(int fd, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, hence the loop. Without MSG_NOSIGNAL, writing to a
        // closed connection would raise SIGPIPE and end the test process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the client went away (a capped reader hangs up early)
        sent += static_cast<size_t>(n);
    }
}

using SteadyClock = std::chrono::steady_clock;

struct Client {
    int Fd = -1;
    std::string Buffer;
    bool Answered = false; // silent connections stay open until the client or the server ends
    std::string Later;     // a delayed reply, sent at Due
    SteadyClock::time_point Due{};
};

// Sends the reply and ends the connection.
void Answer(Client& c, const std::string& raw)
{
    SendAll(c.Fd, raw);
    ::close(c.Fd);
    // Only marks the entry as finished; Run erases it at the end of the pass, so indices stay
    // valid until then.
    c.Fd = -1;
}

} // namespace

LocalHttpServer::LocalHttpServer(Handler handler) : FHandler(std::move(handler))
{
    FListen = Listen127(FPort);
    if (::listen(FListen, 16) != 0 || ::pipe2(FWake, O_CLOEXEC) != 0) {
        ::close(FListen);
        throw std::runtime_error("listen failed");
    }
    FThread = std::thread([this] { Run(); });
}

LocalHttpServer::~LocalHttpServer()
{
    const char stop = 1;
    (void)!::write(FWake[1], &stop, 1);
    // Run uses the descriptors until it returns, so they are closed only after the join.
    FThread.join();
    ::close(FListen);
    ::close(FWake[0]);
    ::close(FWake[1]);
}

std::string LocalHttpServer::BaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(FPort);
}

std::vector<std::string> LocalHttpServer::RequestLines() const
{
    std::vector<std::string> lines;
    for (const std::string& head : Requests())
        lines.push_back(head.substr(0, head.find("\r\n")));
    return lines;
}

std::vector<std::string> LocalHttpServer::Requests() const
{
    // Returns a copy, so the lock is held only while copying and the caller can iterate while new
    // requests arrive.
    std::lock_guard<std::mutex> lock(FMutex);
    return FRequests;
}

LocalHttpServer::Reply LocalHttpServer::Ok(const std::string& body, const std::string& contentType)
{
    Reply reply = Status(200, "OK", body);
    // Inserts right after the status line: in "HTTP/1.1 200 OK" the CR LF is found at 15, so the
    // header goes in at 17.
    reply.Raw.insert(reply.Raw.find("\r\n") + 2, "Content-Type: " + contentType + "\r\n");
    return reply;
}

LocalHttpServer::Reply LocalHttpServer::Status(int code, const std::string& reason, const std::string& body)
{
    Reply reply;
    reply.Raw = "HTTP/1.1 " + std::to_string(code) + " " + reason + "\r\n"
                + "Content-Length: " + std::to_string(body.size()) + "\r\n"
                + "Connection: close\r\n\r\n" + body;
    return reply;
}

LocalHttpServer::Reply LocalHttpServer::NeverAnswer()
{
    Reply reply;
    reply.Silent = true;
    return reply;
}

LocalHttpServer::Reply LocalHttpServer::After(int ms, Reply reply)
{
    reply.DelayMs = ms;
    return reply;
}

int LocalHttpServer::UnusedPort()
{
    int port = 0;
    const int fd = Listen127(port);
    ::close(fd); // bound but never listening: a connect is refused
    return port;
}

void LocalHttpServer::Run()
{
    std::vector<Client> clients;
    for (;;) {
        // Rebuilt each pass so that fds[k] belongs to clients[k - 2], after the pipe and the
        // listener.
        std::vector<pollfd> fds;
        fds.push_back({FWake[0], POLLIN, 0});
        fds.push_back({FListen, POLLIN, 0});
        for (const Client& c : clients)
            fds.push_back({c.Fd, POLLIN, 0});
        // Wake for the first delayed reply that falls due.
        int timeoutMs = -1;
        const SteadyClock::time_point now = SteadyClock::now();
        for (const Client& c : clients) {
            if (c.Later.empty())
                continue;
            // Rounded up: with 0.4 ms left, truncation would give a timeout of 0 and poll would
            // spin until the reply fell due. Overdue replies give 0.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(c.Due - now).count();
            const int ms = static_cast<int>(std::max<long long>(0, left));
            timeoutMs = timeoutMs < 0 ? ms : std::min(timeoutMs, ms);
        }
        if (::poll(fds.data(), fds.size(), timeoutMs) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents)
            break;
        if (fds[1].revents & POLLIN) {
            const int fd = ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                Client client;
                client.Fd = fd;
                // Has no entry in fds yet, so the loop below does not reach it; the next pass
                // polls it.
                clients.push_back(std::move(client));
            }
        }
        for (size_t k = 2; k < fds.size(); ++k) {
            if (!fds[k].revents)
                continue;
            Client& c = clients[k - 2];
            char chunk[4096];
            const ssize_t n = ::recv(c.Fd, chunk, sizeof chunk, 0);
            // End of stream or an error drops the connection, along with a delayed reply still
            // waiting.
            if (n <= 0) {
                ::close(c.Fd);
                c.Fd = -1;
                continue;
            }
            // Later bytes are read, so poll stops reporting them, and then discarded: a connection
            // gets one request.
            if (c.Answered)
                continue;
            c.Buffer.append(chunk, static_cast<size_t>(n));
            // A head may arrive in several pieces, so the search runs over all bytes gathered so
            // far.
            const size_t end = c.Buffer.find("\r\n\r\n");
            if (end == std::string::npos)
                continue;
            const std::string head = c.Buffer.substr(0, end + 2); // every line with its CR LF
            {
                std::lock_guard<std::mutex> lock(FMutex);
                // Recorded before the handler runs, so a client holding its reply finds its
                // request listed. The lock is released first, so the handler may call Requests
                // itself.
                FRequests.push_back(head);
            }
            c.Answered = true;
            const Reply reply = FHandler(head.substr(0, head.find("\r\n")));
            if (reply.Silent)
                continue;
            if (reply.DelayMs > 0) {
                c.Later = reply.Raw;
                c.Due = SteadyClock::now() + std::chrono::milliseconds(reply.DelayMs);
                continue;
            }
            Answer(c, reply.Raw);
        }
        // Read after the loop, so replies that fell due while requests were handled go out in this
        // pass.
        const SteadyClock::time_point after = SteadyClock::now();
        for (Client& c : clients)
            if (c.Fd >= 0 && !c.Later.empty() && c.Due <= after)
                Answer(c, c.Later);
        std::erase_if(clients, [](const Client& c) { return c.Fd < 0; });
    }
    for (const Client& c : clients)
        ::close(c.Fd);
}
