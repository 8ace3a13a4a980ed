/*
 * Tests a settings store that keeps typed key/value pairs in an SQLite file. Most tests follow one
 * path: a store fills the file and is destroyed, which saves and closes it, then the raw bytes may
 * be altered, and a second store opens the same folder. That second store's values and captured
 * log lines show what was kept, repaired or given up. Inner scopes therefore matter, since bytes
 * may be read or patched only once the store that wrote them is gone.
 */
#include "engine/settings/StoredSettings.h"

#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <limits>
#include <map>

namespace fs = std::filesystem;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::StoredSettings;

namespace {

/// A fresh temp root per test; the settings folder inside it does not exist yet, so Open must create it.
class StoredSettingsTest : public ::testing::Test {
protected:
    // Open and DbPath read m_Folder at the time of the call, so a test that reassigns m_Folder
    // redirects both of them, and DamagedFiles too.
    std::unique_ptr<StoredSettings> Open() const { return StoredSettings::Open(m_Folder); }
    fs::path DbPath() const { return m_Folder / "settings.db"; }

    /// Files that Open moved aside in m_Folder.
    std::vector<fs::path> DamagedFiles() const {
        // The folder has to exist by now, because directory_iterator throws on a missing one; the
        // tests call this after an Open.
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(m_Folder))
            if (e.path().filename().string().starts_with("settings.db.damaged-")) found.push_back(e.path());
        return found;
    }

    // Must stay declared before m_Folder, whose initializer uses it.
    TestSupport::TempFolder m_Root;
    fs::path m_Folder = m_Root / "player" / "saves";
};

void WriteFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // next reader sees all the bytes. An existing file is replaced, not appended to.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Stream buffer iterators copy raw bytes without skipping whitespace or stopping at NUL. A file
// that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Builds an SQLite file that is a valid database but not one of ours.
/// Bytes of the file at `page` (1-based) of the default 4096-byte pages.
constexpr size_t c_PageSize = 4096;

/// The root page of a table or index of a settings file.
int RootPage(const fs::path& path, const char* name) {
    sqlite3* db = nullptr;
    // 0 stands for "not found": SQLite numbers pages from 1, so callers can tell a failed open or
    // an unknown name from a real page.
    int page = 0;
    if (sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW) page = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // Closed on the failure path as well, because sqlite3_open_v2 usually hands out a handle even
    // when it fails.
    sqlite3_close(db);
    return page;
}

/// SQLite's own verdict on a file: "ok" or its first complaint.
std::string IntegrityOf(const fs::path& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        // A sound file gives the single row "ok", a broken one gives a row per problem, and the
        // first row is enough here. The text belongs to the statement, so it is copied into
        // verdict before the finalize.
        if (sqlite3_step(stmt) == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return verdict;
}

/// Every file of `folder` with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Keyed by file name, so two snapshots compare equal whatever order the directory is listed
    // in. A side file left behind shows up as an extra entry.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        files[e.path().filename().string()] = ReadFile(e.path());
    return files;
}

