// Sections: SQLite helpers · opening and loading · moving a damaged file aside · Open ·
// reads and writes · Flush.
//
// On disk: one table `settings(key TEXT PRIMARY KEY, value)`, `PRAGMA user_version` = c_FormatVersion.
// The value column has no declared type, so SQLite keeps each value in the storage class it was bound with:
// INTEGER for SetInt, REAL for SetFloat, TEXT for SetString. That storage class is the value's kind; no
// second column can disagree with it. Keys and strings are bound with their byte length, so quotes, NULs
// and invalid UTF-8 go through untouched.
//
// Durability: WAL journal with synchronous=FULL. A Flush is one transaction, and WAL commits it by appending
// frames with checksums, so a process killed at any moment leaves either the whole Flush or none of it.
// FULL (rather than NORMAL) also syncs the WAL on every commit, so a Flush that returned survives a power
// cut too; the game flushes a few times per level, so the extra fsync costs nothing noticeable.

#include "engine/settings/StoredSettings.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <exception>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace Engine {
namespace {

constexpr int c_FormatVersion = 1;
/// ms to wait for another connection's lock (a second store on the same file, a tool reading it).
constexpr int c_BusyTimeoutMs = 2000;
constexpr const char* c_FileName = "settings.db";

// ---- SQLite helpers ------------------------------------------------------------------------------------

/// A prepared statement, finalised when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { m_Rc = sqlite3_prepare_v2(db, sql, -1, &m_Stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_Stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return m_Rc == SQLITE_OK; }
    int PrepareCode() const { return m_Rc; }
    sqlite3_stmt* Get() const { return m_Stmt; }

    void BindText(int index, std::string_view text) {
        sqlite3_bind_text64(m_Stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    /// SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return sqlite3_step(m_Stmt); }
    /// Makes the statement ready to run again with new bindings.
    void Reset() {
        sqlite3_reset(m_Stmt);
        sqlite3_clear_bindings(m_Stmt);
    }
    std::string ColumnText(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_Stmt, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(m_Stmt, column))) : std::string();
    }

private:
    sqlite3_stmt* m_Stmt = nullptr;
    int m_Rc = SQLITE_OK;
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

/// Codes that mean the file itself is bad, as opposed to locked, unreadable or out of space: only these
/// justify moving the player's file aside.
bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// ---- Opening and loading -------------------------------------------------------------------------------

using ValueMap = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

enum class OpenStatus { OK, DAMAGED, FAILED };

struct OpenResult {
    OpenStatus status = OpenStatus::FAILED;
    sqlite3* db = nullptr; // owned by the caller when status is OK
    ValueMap values;
    std::string reason; // why it is DAMAGED or FAILED
};

/// Classifies an SQLite failure while reading the file, closing the connection.
OpenResult Fail(sqlite3* db, int rc, std::string_view what) {
    OpenResult result;
    result.status = IsDamageCode(rc) ? OpenStatus::DAMAGED : OpenStatus::FAILED;
    result.reason = fmt::format("{}: {}", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    return result;
}

OpenResult Damaged(sqlite3* db, std::string reason) {
    sqlite3_close_v2(db);
    OpenResult result;
    result.status = OpenStatus::DAMAGED;
    result.reason = std::move(reason);
    return result;
}

/// Steps `select` (key, value) to the end or to the first error, putting each row into `values` (a later row of
/// the same key wins); rows that no Set* call could have written are skipped with a warning rather than
/// condemning the whole file. Returns SQLITE_DONE or the error code.
int ReadRows(Statement& select, ValueMap& values, const std::filesystem::path& path) {
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        std::string key = select.ColumnText(0);
        switch (sqlite3_column_type(select.Get(), 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(select.Get(), 1);
            if (v < INT_MIN || v > INT_MAX) {
                Log::Warning("StoredSettings: ignoring '{}' in '{}': integer {} is out of range", key, path.string(),
                             v);
                continue;
            }
            values.insert_or_assign(std::move(key), static_cast<int>(v));
            break;
        }
        case SQLITE_FLOAT:
            values.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(select.Get(), 1)));
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // BLOB only appears if someone edited the file by hand; its bytes are still a fine string.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select.Get(), 1));
            const auto size = static_cast<size_t>(sqlite3_column_bytes(select.Get(), 1));
            values.insert_or_assign(std::move(key), std::string(bytes ? bytes : "", bytes ? size : 0));
            break;
        }
        default:
            Log::Warning("StoredSettings: ignoring '{}' in '{}': the value is empty (NULL)", key, path.string());
            break;
        }
    }
    return rc;
}

