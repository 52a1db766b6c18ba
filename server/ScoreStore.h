#pragma once
// The stored scores: one SQLite file. Each score is committed on its own
// before the request is answered; WAL keeps what was committed through a
// kill at any moment, and lets the page read while another connection writes.
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

struct TStoredScore {
    std::string Name;      // UTF-8
    long long Score = 0;
    std::string AddInfo;   // UTF-8
    long long Time = 0;    // seconds since 1970, UTC
};

// The database did not take a write (locked past the busy wait, disk full,
// ...): none of it was kept, and the same write may be made again later.
struct TStoreUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How long a write waits for another process holding the file (a backup,
// the sqlite3 shell) unless told otherwise.
constexpr int kDefaultBusyWaitMs = 5000;

using TStoreClock = std::chrono::steady_clock;

class TScoreStore {
public:
    // Opens the file, creating it and its tables on first use. Throws
    // std::runtime_error saying why when it cannot (a missing or read-only
    // folder, not a database, ...). A write waits up to `busyWaitMs` in all,
    // for other writes of this service and for another process holding the
    // file (a backup, the sqlite3 shell).
    explicit TScoreStore(const std::string& path, int busyWaitMs = kDefaultBusyWaitMs);
    ~TScoreStore();
    TScoreStore(const TScoreStore&) = delete;
    TScoreStore& operator=(const TScoreStore&) = delete;

    // Throws std::runtime_error when the score could not be committed.
    void Add(const TStoredScore& score);
    // Stores the score and marks `token` used, both or neither: false, and
    // nothing stored, when it was used already. Used tokens issued before
    // `forgetBefore` are dropped on the way. Throws TStoreUnavailable, also
    // when the write could not begin by `giveUpAt` (nor within the busy wait).
    bool AddOnce(const TStoredScore& score, const std::string& token, long long issued, long long forgetBefore,
                 TStoreClock::time_point giveUpAt = TStoreClock::time_point::max());
    // Best first; of equal scores the later one first, as the game's own table
    // has it. Never waits on a write, this service's or another's.
    std::vector<TStoredScore> Best(int limit) const;
    long long Count() const;

private:
    // A connection of its own for a read, taken from the idle ones or opened.
    class TReader;
    sqlite3* TakeReader() const;
    void GiveBack(sqlite3* db) const;

    std::string FPath;
    int FBusyWaitMs;
    // The one connection that writes, and only under the timed lock.
    sqlite3* FDb = nullptr;
    mutable std::timed_mutex FWriteMutex;
    mutable std::mutex FReadersMutex;
    mutable std::vector<sqlite3*> FIdleReaders;
};
