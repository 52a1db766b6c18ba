#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A tiny HTTP server on 127.0.0.1 for tests: it answers each request with what
// the test's handler returns for the request line ("GET /path?q HTTP/1.1"),
// and keeps every request it received for the test to look at.
class LocalHttpServer {
public:
    struct Reply {
        std::string Raw;     // the whole reply as sent (status line, headers, body)
        bool Silent = false; // accept, read the request, and never answer
        int DelayMs = 0;     // answer only this long after the request arrived
    };
    using Handler = std::function<Reply(const std::string& requestLine)>;

    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return FPort; }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    // Request lines in the order they arrived.
    std::vector<std::string> RequestLines() const;
    // Whole request heads: the request line and the headers, each line ending
// in CR LF (the blank line that ends the head left out).
    std::vector<std::string> Requests() const;

    // A complete reply with Content-Length.
    static Reply Ok(const std::string& body, const std::string& contentType = "text/html");
    static Reply Status(int code, const std::string& reason, const std::string& body = {});
    static Reply NeverAnswer();
    // `reply`, sent `ms` after the request arrived (a slow server); other
    // connections are served meanwhile.
    static Reply After(int ms, Reply reply);
    // A port of 127.0.0.1 with nothing listening on it (a refused connection).
    static int UnusedPort();

private:
    void Run();

    Handler FHandler;
    int FListen = -1;
    int FWake[2] = {-1, -1};
    int FPort = 0;
    mutable std::mutex FMutex;
    std::vector<std::string> FRequests;
    std::thread FThread;
};
