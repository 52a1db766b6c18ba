#include "server/ScoreStore.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

// Two services making a new file at once: SQLite does not wait when one's
// switch to WAL meets the other's, so the switch is tried again within the busy wait.
void SwitchToWal(sqlite3* db, int busyWaitMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyWaitMs);
    for (;;) {
        const int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return;
        if ((rc & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() >= until)
            throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Why SQLite could not open or write `path`, as far as the file system
// tells: its "unable to open database file" leaves it out. Empty when
// nothing is found wrong there.
std::string WhyNotOpened(const std::string& path)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return path + " is a folder, not a file";
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::stat(folder.c_str(), &st) != 0)
        return errno == ENOENT ? "the folder " + folder + " does not exist"
                               : "the folder " + folder + ": " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
    for (const std::string& file : {path, path + "-wal", path + "-shm"})
        if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), R_OK | W_OK) != 0)
            return "the file " + file + " is read-only: " + std::strerror(errno);
    // The journal files go beside the database, so the folder must take new files.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder " + folder + " is read-only: " + std::strerror(errno);
    return {};
}

// Ends a transaction that was not committed, whatever stopped it.
class TTransaction {
public:
    explicit TTransaction(sqlite3* db) : FDb(db)
    {
        // IMMEDIATE: the busy wait is spent here, before anything is written.
        Exec(db, "BEGIN IMMEDIATE");
    }
    ~TTransaction()
    {
        if (!FDone && !sqlite3_get_autocommit(FDb)) sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;
    void Commit()
    {
        Exec(FDb, "COMMIT");
        FDone = true;
    }

private:
    sqlite3* FDb;
    bool FDone = false;
};

void InsertScore(sqlite3* db, const TStoredScore& score)
{
    TStatement insert(db, "INSERT INTO scores (name, score, add_info, time) VALUES (?, ?, ?, ?)");
    insert.Bind(1, score.Name);
    insert.Bind(2, score.Score);
    insert.Bind(3, score.AddInfo);
    insert.Bind(4, score.Time);
    insert.Step();
}

} // namespace

