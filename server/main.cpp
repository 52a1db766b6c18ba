// kestrun-scores: the online score service the game sends its scores to.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <pthread.h>
#include <string>
#include <thread>

#include "server/ScoreServer.h"
#include "server/ScoreStore.h"

namespace {

const char kUsage[] =
    "Usage: kestrun-scores [--port N] [--listen ADDRESS] [--database FILE] [--busy-wait MS]\n"
    "                      [--deadline N]\n"
    "\n"
    "The score service of Kestrun: answers the game's version check and score\n"
    "submissions and shows the best scores at /cgi/version.pl?prg=Kestrun&show&type=0.\n"
    "\n"
    "  --port N          port to listen on (default 8080; 0 takes any free port)\n"
    "  --listen ADDRESS  address to listen on (default 127.0.0.1, this machine only;\n"
    "                    0.0.0.0 for every network the machine is on)\n"
    "  --database FILE   SQLite file of the scores, created on first start\n"
    "                    (default scores.sqlite in the working folder); beside it\n"
    "                    FILE.secret, made on first start, signs the version values\n"
    "  --busy-wait MS    how long a score waits for another process holding the\n"
    "                    database before it is refused for now, at most half the\n"
    "                    deadline (default 5000, or half the deadline if less)\n"
    "  --deadline N      seconds a connection has from its accept to send its\n"
    "                    request and take the reply, 1 to 3600 (default 10); a\n"
    "                    slower one is closed\n"
    "  --help            this text\n"
    "\n"
    "SIGTERM or SIGINT stops it. Each request is logged on one line to stderr.\n";

struct TOptions {
    int Port = 8080;
    std::string Address = "127.0.0.1";
    std::string Database = "scores.sqlite";
    std::chrono::seconds Deadline = kRequestDeadline;
    int BusyWaitMs = -1;   // not given
    bool Help = false;
};

// Plain decimal digits, no more of them than `high` has, within low..high;
// `out` is set only then.
bool ParseWhole(const std::string& text, int low, int high, int& out)
{
    // The length check keeps std::stoi from overflowing: with a high of 65535 at most five digits
    // get through, so the largest number parsed is 99999, which the range check then refuses. A
    // sign is not a digit, so "-1" fails here. Leading zeros count towards the length: "00080" is
    // 80, "000080" is refused.
    if (text.empty() || text.size() > std::to_string(high).size()
        || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int value = std::stoi(text);
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// "--name value" or "--name=value". Returns an error, empty when fine.
std::string ParseOptions(int argc, char** argv, TOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.Help = true;
            continue;
        }
        std::string value;
        const size_t eq = arg.find('=');
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        } else if (arg == "--port" || arg == "--listen" || arg == "--database" || arg == "--busy-wait"
                   || arg == "--deadline") {
            if (i + 1 >= argc) return arg + " needs a value";
            value = argv[++i];
        } else {
            return "unknown argument: " + arg;
        }
        if (arg == "--port") {
            if (!ParseWhole(value, 0, 65535, options.Port)) return "not a port: " + value;
        } else if (arg == "--listen") {
            if (value.empty()) return "--listen needs an address";
            options.Address = value;
        } else if (arg == "--database") {
            if (value.empty()) return "--database needs a file";
            options.Database = value;
        } else if (arg == "--deadline") {
            int seconds = 0;
            if (!ParseWhole(value, 1, 3600, seconds)) return "not a number of seconds from 1 to 3600: " + value;
            options.Deadline = std::chrono::seconds(seconds);
        } else if (arg == "--busy-wait") {
            if (!ParseWhole(value, 0, 9'999'999, options.BusyWaitMs)) return "not a number of milliseconds: " + value;
        } else {
            return "unknown argument: " + arg;
        }
    }
    // A score refused for now must still get its reply within the deadline.
    const int most = MaxBusyWaitMs(options.Deadline);
    if (options.BusyWaitMs < 0)
        options.BusyWaitMs = std::min(kDefaultBusyWaitMs, most);
    else if (options.BusyWaitMs > most)
        return "--busy-wait " + std::to_string(options.BusyWaitMs) + " does not fit inside --deadline "
               + std::to_string(options.Deadline.count()) + ": at most " + std::to_string(most)
               + " ms, half of it, leaves the other half for sending the request and the reply";
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    TOptions options;
    const std::string error = ParseOptions(argc, argv, options);
    if (!error.empty()) {
        std::fprintf(stderr, "kestrun-scores: %s\n\n%s", error.c_str(), kUsage);
        // Status 2 is kept for a bad command line; a service that cannot start or serve ends with
        // 1.
        return 2;
    }
    if (options.Help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    // The signals go to one waiting thread, not to whichever thread happens
    // to run: blocked here, before any thread starts, so all inherit it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then fails with EPIPE instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        // The store comes before the secret: a database that cannot be opened throws here, and no
        // secret file is made beside it. These four objects are destroyed in reverse order, the
        // server first and the store last.
        TScoreStore store(options.Database, options.BusyWaitMs);
        TVersionTokens tokens(LoadOrCreateTokenSecret(options.Database + ".secret"));
        TScoreService service(store, tokens);
        TScoreHttpServer server(service, options.Deadline);
        // Cleared so that an error left over from opening the store or the secret is not reported
        // as the reason Bind failed.
        errno = 0;
        if (!server.Bind(options.Address, options.Port)) {
            // errno tells a port taken or forbidden; a name that does not
            // resolve leaves whatever the resolver last set.
            const int e = errno;
            const char* why = e == EADDRINUSE || e == EACCES || e == EADDRNOTAVAIL ? std::strerror(e) : "no such address";
            std::fprintf(stderr, "kestrun-scores: cannot listen on %s port %d: %s\n", options.Address.c_str(),
                         options.Port, why);
            return 1;
        }
        // The port is asked of the server, not of the options: with --port 0 the option is still 0
        // while the system has picked a real one.
        std::fprintf(stderr, "kestrun-scores: listening on %s:%d, scores in %s\n", options.Address.c_str(),
                     server.Port(), options.Database.c_str());

        std::thread waiter([&] {
            int signal = 0;
            // A signal that arrived during start-up has been pending since the mask was set, so
            // sigwait returns with it at once and the stop is not lost.
            sigwait(&stopSignals, &signal);
            server.Stop();
        });
        const bool served = server.Serve();
        // Serving ended without a signal: wake the waiter with one of its own.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
        std::fprintf(stderr, "kestrun-scores: stopped\n");
        return served ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kestrun-scores: %s\n", e.what());
        return 1;
    }
}