/// Reads every row (read-only). Closes the connection unless the result is OK.
OpenResult LoadRows(sqlite3* db, const std::filesystem::path& path) {
    Statement select(db, "SELECT key, value FROM settings");
    if (!select.Ok()) return Damaged(db, fmt::format("unexpected table layout: {}", sqlite3_errmsg(db)));
    OpenResult result;
    const int rc = ReadRows(select, result.values, path);
    if (rc != SQLITE_DONE) return Fail(db, rc, "reading settings");
    result.status = OpenStatus::OK;
    result.db = db;
    return result;
}

/// The full integrity check: every page, and every index against its table (a stale index passes the quick
/// check, and a write through it duplicates rows). "ok", or SQLite's first complaint.
std::string IntegrityVerdict(sqlite3* db, int& rc) {
    Statement check(db, "PRAGMA integrity_check(1)");
    rc = check.Ok() ? check.Step() : check.PrepareCode();
    return rc == SQLITE_ROW ? check.ColumnText(0) : std::string();
}

/// Writes `values` into an open settings table in one transaction; false (rolled back) on any error.
bool WriteAll(sqlite3* db, const ValueMap& values);

OpenResult OpenDatabase(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // Could not even open it (permissions, a folder in the way): not evidence of a damaged file.
        OpenResult result = Fail(db, rc, "opening");
        result.status = OpenStatus::FAILED;
        return result;
    }
    sqlite3_busy_timeout(db, c_BusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);

    // Everything up to the journal mode only reads (switching to WAL rewrites the header), so a file moved
    // aside keeps its bytes for a look. The first read of the header catches a file that is not a database;
    // the integrity check walks every page and every index (a few pages at this size).
    {
        const std::string verdict = IntegrityVerdict(db, rc);
        if (rc != SQLITE_ROW) return Fail(db, rc, "checking");
        if (verdict != "ok") return Damaged(db, fmt::format("integrity check failed: {}", verdict));
    }

    int version = 0;
    int objects = 0;
    {
        Statement v(db, "PRAGMA user_version");
        if (!v.Ok() || (rc = v.Step()) != SQLITE_ROW) return Fail(db, v.Ok() ? rc : v.PrepareCode(), "reading version");
        version = sqlite3_column_int(v.Get(), 0);
        Statement n(db, "SELECT count(*) FROM sqlite_schema");
        if (!n.Ok() || (rc = n.Step()) != SQLITE_ROW) return Fail(db, n.Ok() ? rc : n.PrepareCode(), "reading schema");
        objects = sqlite3_column_int(n.Get(), 0);
    }

    if (version == 0 && objects > 0) return Damaged(db, "it holds another program's tables");
    if (version != 0 && version != c_FormatVersion)
        return Damaged(db, fmt::format("unknown format version {}", version));

    OpenResult result;
    if (version == c_FormatVersion) {
        result = LoadRows(db, path);
        if (result.status != OpenStatus::OK) return result;
    }

    // Where WAL is not available SQLite keeps its rollback journal, which is just as atomic; no need to fail.
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // A file SQLite could open for writing but will not write: its header says read-only (a damaged byte).
    if ((rc & 0xff) == SQLITE_READONLY && sqlite3_db_readonly(db, "main") == 0)
        return Damaged(db, "its header makes it read-only");
    if (rc != SQLITE_OK) return Fail(db, rc, "setting the journal mode");
    if (!Exec(db, "PRAGMA synchronous=FULL")) return Fail(db, sqlite3_errcode(db), "setting synchronous");

    if (version == 0) {
        // A new (or zero-length) file. IF NOT EXISTS: another store may be creating the same file.
        if (!Exec(db, "BEGIN IMMEDIATE;"
                      "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value);"
                      "PRAGMA user_version = 1;"
                      "COMMIT")) {
            const int err = sqlite3_errcode(db);
            Exec(db, "ROLLBACK");
            return Fail(db, err, "creating the settings table");
        }
        static_assert(c_FormatVersion == 1, "update the CREATE above with the format version");
    }
    result.status = OpenStatus::OK;
    result.db = db;
    return result;
}