void WriteForeignDatabase(const fs::path& path, const char* sql) {
    fs::create_directories(path.parent_path());
    sqlite3* db = nullptr;
    // ASSERT_EQ leaves only this helper, not the calling test, and compiles only because the
    // helper returns void.
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(StoredSettingsTest, ValuesOfEveryKindSurviveAReopenWithTheirKind) {
    {
        auto s = Open();
        ASSERT_TRUE(s->IsPersistent());
        s->SetInt("level", 12);
        s->SetInt("min", INT_MIN);
        s->SetInt("max", INT_MAX);
        s->SetFloat("volume", 0.1f);
        s->SetFloat("whole", 3.f); // must come back a float, not an integer
        s->SetFloat("far", std::numeric_limits<float>::infinity());
        s->SetString("name", "Racer");
        s->SetString("empty", "");
        s->Flush();
    }
    ASSERT_TRUE(fs::exists(DbPath()));

    // The capture starts before Open, so it also covers what Open itself logs; a healthy file must
    // open without a single message.
    LogCapture capture;
    auto s = Open();
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_EQ(s->GetInt("level"), 12);
    EXPECT_EQ(s->GetInt("min"), INT_MIN);
    EXPECT_EQ(s->GetInt("max"), INT_MAX);
    EXPECT_EQ(s->GetFloat("volume"), 0.1f);
    EXPECT_EQ(s->GetFloat("whole"), 3.f);
    // Asking for another kind gives the default instead of a conversion: the stored 3.0 is not
    // handed out as 3.
    EXPECT_EQ(s->GetInt("whole", -1), -1);
    EXPECT_EQ(s->GetFloat("far"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(s->GetString("name"), "Racer");
    EXPECT_TRUE(s->Has("empty"));
    // An empty string is a stored value, so the caller's default must not replace it.
    EXPECT_EQ(s->GetString("empty", "default"), "");

    using Kind = StoredSettings::Entry::Kind;
    // Listed in key order, as All() returns them. Floats appear as short text that still reads
    // back to the same float: 0.1f is "0.1" and 3.f is "3".
    const std::vector<std::tuple<std::string, Kind, std::string>> expected = {
        {"empty", Kind::STRING, ""},      {"far", Kind::FLOAT, "inf"},       {"level", Kind::INT, "12"},
        {"max", Kind::INT, "2147483647"}, {"min", Kind::INT, "-2147483648"}, {"name", Kind::STRING, "Racer"},
        {"volume", Kind::FLOAT, "0.1"},   {"whole", Kind::FLOAT, "3"},
    };
    std::vector<std::tuple<std::string, Kind, std::string>> listed;
    for (const auto& e : s->All())
        listed.emplace_back(e.key, e.kind, e.value);
    EXPECT_EQ(listed, expected);
}

// A second store on the same file shows what is on disk while the first one is still alive.
TEST_F(StoredSettingsTest, ChangesReachDiskOnlyOnFlushOrClose) {
    auto first = Open();
    first->SetInt("coins", 100);
    first->SetString("car", "red");
    first->Flush();

    // One pending change of each sort: an overwrite, a new key and a deletion. None of them may be
    // visible to the second store below.
    first->SetInt("coins", 250);
    first->SetInt("best", 9);
    first->Delete("car");
    EXPECT_EQ(first->GetInt("coins"), 250); // reads see changes at once
    EXPECT_FALSE(first->Has("car"));

    {
        auto onDisk = Open();
        EXPECT_EQ(onDisk->GetInt("coins"), 100);
        EXPECT_FALSE(onDisk->Has("best"));
        EXPECT_EQ(onDisk->GetString("car"), "red");
    }

    first.reset(); // the destructor saves what is pending
    auto after = Open();
    EXPECT_EQ(after->GetInt("coins"), 250);
    EXPECT_EQ(after->GetInt("best"), 9);
    EXPECT_FALSE(after->Has("car"));
}

TEST_F(StoredSettingsTest, ReadsGiveTheDefaultForMissingKeysAndOtherKinds) {
    auto s = Open();
    s->SetInt("int", 7);
    s->SetFloat("float", 2.5f);
    s->SetString("string", "12"); // looks like a number but is not one

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // In each row only the getter of the stored kind returns the value. "string" holds "12", yet
    // GetInt must give -1, not 12.
    const Case cases[] = {
        {"int", 7, -1.f, "def"},
        {"float", -1, 2.5f, "def"},
        {"string", -1, -1.f, "12"},
        {"missing", -1, -1.f, "def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s->GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(s->GetFloat(c.key, -1.f), c.asFloat);
        EXPECT_EQ(s->GetString(c.key, "def"), c.asString);
        EXPECT_EQ(s->Has(c.key), std::string_view(c.key) != "missing");
    }

    // Writing another kind replaces the value and its kind, also on disk.
    s->SetString("int", "seven");
    // The old store has to go first. With a plain s = Open(), the new store would be opened before
    // the old one was destroyed, and would miss the unsaved change.
    s.reset();
    s = Open();
    EXPECT_EQ(s->GetInt("int", -1), -1);
    EXPECT_EQ(s->GetString("int"), "seven");

    LogCapture capture;
    // NaN is turned down with a warning and the key keeps its earlier value, 2.5.
    s->SetFloat("float", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(capture.Contains(LogLevel::WARNING, "NaN for 'float'"));
    EXPECT_EQ(s->GetFloat("float"), 2.5f);
}

TEST_F(StoredSettingsTest, DeleteAndDeleteAllReachDisk) {
    {
        auto s = Open();
        for (const char* key : {"a", "b", "c"})
            s->SetInt(key, 1);
        s->Flush();
        // "a" is already on disk from the Flush, so this deletion has to remove a saved row, and
        // only the destructor is left to save it.
        s->Delete("a");
        s->Delete("never-set");
        EXPECT_FALSE(s->Has("a"));
        EXPECT_EQ(s->GetInt("a", 5), 5);
    }
    {
        auto s = Open();
        EXPECT_FALSE(s->Has("a"));
        EXPECT_TRUE(s->Has("b"));
        EXPECT_TRUE(s->Has("c"));

        // Keys written after DeleteAll, before the save, must outlive the clear.
        s->DeleteAll();
        EXPECT_TRUE(s->All().empty());
        s->SetInt("b", 2);
        s->SetString("d", "new");
    }
    auto s = Open();
    // "b" was set again and "d" is new. "c" was on disk before the clear and must be gone, which
    // makes two.
    ASSERT_EQ(s->All().size(), 2u);
    EXPECT_EQ(s->GetInt("b"), 2);
    EXPECT_EQ(s->GetString("d"), "new");
    EXPECT_FALSE(s->Has("c"));
}

TEST_F(StoredSettingsTest, DamagedFileIsMovedAsideAndPlayGoesOn) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path& db);
        bool someReadable = false;
    };
    const Case cases[] = {
        {"garbage",
         [](const fs::path& db) {
             std::string bytes;
             // 400 repeats of 19 bytes give 7600 bytes, more than one database page.
             for (int i = 0; i < 400; ++i)
                 bytes += "not a database \x01\x02\xff ";
             WriteFile(db, bytes);
         }},
        {"a few bytes", [](const fs::path& db) { WriteFile(db, "SQLite"); }},
        {"truncated",
         [](const fs::path& db) {
             {
                 // The inner scope closes the store before the cut. 2000 values of 100 bytes are
                 // at least 200,000 bytes, so half the file still holds many whole pages of rows.
                 auto s = StoredSettings::Open(db.parent_path());
                 for (int i = 0; i < 2000; ++i)
                     s->SetString(fmt::format("key{}", i), std::string(100, 'v'));
             }
             fs::resize_file(db, fs::file_size(db) / 2);
         },
         true},
        {"another program's database",
         [](const fs::path& db) { WriteForeignDatabase(db, "CREATE TABLE scores(name, points)"); }},
        {"our version with other columns",
         [](const fs::path& db) { WriteForeignDatabase(db, "CREATE TABLE settings(a, b); PRAGMA user_version = 1"); }},
    };
    // m_Folder changes with each case, so the starting folder is kept here; otherwise the case
    // folders would nest, and DamagedFiles counts one folder at a time.
    const fs::path root = m_Folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Folder = root / c.name;
        c.damage(DbPath());
        // Taken after the damage and before Open, which moves this file away.
        const std::string original = ReadFile(DbPath());

        {
            LogCapture capture;
            auto s = Open();
            EXPECT_TRUE(capture.Contains(LogLevel::WARNING, "damaged"));
            EXPECT_TRUE(capture.Contains(LogLevel::WARNING, DbPath().string()));
            EXPECT_EQ(capture.Count(LogLevel::ERROR), 0);
            EXPECT_TRUE(s->IsPersistent());
            // Every value that can still be read is kept (the first half of a truncated file), nothing else.
            const auto all = s->All();
            EXPECT_EQ(!all.empty(), c.someReadable);
            for (const auto& e : all)
                EXPECT_EQ(e.value, std::string(100, 'v')) << e.key;
            s->SetInt("level", 3);
        }

        const auto damaged = DamagedFiles();
        ASSERT_EQ(damaged.size(), 1u);
        EXPECT_TRUE(ReadFile(damaged[0]) == original); // kept for a look, byte for byte

        // The second launch must be silent: recovery happens once and leaves a sound file behind.
        LogCapture capture;
        auto s = Open();
        EXPECT_TRUE(capture.Messages().empty());
        EXPECT_EQ(s->GetInt("level"), 3);
        // "level" is there in every case, so more than one entry means that recovered values were
        // saved to the new file too.
        EXPECT_EQ(!s->All().empty() && s->All().size() > 1, c.someReadable);
    }
}

/// A player's progress: the values a launch must never lose.
void StoreProgress(StoredSettings& s) {
    // Three numbers and 20 strings make the 23 entries that the tests below count.
    s.SetInt("LEVEL_ID", 3);
    s.SetInt("Currency", 120);
    s.SetInt("Highscore", 55);
    for (int i = 0; i < 20; ++i)
        s.SetString(fmt::format("IA_DIFFICULTY_{}", i), std::string(40, 'd'));
}

TEST_F(StoredSettingsTest, StaleIndexIsRebuiltAndNoValueIsLost) {
    {
        auto s = Open();
        StoreProgress(*s);
    }
    // Eight bytes of the key index change; the table itself is intact. The quick check does not see it.
    std::string bytes = ReadFile(DbPath());
    // The name SQLite itself gives to the index behind the table's key constraint.
    const size_t page = static_cast<size_t>(RootPage(DbPath(), "sqlite_autoindex_settings_1"));
    ASSERT_GT(page, 0u);
    // The key text is also in the table's own rows, so the search starts at the index page: page n
    // begins at byte (n - 1) * 4096, for example 8192 for page 3.
    const size_t at = bytes.find("LEVEL_ID", (page - 1) * c_PageSize);
    // A match at or past the end of the page would belong to another page. This also catches npos,
    // the largest size_t.
    ASSERT_LT(at, page * c_PageSize);
    // The replacement has the same length, so no other byte of the page moves.
    bytes.replace(at, 8, "LEVEL_IX");
    WriteFile(DbPath(), bytes);
    // Proves that the damage took effect; without it the test could pass on a sound file.
    ASSERT_NE(IntegrityOf(DbPath()), "ok");

    {
        LogCapture capture;
        auto s = Open();
        EXPECT_TRUE(capture.Contains(LogLevel::WARNING, "rebuilt its index"));
        EXPECT_EQ(s->GetInt("LEVEL_ID"), 3);
        s->SetInt("LEVEL_ID", 4); // a save through a stale index would write a second row
    }
    EXPECT_EQ(IntegrityOf(DbPath()), "ok");
    for (int launch = 0; launch < 2; ++launch) {
        auto s = Open();
        EXPECT_EQ(s->GetInt("LEVEL_ID"), 4);
        EXPECT_EQ(s->GetInt("Currency"), 120);
        EXPECT_EQ(s->GetInt("Highscore"), 55);
        EXPECT_EQ(s->All().size(), 23u);
    }
    // The repair was made in place, so no file was moved aside.
    EXPECT_TRUE(DamagedFiles().empty());
}

TEST_F(StoredSettingsTest, SaveThatFailsForDamageRebuildsTheFileFromMemory) {
    {
        auto s = Open();
        StoreProgress(*s);
    }
    // One header byte (the write version) makes SQLite treat the file as read-only: every save would fail.
    std::string bytes = ReadFile(DbPath());
    // Offset 18 of the SQLite header. Versions 1 and 2 can be written; a higher one with an
    // unchanged read version leaves the file readable, so Open succeeds and the trouble first
    // shows at the save.
    bytes[18] = 3;
    WriteFile(DbPath(), bytes);
    {
        LogCapture capture;
        auto s = Open();
        EXPECT_EQ(s->GetInt("LEVEL_ID"), 3);
        s->SetInt("LEVEL_ID", 4);
        s->Flush();
        EXPECT_TRUE(capture.Contains(LogLevel::WARNING, "damaged")) << "the player's log says what happened";
        // Damage does not pass with time, so it must not be treated as a failure to try again
        // later.
        EXPECT_FALSE(capture.Contains("will retry"));
        EXPECT_TRUE(s->IsPersistent());
        s->SetInt("Currency", 130); // and later saves work again
    }
    auto s = Open();
    EXPECT_EQ(s->GetInt("LEVEL_ID"), 4);
    EXPECT_EQ(s->GetInt("Currency"), 130);
    EXPECT_EQ(s->GetInt("Highscore"), 55);
    EXPECT_EQ(s->All().size(), 23u);
    EXPECT_EQ(DamagedFiles().size(), 1u);
}

/// Makes SQLite's default file system refuse to create files, as a read-only folder does (tests run as root,
/// for whom permissions do not stop writes). Files that exist open as before.
class NoNewFiles {
public:
    NoNewFiles() {
        // Kept in a static because xOpen is a plain function pointer: the lambda that fills it
        // cannot capture, so it cannot reach members.
        s_Base = sqlite3_vfs_find(nullptr);
        m_Vfs = *s_Base;
        m_Vfs.zName = "race-no-new-files";
        m_Vfs.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
            std::error_code ec;
            // SQLite passes a null name for temporary files, and those go through. An existing
            // file opens even when the create flag is set.
            if (name && (flags & SQLITE_OPEN_CREATE) && !fs::exists(name, ec)) return SQLITE_CANTOPEN;
            return s_Base->xOpen(s_Base, name, file, flags, outFlags);
        };
        // The 1 makes this the default, so connections that name no file system go through it.
        sqlite3_vfs_register(&m_Vfs, 1);
    }
    // SQLite keeps the pointer to m_Vfs, so it must be unregistered before the member is
    // destroyed.
    ~NoNewFiles() { sqlite3_vfs_unregister(&m_Vfs); }

private:
    static inline sqlite3_vfs* s_Base = nullptr;
    sqlite3_vfs m_Vfs{};
};

