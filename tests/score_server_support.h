#pragma once
// The score service as the tests meet it: the built kestrun-scores run as a
// child process on a free loopback port, and plain HTTP requests to it.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace scores {

using namespace std::chrono_literals;

// A fresh folder under /tmp, removed with everything in it at the end.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    const std::string& Path() const { return FPath; }
    std::string File(const std::string& name) const { return FPath + "/" + name; }

private:
    std::string FPath;
};

// kestrun-scores with the given arguments, started in `workDir`; its stdout
// and stderr are collected. On exit from the test it is killed if it still runs.
class TScoresProcess {
public:
    TScoresProcess(const std::string& workDir, const std::vector<std::string>& args);
    ~TScoresProcess();
    TScoresProcess(const TScoresProcess&) = delete;
    TScoresProcess& operator=(const TScoresProcess&) = delete;

    // Waits (bounded) for the "listening" line; the port from it, or 0.
    int WaitListening(std::chrono::milliseconds bound = 10s);
    int Port() const { return FPort; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(FPort); }

    void Signal(int sig);
    // Waits (bounded) for the program to end: its wait status, or -1 when it has not.
    int WaitExit(std::chrono::milliseconds bound = 10s);
    bool Running() const { return FPid > 0; }

    std::string Output() const;
    // Waits (bounded) until the output holds `text`.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds bound = 10s);

private:
    void Read();

    pid_t FPid = -1;
    int FPipe = -1;
    int FPort = 0;
    std::thread FReader;
    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    std::string FOutput;
    bool FClosed = false;
};

// "--port 0" (a free port, told by the first log line) and the database file.
std::vector<std::string> OnAnyPort(const std::string& database);

struct TReply {
    bool Answered = false;   // a whole status line came back
    int Status = 0;
    std::string Body;
};

// A socket bound to the loopback address `from` and connected to
// 127.0.0.1:port, or -1.
int ConnectFrom(int port, const std::string& from);
// Sends `request` as it stands to 127.0.0.1:port from the loopback address
// `from` and reads until the server closes; gives up after a few seconds
// without data.
TReply RawRequest(int port, const std::string& request, const std::string& from = "127.0.0.1");
// "GET <target> HTTP/1.1" with Host and "Connection: close".
TReply Get(int port, const std::string& target, const std::string& from = "127.0.0.1");

// The service's value from a fresh version reply, read as the game reads it.
std::string FreshP(int port);
// Sends the record's bytes, codec-encoded, as the game does.
TReply SendRecord(int port, const std::string& recordBytes);
// The high-score page.
TReply Page(int port);

} // namespace scores