/// A file name as an SQLite URI ("file:" + the path with '%', '?' and '#' escaped).
std::string FileUri(const std::filesystem::path& path, std::string_view query) {
    std::string uri = "file:";
    for (const char c : path.string()) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    if (!query.empty()) uri += "?" + std::string(query);
    return uri;
}

/// Every row that can still be read, through a read-only connection: nothing is written, not even the journal
/// mode. Rows are read in table order (the index may be what is damaged) until the first unreadable page.
/// Without write access to the folder SQLite cannot make the WAL's side files; the file is then read as it is
/// ("immutable"), which misses only commits still waiting in a WAL that a crash left behind.
ValueMap Salvage(const std::filesystem::path& path) {
    for (const char* query : {"", "immutable=1"}) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(FileUri(path, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK) {
            sqlite3_close_v2(db);
            continue;
        }
        sqlite3_busy_timeout(db, c_BusyTimeoutMs);
        // Lets SQLite read the pages of a file shorter than its header says (truncated) instead of refusing all.
        Exec(db, "PRAGMA writable_schema=ON");
        ValueMap found;
        int rc;
        {
            Statement select(db, "SELECT key, value FROM settings NOT INDEXED ORDER BY rowid");
            rc = select.Ok() ? ReadRows(select, found, path) : select.PrepareCode();
        }
        sqlite3_close_v2(db);
        // Damage or another layout: what was read is all there is. Anything else (no side files): try again.
        if (rc == SQLITE_DONE || IsDamageCode(rc) || (rc & 0xff) == SQLITE_ERROR || !found.empty()) return found;
    }
    return {};
}

/// Repairs what a rebuild of the indexes can repair, in place: one row per key (the last written wins), then
/// every index rebuilt from the table. True when the file then passes the integrity check.
bool RepairInPlace(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_busy_timeout(db, c_BusyTimeoutMs);
    bool repaired = Exec(db, "BEGIN IMMEDIATE;"
                             "DELETE FROM settings WHERE rowid NOT IN "
                             "(SELECT max(rowid) FROM settings NOT INDEXED GROUP BY key);"
                             "REINDEX;"
                             "COMMIT");
    if (!repaired) Exec(db, "ROLLBACK");
    int rc = SQLITE_OK;
    repaired = repaired && IntegrityVerdict(db, rc) == "ok";
    sqlite3_close_v2(db);
    return repaired;
}

// ---- Moving a damaged file aside -----------------------------------------------------------------------

/// Renames the file and its WAL out of the way. The WAL must go with it: SQLite would otherwise replay the
/// old file's frames into the fresh one. Returns the new name, or empty on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string& error) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::filesystem::path aside = path;
    aside += fmt::format(".damaged-{}", ms);

    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-journal"}) {
        std::filesystem::path side = path;
        side += suffix;
        if (!std::filesystem::exists(side, ec)) continue;
        // An empty journal holds nothing (a failed repair can leave one): not worth keeping.
        if (std::filesystem::file_size(side, ec) == 0 && !ec) {
            std::filesystem::remove(side, ec);
            continue;
        }
        std::filesystem::path sideAside = aside;
        sideAside += suffix;
        std::filesystem::rename(side, sideAside, ec);
        if (ec) std::filesystem::remove(side, ec);
    }
    std::filesystem::path shm = path;
    shm += "-shm";
    std::filesystem::remove(shm, ec); // only a cache of the WAL index; rebuilt on open
    return aside;
}

