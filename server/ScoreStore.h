#pragma once
// The stored scores: one SQLite file. Each score is committed on its own
// before the request is answered; WAL keeps what was committed through a
// kill at any moment.
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

struct TStoredScore {
    std::string Name;      // UTF-8
    long long Score = 0;
    std::string AddInfo;   // UTF-8
    long long Time = 0;    // seconds since 1970, UTC
};

class TScoreStore {
public:
    // Opens the file, creating it and its table on first use. Throws
    // std::runtime_error when it cannot (not a database, no access, ...).
    explicit TScoreStore(const std::string& path);
    ~TScoreStore();
    TScoreStore(const TScoreStore&) = delete;
    TScoreStore& operator=(const TScoreStore&) = delete;

    // Throws std::runtime_error when the score could not be committed.
    void Add(const TStoredScore& score);
    // Best first; of equal scores the later one first, as the game's own table has it.
    std::vector<TStoredScore> Best(int limit) const;
    long long Count() const;

private:
    sqlite3* FDb = nullptr;
    // One connection for every request thread.
    mutable std::mutex FMutex;
};
