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

/// Reads every row (read-only); rows that no Set* call could have written are skipped with a warning rather
/// than condemning the whole file. Closes the connection unless the result is OK.
OpenResult LoadRows(sqlite3* db, const std::filesystem::path& path) {
    Statement select(db, "SELECT key, value FROM settings");
    if (!select.Ok()) return Damaged(db, fmt::format("unexpected table layout: {}", sqlite3_errmsg(db)));
    OpenResult result;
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
            result.values.insert_or_assign(std::move(key), static_cast<int>(v));
            break;
        }
        case SQLITE_FLOAT:
            result.values.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(select.Get(), 1)));
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // BLOB only appears if someone edited the file by hand; its bytes are still a fine string.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select.Get(), 1));
            const auto size = static_cast<size_t>(sqlite3_column_bytes(select.Get(), 1));
            result.values.insert_or_assign(std::move(key), std::string(bytes ? bytes : "", bytes ? size : 0));
            break;
        }
        default:
            Log::Warning("StoredSettings: ignoring '{}' in '{}': the value is empty (NULL)", key, path.string());
            break;
        }
    }
    if (rc != SQLITE_DONE) return Fail(db, rc, "reading settings");
    result.status = OpenStatus::OK;
    result.db = db;
    return result;
}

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
    // a truncated or overwritten file can still have a valid header, so quick_check walks every page too.
    {
        Statement check(db, "PRAGMA quick_check");
        if (!check.Ok()) return Fail(db, check.PrepareCode(), "checking");
        rc = check.Step();
        if (rc != SQLITE_ROW) return Fail(db, rc, "checking");
        std::string verdict = check.ColumnText(0);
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
        if (result.status == OpenStatus::DAMAGED) {
            std::string moveError;
            const std::filesystem::path aside = MoveAside(path, moveError);
            if (aside.empty()) {
                Log::Error("StoredSettings: '{}' is damaged ({}) and cannot be moved aside ({}); settings will "
                           "not be saved this session",
                           path.string(), result.reason, moveError);
                return store;
            }
            Log::Warning("StoredSettings: '{}' is damaged ({}); moved it to '{}' and starting with empty settings",
                         path.string(), result.reason, aside.filename().string());
            result = OpenDatabase(path);
        }
        if (result.status != OpenStatus::OK) {
            Log::Error("StoredSettings: cannot use '{}' ({}); settings will not be saved this session", path.string(),
                       result.reason);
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

    auto fail = [&](std::string_view what) {
        Log::Error("StoredSettings: could not save settings to '{}' ({}: {}); will retry on the next save",
                   m_Path.string(), what, sqlite3_errmsg(m_Db));
        if (!sqlite3_get_autocommit(m_Db)) Exec(m_Db, "ROLLBACK");
    };

    // IMMEDIATE takes the write lock up front, so a busy file fails here rather than halfway through.
    if (!Exec(m_Db, "BEGIN IMMEDIATE")) return fail("starting");
    if (m_ClearPending && !Exec(m_Db, "DELETE FROM settings")) return fail("clearing");
    {
        Statement upsert(m_Db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)");
        Statement remove(m_Db, "DELETE FROM settings WHERE key = ?1");
        if (!upsert.Ok() || !remove.Ok()) return fail("preparing");
        for (const std::string& key : m_DirtyKeys) {
            const Value* value = Find(key);
            Statement& stmt = value ? upsert : remove;
            stmt.BindText(1, key);
            if (value) {
                if (const int* i = std::get_if<int>(value))
                    sqlite3_bind_int(stmt.Get(), 2, *i);
                else if (const float* f = std::get_if<float>(value))
                    sqlite3_bind_double(stmt.Get(), 2, *f);
                else
                    stmt.BindText(2, std::get<std::string>(*value));
            }
            const int rc = stmt.Step();
            stmt.Reset();
            if (rc != SQLITE_DONE) return fail(value ? "writing" : "deleting");
        }
    }
    if (!Exec(m_Db, "COMMIT")) return fail("committing");
    m_DirtyKeys.clear();
    m_ClearPending = false;
}

} // namespace Engine