/// Undoes MoveAside when no new file could take the old one's place: a file with less is never left under the
/// player's file name.
void PutBack(const std::filesystem::path& path, const std::filesystem::path& aside) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::path side = path;
        side += suffix;
        std::filesystem::remove(side, ec);
    }
    std::filesystem::rename(aside, path, ec);
    std::filesystem::path wal = aside;
    wal += "-wal";
    std::filesystem::path walBack = path;
    walBack += "-wal";
    if (std::filesystem::exists(wal, ec)) std::filesystem::rename(wal, walBack, ec);
}

/// Binds `value` as parameter 2 of `stmt`, in the storage class that is its kind.
void BindValue(Statement& stmt, const std::variant<int, float, std::string>& value) {
    if (const int* i = std::get_if<int>(&value))
        sqlite3_bind_int(stmt.Get(), 2, *i);
    else if (const float* f = std::get_if<float>(&value))
        sqlite3_bind_double(stmt.Get(), 2, *f);
    else
        stmt.BindText(2, std::get<std::string>(value));
}

bool WriteAll(sqlite3* db, const ValueMap& values) {
    if (!Exec(db, "BEGIN IMMEDIATE")) return false;
    bool ok = true;
    {
        Statement upsert(db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)");
        ok = upsert.Ok();
        for (auto it = values.begin(); ok && it != values.end(); ++it) {
            upsert.BindText(1, it->first);
            BindValue(upsert, it->second);
            ok = upsert.Step() == SQLITE_DONE;
            upsert.Reset();
        }
    }
    if (ok && Exec(db, "COMMIT")) return true;
    Exec(db, "ROLLBACK");
    return false;
}

} // namespace

// ---- Open ----------------------------------------------------------------------------------------------

std::unique_ptr<StoredSettings> StoredSettings::InMemory() {
    return std::unique_ptr<StoredSettings>(new StoredSettings());
}

std::unique_ptr<StoredSettings> StoredSettings::Open(const std::filesystem::path& folder) {
    std::unique_ptr<StoredSettings> store;
    try {
        store.reset(new StoredSettings());
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            Log::Error("StoredSettings: cannot create folder '{}' ({}); settings will not be saved this session",
                       folder.string(), ec.message());
            return store;
        }
        const std::filesystem::path path = folder / c_FileName;

        OpenResult result = OpenDatabase(path);
        if (result.status == OpenStatus::DAMAGED && RepairInPlace(path)) {
            Log::Warning("StoredSettings: '{}' was damaged ({}); rebuilt its index, keeping one value per key",
                         path.string(), result.reason);
            result = OpenDatabase(path);
        }
        if (result.status == OpenStatus::DAMAGED) {
            // Beyond an index rebuild: keep every value that can still be read, in a new file.
            const std::string why = result.reason;
            ValueMap salvaged = Salvage(path);
            std::string moveError;
            const std::filesystem::path aside = MoveAside(path, moveError);
            if (aside.empty()) {
                Log::Error("StoredSettings: '{}' is damaged ({}) and cannot be moved aside ({}); progress will not "
                           "be saved this session",
                           path.string(), why, moveError);
                store->m_Values = std::move(salvaged);
                return store;
            }
            result = OpenDatabase(path);
            if (result.status == OpenStatus::OK && !salvaged.empty() && !WriteAll(result.db, salvaged)) {
                sqlite3_close_v2(result.db);
                result = OpenResult{OpenStatus::FAILED, nullptr, {}, "writing the values read back"};
            }
            if (result.status == OpenStatus::OK) {
                result.values = std::move(salvaged);
                Log::Warning("StoredSettings: '{}' is damaged ({}); moved it to '{}' and kept the {} values that "
                             "could be read",
                             path.string(), why, aside.filename().string(), result.values.size());
            } else {
                PutBack(path, aside); // no new file: the damaged one stays, and nothing is written to it
                store->m_Values = std::move(salvaged);
            }
        }
        if (result.status != OpenStatus::OK) {
            // Typically a read-only folder or a full disk: the journal's side files cannot be made. What is
            // stored is still read, so the player keeps their level; nothing is written this session, so the
            // file is never overwritten with less.
            std::error_code exists;
            if (store->m_Values.empty() && std::filesystem::is_regular_file(path, exists))
                store->m_Values = Salvage(path);
            Log::Error("StoredSettings: cannot write '{}' ({}); read {} stored values, progress will not be saved "
                       "this session",
                       path.string(), result.reason, store->m_Values.size());
            return store;
        }
        store->m_Db = result.db;
        store->m_Path = path;
        store->m_Values = std::move(result.values);
        return store;
    } catch (const std::exception& e) {
        // Out of memory or a filesystem surprise: play goes on without saving.
        Log::Error("StoredSettings: cannot open settings in '{}' ({}); settings will not be saved this session",
                   folder.string(), e.what());
        if (store && store->m_Db) {
            sqlite3_close_v2(store->m_Db);
            store->m_Db = nullptr;
        }
        if (!store) store.reset(new StoredSettings());
        store->m_Values.clear();
        return store;
    }
}

