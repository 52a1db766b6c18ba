#include "server/ScoreStore.h"

#include <sqlite3.h>
#include <stdexcept>

namespace {

class TStatement {
public:
    TStatement(sqlite3* db, const char* sql) : FDb(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &FStmt, nullptr) != SQLITE_OK) Fail("prepare");
    }
    ~TStatement() { sqlite3_finalize(FStmt); }
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    void Bind(int i, const std::string& text)
    {
        if (sqlite3_bind_text(FStmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            Fail("bind");
    }
    void Bind(int i, long long v)
    {
        if (sqlite3_bind_int64(FStmt, i, v) != SQLITE_OK) Fail("bind");
    }
    // True while there is a row.
    bool Step()
    {
        const int rc = sqlite3_step(FStmt);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Fail("step");
        return false;
    }
    std::string Text(int col) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(FStmt, col))) : std::string();
    }
    long long Int(int col) const { return sqlite3_column_int64(FStmt, col); }

private:
    [[noreturn]] void Fail(const char* what) const
    {
        throw std::runtime_error(std::string("database ") + what + ": " + sqlite3_errmsg(FDb));
    }
    sqlite3* FDb;
    sqlite3_stmt* FStmt = nullptr;
};

void Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw std::runtime_error("database: " + message);
    }
}

} // namespace

TScoreStore::TScoreStore(const std::string& path)
{
    if (sqlite3_open_v2(path.c_str(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string message = FDb ? sqlite3_errmsg(FDb) : "out of memory";
        sqlite3_close(FDb);
        throw std::runtime_error("cannot open " + path + ": " + message);
    }
    try {
        // Another process holding the file (a backup, the sqlite3 shell) waits a little, not fails.
        sqlite3_busy_timeout(FDb, 5000);
        Exec(FDb, "PRAGMA journal_mode=WAL");
        // A commit is on the disk before the score is acknowledged.
        Exec(FDb, "PRAGMA synchronous=FULL");
        Exec(FDb,
             "CREATE TABLE IF NOT EXISTS scores ("
             " id INTEGER PRIMARY KEY,"
             " name TEXT NOT NULL,"
             " score INTEGER NOT NULL,"
             " add_info TEXT NOT NULL,"
             " time INTEGER NOT NULL);"
             "CREATE INDEX IF NOT EXISTS scores_best ON scores (score DESC, id DESC);");
    } catch (...) {
        sqlite3_close(FDb);
        throw;
    }
}

TScoreStore::~TScoreStore()
{
    sqlite3_close(FDb);
}

void TScoreStore::Add(const TStoredScore& score)
{
    std::lock_guard<std::mutex> lock(FMutex);
    TStatement insert(FDb, "INSERT INTO scores (name, score, add_info, time) VALUES (?, ?, ?, ?)");
    insert.Bind(1, score.Name);
    insert.Bind(2, score.Score);
    insert.Bind(3, score.AddInfo);
    insert.Bind(4, score.Time);
    insert.Step();
}

std::vector<TStoredScore> TScoreStore::Best(int limit) const
{
    std::lock_guard<std::mutex> lock(FMutex);
    TStatement select(FDb, "SELECT name, score, add_info, time FROM scores ORDER BY score DESC, id DESC LIMIT ?");
    select.Bind(1, static_cast<long long>(limit));
    std::vector<TStoredScore> rows;
    while (select.Step()) rows.push_back({select.Text(0), select.Int(1), select.Text(2), select.Int(3)});
    return rows;
}

long long TScoreStore::Count() const
{
    std::lock_guard<std::mutex> lock(FMutex);
    TStatement count(FDb, "SELECT COUNT(*) FROM scores");
    count.Step();
    return count.Int(0);
}