TScoreStore::TScoreStore(const std::string& path, int busyWaitMs) : FPath(path), FBusyWaitMs(busyWaitMs)
{
    const int opened =
        sqlite3_open_v2(path.c_str(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    try {
        if (opened != SQLITE_OK) throw std::runtime_error(FDb ? sqlite3_errmsg(FDb) : "out of memory");
        // SQLite opens a file it may not write read-only, and says so only at the first score.
        if (sqlite3_db_readonly(FDb, "main") == 1) throw std::runtime_error("opened read-only");
        // Another process holding the file (a backup, the sqlite3 shell) waits a little, not fails.
        sqlite3_busy_timeout(FDb, busyWaitMs);
        SwitchToWal(FDb, busyWaitMs);
        // A commit is on the disk before the score is acknowledged.
        Exec(FDb, "PRAGMA synchronous=FULL");
        // Made under the write lock: two services starting on a new file
        // at once would otherwise meet halfway, where SQLite cannot wait.
        long long made = 0;
        {
            TStatement count(FDb, "SELECT COUNT(*) FROM sqlite_master WHERE name IN"
                                  " ('scores', 'scores_best', 'used_tokens', 'used_tokens_issued')");
            count.Step();
            made = count.Int(0);
        }
        if (made != 4) {
            TTransaction transaction(FDb);
            Exec(FDb,
                 "CREATE TABLE IF NOT EXISTS scores ("
                 " id INTEGER PRIMARY KEY,"
                 " name TEXT NOT NULL,"
                 " score INTEGER NOT NULL,"
                 " add_info TEXT NOT NULL,"
                 " time INTEGER NOT NULL);"
                 "CREATE INDEX IF NOT EXISTS scores_best ON scores (score DESC, id DESC);"
                 // The version values that brought a score: each brings one.
                 "CREATE TABLE IF NOT EXISTS used_tokens ("
                 " token TEXT PRIMARY KEY,"
                 " issued INTEGER NOT NULL) WITHOUT ROWID;"
                 "CREATE INDEX IF NOT EXISTS used_tokens_issued ON used_tokens (issued);");
            transaction.Commit();
        }
        // Journal files it may not write let it open and read, and refuse
        // every score: found out now, without waiting. Held by another
        // process is no fault.
        sqlite3_busy_timeout(FDb, 0);
        const int probe = sqlite3_exec(FDb, "BEGIN IMMEDIATE; ROLLBACK", nullptr, nullptr, nullptr);
        if (!sqlite3_get_autocommit(FDb)) sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
        if (probe != SQLITE_OK && (probe & 0xFF) != SQLITE_BUSY) throw std::runtime_error(sqlite3_errmsg(FDb));
        sqlite3_busy_timeout(FDb, busyWaitMs);
    } catch (const std::runtime_error& e) {
        const int code = FDb ? sqlite3_errcode(FDb) & 0xFF : SQLITE_CANTOPEN;
        sqlite3_close(FDb);
        FDb = nullptr;
        std::string why;
        if (opened != SQLITE_OK || code == SQLITE_CANTOPEN || code == SQLITE_READONLY || code == SQLITE_PERM
            || code == SQLITE_IOERR || code == SQLITE_OK)
            why = WhyNotOpened(path);
        throw std::runtime_error("cannot open " + path + ": " + (why.empty() ? e.what() : why + " (" + e.what() + ")"));
    }
}

namespace {

// An in-memory database is one connection's own: its reads go through that one.
bool InMemory(const std::string& path)
{
    return path.empty() || path == ":memory:";
}

// Readers kept open between pages; more at once open their own and close them after.
constexpr size_t kIdleReaders = 4;

} // namespace

TScoreStore::~TScoreStore()
{
    for (sqlite3* db : FIdleReaders) sqlite3_close(db);
    sqlite3_close(FDb);
}

sqlite3* TScoreStore::TakeReader() const
{
    {
        std::lock_guard<std::mutex> lock(FReadersMutex);
        if (!FIdleReaders.empty()) {
            sqlite3* db = FIdleReaders.back();
            FIdleReaders.pop_back();
            return db;
        }
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(FPath.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("database: " + why);
    }
    // In WAL a reader meets a lock only in rare moments (another connection
    // recovering the journal): bounded like a write.
    sqlite3_busy_timeout(db, FBusyWaitMs);
    return db;
}

void TScoreStore::GiveBack(sqlite3* db) const
{
    {
        std::lock_guard<std::mutex> lock(FReadersMutex);
        if (FIdleReaders.size() < kIdleReaders) {
            FIdleReaders.push_back(db);
            return;
        }
    }
    sqlite3_close(db);
}

// A read connection for one query, given back however the query ends. An
// in-memory database is read through the writing connection, under its lock.
class TScoreStore::TReader {
public:
    explicit TReader(const TScoreStore& store) : FStore(store)
    {
        if (InMemory(store.FPath)) {
            store.FWriteMutex.lock();
            FDb = store.FDb;
        } else {
            FDb = store.TakeReader();
        }
    }
    ~TReader()
    {
        if (FDb == FStore.FDb)
            FStore.FWriteMutex.unlock();
        else
            FStore.GiveBack(FDb);
    }
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;
    sqlite3* Db() const { return FDb; }

private:
    const TScoreStore& FStore;
    sqlite3* FDb;
};

void TScoreStore::Add(const TStoredScore& score)
{
    std::lock_guard<std::timed_mutex> lock(FWriteMutex);
    InsertScore(FDb, score);
}

bool TScoreStore::AddOnce(const TStoredScore& score, const std::string& token, long long issued,
                          long long forgetBefore, TStoreClock::time_point giveUpAt)
{
    // One wait in all: for the other writes of this service, then for the file.
    const auto until = std::min(giveUpAt, TStoreClock::now() + std::chrono::milliseconds(FBusyWaitMs));
    std::unique_lock<std::timed_mutex> lock(FWriteMutex, until);
    if (!lock.owns_lock()) throw TStoreUnavailable("database: busy with other writes");
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - TStoreClock::now()).count();
    sqlite3_busy_timeout(FDb, static_cast<int>(std::clamp<long long>(left, 0, FBusyWaitMs)));
    try {
        TTransaction transaction(FDb);
        TStatement forget(FDb, "DELETE FROM used_tokens WHERE issued < ?");
        forget.Bind(1, forgetBefore);
        forget.Step();
        // The token and the score in the one transaction: a score the
        // database does not take leaves its token unused.
        TStatement use(FDb, "INSERT OR IGNORE INTO used_tokens (token, issued) VALUES (?, ?)");
        use.Bind(1, token);
        use.Bind(2, issued);
        use.Step();
        if (sqlite3_changes(FDb) == 0) return false;
        InsertScore(FDb, score);
        transaction.Commit();
        return true;
    } catch (const std::runtime_error& e) {
        throw TStoreUnavailable(e.what());
    }
}

std::vector<TStoredScore> TScoreStore::Best(int limit) const
{
    const TReader reader(*this);
    TStatement select(reader.Db(), "SELECT name, score, add_info, time FROM scores ORDER BY score DESC, id DESC LIMIT ?");
    select.Bind(1, static_cast<long long>(limit));
    std::vector<TStoredScore> rows;
    while (select.Step()) rows.push_back({select.Text(0), select.Int(1), select.Text(2), select.Int(3)});
    return rows;
}

long long TScoreStore::Count() const
{
    const TReader reader(*this);
    TStatement count(reader.Db(), "SELECT COUNT(*) FROM scores");
    count.Step();
    return count.Int(0);
}