std::unique_ptr<StoredSettings> StoredSettings::ReadCopy(const std::filesystem::path& folder) {
    std::unique_ptr<StoredSettings> store(new StoredSettings());
    const std::filesystem::path path = folder / c_FileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return store;
    // SQLite writes even to read: the WAL's side files, a replayed WAL. Reading a copy leaves the folder as it was.
    const std::filesystem::path copy = std::filesystem::temp_directory_path(ec) /
                                       fmt::format("race-settings-{}-{}", static_cast<long>(getpid()),
                                                   std::chrono::steady_clock::now().time_since_epoch().count());
    std::filesystem::create_directories(copy, ec);
    bool copied = !ec;
    for (const char* suffix : {"", "-wal"}) {
        std::filesystem::path from = path;
        from += suffix;
        if (copied && std::filesystem::exists(from, ec))
            copied = std::filesystem::copy_file(from, copy / (std::string(c_FileName) + suffix), ec);
    }
    store->m_Values = Salvage(copied ? copy / c_FileName : path);
    std::filesystem::remove_all(copy, ec);
    return store;
}

StoredSettings::~StoredSettings() {
    Flush();
    sqlite3_close_v2(m_Db);
}

// ---- Reads and writes ----------------------------------------------------------------------------------

const StoredSettings::Value* StoredSettings::Find(std::string_view key) const {
    const auto it = m_Values.find(key);
    return it == m_Values.end() ? nullptr : &it->second;
}

int StoredSettings::GetInt(std::string_view key, int def) const {
    const Value* v = Find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : def;
}

float StoredSettings::GetFloat(std::string_view key, float def) const {
    const Value* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view def) const {
    const Value* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(def);
}

bool StoredSettings::Has(std::string_view key) const { return Find(key) != nullptr; }

void StoredSettings::Set(std::string_view key, Value value) {
    std::string k(key);
    m_DirtyKeys.insert(k);
    m_Values.insert_or_assign(std::move(k), std::move(value));
}

void StoredSettings::SetInt(std::string_view key, int value) { Set(key, value); }