TEST_F(StoredSettingsTest, FolderThatCannotBeWrittenIsReadAndNeverOverwritten) {
    {
        auto s = Open();
        StoreProgress(*s);
    }
    const auto before = Snapshot(m_Folder);
    {
        // Declared before the store so that it is destroyed after it: the store's connection, and
        // its last attempt to save, still go through this file system.
        NoNewFiles readOnly;
        LogCapture capture;
        auto s = Open();
        EXPECT_TRUE(capture.Contains(LogLevel::ERROR, "progress will not be saved"));
        EXPECT_TRUE(capture.Contains(LogLevel::ERROR, DbPath().string()));
        EXPECT_FALSE(s->IsPersistent());
        EXPECT_EQ(s->GetInt("LEVEL_ID"), 3) << "the stored level, not level 1";
        EXPECT_EQ(s->GetInt("Currency"), 120);
        s->SetInt("LEVEL_ID", 0);
        s->Flush();
    }
    // Compared after the scope has ended, so it covers the destructor as well as the Flush.
    EXPECT_EQ(Snapshot(m_Folder), before);
}

TEST_F(StoredSettingsTest, ReadingACopyChangesNothingInTheFolder) {
    {
        auto s = Open();
        StoreProgress(*s);
    }
    std::string bytes = ReadFile(DbPath());
    const size_t page = static_cast<size_t>(RootPage(DbPath(), "sqlite_autoindex_settings_1"));
    const size_t at = bytes.find("Currency", (page - 1) * c_PageSize);
    ASSERT_LT(at, page * c_PageSize);
    // The same kind of stale index that Open repairs in an earlier test; here the values must come
    // back while the file stays as it is.
    bytes.replace(at, 8, "Currencx");
    WriteFile(DbPath(), bytes);
    const auto before = Snapshot(m_Folder);

    auto s = StoredSettings::ReadCopy(m_Folder);
    EXPECT_EQ(s->GetInt("LEVEL_ID"), 3);
    EXPECT_EQ(s->GetInt("Currency"), 120);
    EXPECT_FALSE(s->IsPersistent());
    EXPECT_EQ(Snapshot(m_Folder), before);
    // A folder that does not exist gives an empty store, not null or an exception.
    EXPECT_TRUE(StoredSettings::ReadCopy(m_Root / "nothing here")->All().empty());
}

