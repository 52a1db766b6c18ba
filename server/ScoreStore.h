#pragma once
// The stored scores: one SQLite file. Each score is committed on its own
// before the request is answered; WAL keeps what was committed through a
// kill at any moment.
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

class TScoreStore {
public:
    // Opens the file, creating it and its tables on first use. Throws
    // std::runtime_error saying why when it cannot (a missing or read-only
    // folder, not a database, ...). A write waits up to `busyWaitMs` for
    // another process holding the file (a backup, the sqlite3 shell).
    explicit TScoreStore(const std::string& path, int busyWaitMs = kDefaultBusyWaitMs);
    ~TScoreStore();
    TScoreStore(const TScoreStore&) = delete;
    TScoreStore& operator=(const TScoreStore&) = delete;

    // Throws std::runtime_error when the score could not be committed.
    void Add(const TStoredScore& score);
    // Stores the score and marks `token` used, both or neither: false, and
    // nothing stored, when it was used already. Used tokens issued before
    // `forgetBefore` are dropped on the way. Throws TStoreUnavailable.
    bool AddOnce(const TStoredScore& score, const std::string& token, long long issued, long long forgetBefore);
    // Best first; of equal scores the later one first, as the game's own table has it.
    std::vector<TStoredScore> Best(int limit) const;
    long long Count() const;

private:
    sqlite3* FDb = nullptr;
    // One connection for every request thread.
    mutable std::mutex FMutex;
};