void StoredSettings::SetFloat(std::string_view key, float value) {
    // SQLite would store NaN as NULL, so it could not come back as a float after a restart.
    if (std::isnan(value)) {
        Log::Warning("StoredSettings: refusing NaN for '{}'; keeping the previous value", key);
        return;
    }
    Set(key, value);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void StoredSettings::Delete(std::string_view key) {
    const auto it = m_Values.find(key);
    if (it == m_Values.end()) return;
    m_DirtyKeys.insert(it->first);
    m_Values.erase(it);
}

void StoredSettings::DeleteAll() {
    m_Values.clear();
    m_DirtyKeys.clear();
    m_ClearPending = true;
}

std::vector<StoredSettings::Entry> StoredSettings::All() const {
    std::vector<Entry> entries;
    entries.reserve(m_Values.size());
    // m_Values is a std::map, so this is already in key order.
    for (const auto& [key, value] : m_Values) {
        if (const int* i = std::get_if<int>(&value))
            entries.push_back({key, Entry::Kind::INT, fmt::format("{}", *i)});
        else if (const float* f = std::get_if<float>(&value))
            entries.push_back({key, Entry::Kind::FLOAT, fmt::format("{}", *f)});
        else
            entries.push_back({key, Entry::Kind::STRING, std::get<std::string>(value)});
    }
    return entries;
}

// ---- Flush ---------------------------------------------------------------------------------------------

void StoredSettings::Flush() {
    if (m_DirtyKeys.empty() && !m_ClearPending) return;
    if (!m_Db) {
        // Memory-only store: there is nowhere to write, and the error was logged at Open.
        m_DirtyKeys.clear();
        m_ClearPending = false;
        return;
    }

    int failure = SQLITE_OK;
    std::string failedStep;
    auto fail = [&](std::string_view what) {
        failure = sqlite3_extended_errcode(m_Db);
        failedStep = fmt::format("{}: {}", what, sqlite3_errmsg(m_Db));
        if (!sqlite3_get_autocommit(m_Db)) Exec(m_Db, "ROLLBACK");
    };

    // IMMEDIATE takes the write lock up front, so a busy file fails here rather than halfway through.
    if (!Exec(m_Db, "BEGIN IMMEDIATE"))
        fail("starting");
    else if (m_ClearPending && !Exec(m_Db, "DELETE FROM settings"))
        fail("clearing");
    else {
        Statement upsert(m_Db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)");
        Statement remove(m_Db, "DELETE FROM settings WHERE key = ?1");
        if (!upsert.Ok() || !remove.Ok()) fail("preparing");
        for (auto it = m_DirtyKeys.begin(); failedStep.empty() && it != m_DirtyKeys.end(); ++it) {
            const Value* value = Find(*it);
            Statement& stmt = value ? upsert : remove;
            stmt.BindText(1, *it);
            if (value) BindValue(stmt, *value);
            const int rc = stmt.Step();
            stmt.Reset();
            if (rc != SQLITE_DONE) fail(value ? "writing" : "deleting");
        }
        if (failedStep.empty() && !Exec(m_Db, "COMMIT")) fail("committing");
    }
    if (failedStep.empty()) {
        m_DirtyKeys.clear();
        m_ClearPending = false;
        return;
    }
    // A busy file or a full disk passes; a damaged file (or one whose header SQLite reads as read-only) fails
    // every save from now on, so it is rebuilt from the values in memory, which are all the player has.
    const int primary = failure & 0xff;
    if (IsDamageCode(failure) || primary == SQLITE_READONLY) return Rebuild(failedStep);
    Log::Error("StoredSettings: could not save settings to '{}' ({}); will retry on the next save", m_Path.string(),
               failedStep);
}

void StoredSettings::Rebuild(const std::string& reason) {
    sqlite3_close_v2(m_Db);
    m_Db = nullptr;
    std::string moveError;
    const std::filesystem::path aside = MoveAside(m_Path, moveError);
    OpenResult fresh = aside.empty() ? OpenResult{} : OpenDatabase(m_Path);
    if (fresh.status == OpenStatus::OK && WriteAll(fresh.db, m_Values)) {
        m_Db = fresh.db;
        m_DirtyKeys.clear();
        m_ClearPending = false;
        Log::Warning("StoredSettings: '{}' is damaged (a save failed, {}); moved it to '{}' and saved all {} values "
                     "in a new file",
                     m_Path.string(), reason, aside.filename().string(), m_Values.size());
        return;
    }
    sqlite3_close_v2(fresh.db);
    if (!aside.empty()) PutBack(m_Path, aside);
    Log::Error("StoredSettings: '{}' is damaged (a save failed, {}) and cannot be rebuilt ({}); progress will not "
               "be saved this session",
               m_Path.string(), reason, aside.empty() ? moveError : fresh.reason);
}

} // namespace Engine