TEST_F(StoredSettingsTest, OddKeysAndValuesAreStoredExactly) {
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "x'); DROP TABLE settings; --",
        "ключ 🏁 キー",
        "nul",
        std::string("nul\0inside", 10), // must not collide with "nul"
        "\xff\xfe not utf-8",
        "",
        std::string(10000, 'k'),
    };
    // Values differ by index and carry quotes, a semicolon and a newline; index 2 gives two v's,
    // the punctuation, then 2 on a new line. Index 0 gets 10,000 v's.
    auto valueFor = [](size_t i) { return fmt::format("{}; '\"\n{}", std::string(i == 0 ? 10000 : i, 'v'), i); };
    {
        auto s = Open();
        for (size_t i = 0; i < keys.size(); ++i)
            s->SetString(keys[i], valueFor(i));
        // The explicit length keeps the part after the NUL, which a plain literal would lose.
        s->SetString("nul value", std::string("a\0b", 3));
    }
    auto s = Open();
    const auto all = s->All();
    // One more for "nul value". A lower count would mean that two keys were merged, such as "nul"
    // and the one that continues after a NUL.
    ASSERT_EQ(all.size(), keys.size() + 1);
    // std::string compares bytes as unsigned, so the empty key sorts first and the one starting
    // with 0xff last.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.key < b.key; }));
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s->GetString(keys[i]), valueFor(i));
    }
    EXPECT_EQ(s->GetString("nul value"), std::string("a\0b", 3));
}

TEST_F(StoredSettingsTest, UnusableFolderFallsBackToMemory) {
    // A regular file takes the folder's path, so the folder cannot be created, even by root.
    WriteFile(m_Folder, "a file where the folder should be");

    LogCapture capture;
    auto s = Open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::ERROR, m_Folder.string()));
    EXPECT_FALSE(s->IsPersistent());

    s->SetInt("level", 4);
    s->Flush();
    EXPECT_EQ(s->GetInt("level"), 4);
    EXPECT_EQ(ReadFile(m_Folder), "a file where the folder should be");
}

} // namespace
