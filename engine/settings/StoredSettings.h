#pragma once
// The player's saved settings: integers, floats and strings by key (level number, currency, best score...),
// kept in `settings.db` (SQLite) in the per-user data folder.
//
// Everything is read into memory when the store opens. Set/Delete/DeleteAll change that view at once and are
// written to disk together, in one transaction, by Flush() and by the destructor. A damaged file never stops
// play and never costs a value that can still be read: a stale index is rebuilt in place; a file beyond that is
// moved aside and its readable values go into a new one. A save that fails because the file is damaged rebuilds
// it from the values in memory. A folder that cannot be written (read-only, a full disk) is read, and nothing is
// written to it that session.
// Not thread-safe: use one store from one thread (the game thread).

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace Engine {

class StoredSettings {
public:
    /// One stored value as text, for listings such as `--print-settings`.
    struct Entry {
        /// The key, exactly as stored.
        std::string key;
        /// Which Set* call wrote the value.
        enum class Kind { INT, FLOAT, STRING } kind;
        /// Decimal text for INT, shortest round-trip text for FLOAT, the string itself for STRING.
        std::string value;
    };

    /// Opens or creates `folder/settings.db`, creating the folder. Never throws and never returns null. The file
    /// is checked in full: a stale index is rebuilt (one value per key, the last written); a file damaged beyond
    /// that is moved aside (`settings.db.damaged-<unix ms>`) and every value still readable from it is kept in a
    /// new file. When the file cannot be written (read-only folder, full disk) its values are read, one error
    /// says that progress will not be saved, and the store stays in memory only.
    static std::unique_ptr<StoredSettings> Open(const std::filesystem::path& folder);

    /// The values of `folder/settings.db` as far as they can be read, changing nothing in the folder (it reads a
    /// copy): for listings such as `--print-settings`. The store lives in memory only.
    static std::unique_ptr<StoredSettings> ReadCopy(const std::filesystem::path& folder);

    /// A store that lives in memory only (tests, and runs that must not touch the player's data).
    static std::unique_ptr<StoredSettings> InMemory();

    /// Writes pending changes, then closes the file.
    ~StoredSettings();
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    /// The integer under `key`, or `def` when the key is missing or holds a float or a string.
    int GetInt(std::string_view key, int def = 0) const;
    /// The float under `key`, or `def` when the key is missing or holds an integer or a string.
    float GetFloat(std::string_view key, float def = 0.f) const;
    /// The string under `key`, or `def` when the key is missing or holds a number.
    std::string GetString(std::string_view key, std::string_view def = "") const;

    /// Stores an integer under `key` (any text), replacing whatever was there.
    void SetInt(std::string_view key, int value);
    /// Stores a float under `key`; NaN is refused with a warning and the old value stays.
    void SetFloat(std::string_view key, float value);
    /// Stores a string (any bytes, any length) under `key`.
    void SetString(std::string_view key, std::string_view value);

    /// True when `key` holds a value of any kind.
    bool Has(std::string_view key) const;
    /// Removes `key`; nothing happens if it is missing.
    void Delete(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// Writes all changes since the last Flush in one transaction: after a crash the file holds either all of
    /// them or none. On a busy file or a full disk the changes stay pending and the next Flush tries again; when
    /// the file is damaged it is moved aside and every value in memory is written to a new one.
    void Flush();

    /// Every stored value, sorted by key (byte order).
    std::vector<Entry> All() const;

    /// True when the store is backed by a file; false when it fell back to memory only.
    bool IsPersistent() const { return m_Db != nullptr; }

private:
    using Value = std::variant<int, float, std::string>;

    StoredSettings() = default;
    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;
    /// After a save failed for damage: the file goes aside and a new one gets every value in memory.
    void Rebuild(const std::string& reason);

    sqlite3* m_Db = nullptr;
    std::filesystem::path m_Path;
    std::map<std::string, Value, std::less<>> m_Values;
    /// Keys written or deleted since the last Flush.
    std::set<std::string, std::less<>> m_DirtyKeys;
    /// DeleteAll was called since the last Flush: the table is emptied before the dirty keys are written.
    bool m_ClearPending = false;
};

} // namespace Engine
