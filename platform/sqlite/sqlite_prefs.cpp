// The SQLite-backed preferences store. Sections:
//   [Opening]   open, check, set aside a damaged file, load the rows
//   [Writing]   every change is queued and flushed in one transaction
//   [Failures]  one log line per kind of failure until a write succeeds
//
// Durability: WAL with synchronous=FULL. NORMAL would already keep every
// committed write through a crash of the game, but a phone also loses power
// (battery, forced reboot) and NORMAL may then roll back the last commits,
// which are exactly the coins just paid. FULL costs one fsync of the log per
// write, about 0.2 ms on a desktop disk; the game writes a few dozen values
// per order, so the price is invisible while lost progress is not.
#include "platform/sqlite_prefs.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <variant>

#include "platform/log.h"
#include "platform/memory_prefs.h"
#include "platform/sqlite/companions.h"
#include "platform/sqlite/set_aside.h"
#include "platform/sqlite/statement.h"

namespace engine {

namespace fs = std::filesystem;
using sqlite::Connection;
using sqlite::Statement;

namespace {

enum class Failure { ReadOnly, DiskFull, Io, Damaged, Other };

Failure Classify(int code) {
    switch (code & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH:
            return Failure::ReadOnly;
        case SQLITE_FULL:
            return Failure::DiskFull;
        case SQLITE_IOERR:
            return Failure::Io;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Failure::Damaged;
        default:
            return Failure::Other;
    }
}

const char* kTypeInt = "int";
const char* kTypeFloat = "float";
const char* kTypeString = "string";

}  // namespace

class SqlitePreferences::Impl {
  public:
    explicit Impl(const fs::path& folder) : file_(folder / kFileName) { Open(folder); }

    MemoryPreferences cache;  // every value of the store; reads come from here

    const fs::path& File() const { return file_; }
    bool Persisting() const { return db_ && !readOnly_ && pending_.empty() && !pendingClearAll_; }

    void Change(const std::string& key, std::optional<PrefValue> value) {
        pending_.insert_or_assign(key, std::move(value));
        Flush();
    }

    void ClearAll() {
        pending_.clear();
        pendingClearAll_ = true;
        Flush();
    }

    void Flush() {
        if (pending_.empty() && !pendingClearAll_) return;
        if (retryOpen_ && !ReopenForWriting()) return;
        if (!db_) return;
        Status written = WritePending();
        if (!written) {
            if (db_->InTransaction()) {
                // Ended now so the file's write lock is not held until the next
                // change; a refused rollback is tried again before that write.
                (void)rollback_.Run();
            }
            Report(Classify(written.error().code), written.error());
            return;
        }
        pending_.clear();
        pendingClearAll_ = false;
        reported_.clear();
    }

  private:
    // [Opening] -------------------------------------------------------------

    void Open(const fs::path& folder) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            LogError("Preferences: cannot create the folder " + folder.string() + " (" + ec.message() +
                     "); changes are kept in memory only");
            return;
        }
        Status freed = sqlite::FreeStaleCompanions(file_);
        Status opened = TryOpen();
        if (opened) return;
        const Error error = freed ? opened.error() : freed.error();
        const Failure kind = Classify(opened.error().code);
        if (kind == Failure::Damaged) {
            SetAside(opened.error());
            return;
        }
        // Whatever keeps the file from being written, its saved values are
        // read, and opening for writing is tried again with each change.
        Status loaded = LoadReadOnly(kind, error);
        if (loaded) {
            retryOpen_ = true;
            reported_.insert(kind);
            return;
        }
        if (Classify(loaded.error().code) == Failure::Damaged) {
            SetAside(loaded.error());
            return;
        }
        retryOpen_ = true;
        reported_.insert(kind);
        Close();
        cache.DeleteAll();
        LogError("Preferences: cannot open " + file_.string() + " (" + WithCause(error.message) +
                 "); changes are kept in memory only");
    }

    // The message of a refused write or open, with the file or folder that is
    // not writable when there is one.
    std::string WithCause(const std::string& message) const {
        std::string cause = sqlite::NotWritableCause(file_);
        return cause.empty() ? message : message + "; " + cause;
    }

    // Opens the file for writing again after the start could not: the values
    // in memory are the saved ones plus the changes waiting to be written.
    bool ReopenForWriting() {
        Close();
        (void)sqlite::FreeStaleCompanions(file_);
        Status opened = TryOpen(/*load=*/false);
        if (!opened) {
            Close();
            Report(Classify(opened.error().code), opened.error());
            return false;
        }
        retryOpen_ = false;
        return true;
    }

    void SetAside(const Error& damage) {
        if (db_) {
            if (Status preserved = db_->PreserveFilesOnClose(); !preserved) {
                LogWarning("Preferences: closing " + file_.string() +
                           " may change it before it is moved aside (" + preserved.error().message + ")");
            }
        }
        Close();
        cache.DeleteAll();
        std::string what =
            "Preferences: " + file_.string() + " is damaged or not a database (" + damage.message + ")";
        Result<fs::path> moved = sqlite::MoveAside(file_, std::chrono::system_clock::now());
        if (!moved) {
            LogError(what + "; it could not be moved aside (" + moved.error().message +
                     ") and is left untouched; starting with default values kept in memory only");
            return;
        }
        if (Status companions = sqlite::MoveCompanions(file_, *moved); !companions) {
            LogError(what + "; kept it as " + moved->string() + " but " + companions.error().message +
                     "; starting with default values kept in memory only");
            return;
        }
        if (Status reopened = TryOpen(); !reopened) {
            Close();
            cache.DeleteAll();
            LogError(what + "; kept it as " + moved->string() + " but a new file could not be made (" +
                     reopened.error().message + "); starting with default values kept in memory only");
            return;
        }
        LogError(what + "; kept it as " + moved->string() + " and started with default values");
    }

    // A file that can be read but not opened for writing (read-only file or
    // folder, full disk): its values are loaded and every change stays in
    // memory until opening for writing succeeds.
    // Gives why the values could not be read (SQLITE_NOTFOUND: no file).
    Status LoadReadOnly(Failure kind, const Error& error) {
        Close();
        std::error_code ec;
        if (!fs::exists(file_, ec)) return Error{"no file", SQLITE_NOTFOUND};
        // A -wal left by an earlier run holds writes the file alone lacks; it
        // is read through SQLite's locks, or, when those need a -shm the disk
        // refuses (full), with the log's index in memory. Otherwise nothing
        // is made beside the file (no -shm with the file's read-only
        // permissions).
        Status loaded = Error{"no -wal", SQLITE_ERROR};
        if (fs::exists(fs::path(file_.string() + "-wal"), ec)) {
            loaded = LoadWith(Connection::OpenReadOnly(file_));
            Close();
            if (!loaded) {
                loaded = LoadWith(Connection::OpenWalReader(file_));
                Close();
            }
        }
        if (!loaded) loaded = LoadWith(Connection::OpenImmutable(file_));
        Close();
        if (!loaded) {
            // The caller reports the failure that sent it here.
            cache.DeleteAll();
            return loaded;
        }
        if (kind == Failure::ReadOnly) {
            LogError("Preferences: " + file_.string() + " is read-only (" + WithCause(error.message) +
                     "); changes are kept in memory only");
        } else {
            LogError("Preferences: cannot open " + file_.string() + " for writing (" + error.message +
                     "); its saved values are loaded, changes are kept in memory and written again with the next change");
        }
        return Status::Ok();
    }

    Status LoadWith(Result<std::unique_ptr<Connection>> opened) {
        if (!opened) return opened.error();
        db_ = *std::move(opened);
        readOnly_ = true;
        if (Status checked = QuickCheck(); !checked) return checked;
        return Load();
    }

    // Opens the file, checks it, prepares the statements and loads every row.
    // Without `load` the rows are not read (the values in memory are newer).
    Status TryOpen(bool load = true) {
        Result<std::unique_ptr<Connection>> opened = Connection::Open(file_);
        if (!opened) return opened.error();
        db_ = *std::move(opened);
        // SQLite falls back to reading a file it may not write; that file is
        // read without locks instead (see LoadReadOnly).
        if (db_->IsReadOnly()) return Error{"the file is read-only", SQLITE_READONLY};
        readOnly_ = false;

        // The check comes before anything that could write to the file, so a
        // damaged file is moved aside exactly as it was found.
        if (Status checked = QuickCheck(); !checked) return checked;
        Result<std::string> mode = QueryText("PRAGMA journal_mode=WAL");
        if (!mode) return mode.error();
        if (*mode != "wal") {
            // Still durable (rollback journal with FULL sync), only slower.
            LogWarning("Preferences: " + file_.string() + " uses journal mode '" + *mode + "' instead of 'wal'");
        }
        if (Status synced = Exec("PRAGMA synchronous=FULL"); !synced) return synced;
        if (Status table = EnsureTable(); !table) return table;
        if (load) {
            if (Status loaded = Load(); !loaded) return loaded;
        }
        if (Status prepared = PrepareWrites(); !prepared) return prepared;
        return Status::Ok();
    }

    Status Exec(std::string_view sql) {
        Result<Statement> st = db_->Prepare(sql);
        if (!st) return st.error();
        return st->Run();
    }

    // The first column of the first row `sql` gives (a PRAGMA's answer).
    Result<std::string> QueryText(std::string_view sql) {
        Result<Statement> st = db_->Prepare(sql);
        if (!st) return st.error();
        Result<bool> row = st->Step();
        if (!row) return row.error();
        if (!*row) return Error{std::string(sql) + " gave no answer", SQLITE_ERROR};
        return st->ColumnText(0);
    }

    Status QuickCheck() {
        Result<std::string> verdict = QueryText("PRAGMA quick_check");
        if (!verdict) return verdict.error();
        if (*verdict != "ok") return Error{"integrity check: " + *verdict, SQLITE_CORRUPT};
        return Status::Ok();
    }

    Result<bool> HasTable() {
        Result<Statement> exists =
            db_->Prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name='prefs'");
        if (!exists) return exists.error();
        return exists->Step();
    }

    Status EnsureTable() {
        Result<bool> exists = HasTable();
        if (!exists) return exists.error();
        if (*exists) return Status::Ok();
        if (readOnly_) return Status::Ok();  // nothing stored yet, and nothing can be
        return Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value)");
    }

    Status Load() {
        cache.DeleteAll();
        if (readOnly_) {
            // A read-only file may lack the table; then there is nothing to load.
            Result<bool> exists = HasTable();
            if (!exists) return exists.error();
            if (!*exists) return Status::Ok();
        }
        Result<Statement> rows = db_->Prepare("SELECT key, type, value FROM prefs");
        if (!rows) return rows.error();
        for (;;) {
            Result<bool> row = rows->Step();
            if (!row) return row.error();
            if (!*row) return Status::Ok();
            LoadRow(*rows);
        }
    }

    void LoadRow(const Statement& row) {
        std::string key = row.ColumnText(0);
        std::string type = row.ColumnText(1);
        int valueType = row.ColumnType(2);
        if (type == kTypeInt && valueType == SQLITE_INTEGER) {
            sqlite3_int64 v = row.ColumnInt64(2);
            if (v >= INT_MIN && v <= INT_MAX) {
                cache.SetInt(key, static_cast<int>(v));
                return;
            }
        } else if (type == kTypeFloat && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
            cache.SetFloat(key, static_cast<float>(row.ColumnDouble(2)));
            return;
        } else if (type == kTypeFloat && valueType == SQLITE_NULL) {
            cache.SetFloat(key, std::nanf(""));  // SQLite keeps a NaN as NULL
            return;
        } else if (type == kTypeString && valueType == SQLITE_TEXT) {
            cache.SetString(key, row.ColumnText(2));
            return;
        }
        LogError("Preferences: skipped key \"" + key + "\" in " + file_.string() + ": type '" + type +
                 "' does not match its stored value");
    }

    Status PrepareWrites() {
        struct Want {
            Statement* st;
            const char* sql;
        } wants[] = {
            {&begin_, "BEGIN IMMEDIATE"},
            {&commit_, "COMMIT"},
            {&rollback_, "ROLLBACK"},
            {&upsert_,
             "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
            {&delete_, "DELETE FROM prefs WHERE key = ?1"},
            {&deleteAll_, "DELETE FROM prefs"},
        };
        for (auto& w : wants) {
            Result<Statement> prepared = db_->Prepare(w.sql);
            *w.st = prepared ? *std::move(prepared) : Statement();
            // A read-only file without the table cannot prepare writes; every
            // write then fails as read-only, which is what it is.
            if (!prepared && !readOnly_) return prepared.error();
        }
        return Status::Ok();
    }

    void Close() {
        begin_ = {};
        commit_ = {};
        rollback_ = {};
        upsert_ = {};
        delete_ = {};
        deleteAll_ = {};
        db_.reset();
    }

    // [Writing] -------------------------------------------------------------

    Status WritePending() {
        if (!upsert_.valid()) return Error{"the file is read-only", SQLITE_READONLY};
        if (db_->InTransaction()) {
            // Left open by a rollback that was refused after the last failure.
            if (Status ended = rollback_.Run(); !ended) return ended;
        }
        if (Status begun = begin_.Run(); !begun) return begun;
        if (pendingClearAll_) {
            if (Status cleared = deleteAll_.Run(); !cleared) return cleared;
        }
        for (const auto& [key, value] : pending_) {
            Statement& st = value ? upsert_ : delete_;
            Status bound = value ? st.Bind({key, TypeName(*value), Stored(*value)}) : st.Bind({key});
            if (!bound) return bound;
            if (Status ran = st.Run(); !ran) return ran;
        }
        return commit_.Run();
    }

    static const char* TypeName(const PrefValue& value) {
        if (std::holds_alternative<int>(value)) return kTypeInt;
        if (std::holds_alternative<float>(value)) return kTypeFloat;
        return kTypeString;
    }

    // What goes in the value column; a float is kept as SQLite's real.
    static sqlite::Param Stored(const PrefValue& value) {
        if (const int* i = std::get_if<int>(&value)) return *i;
        if (const float* f = std::get_if<float>(&value)) return static_cast<double>(*f);
        return std::string_view(std::get<std::string>(value));
    }

    // [Failures] ------------------------------------------------------------

    void Report(Failure kind, const Error& error) {
        if (!reported_.insert(kind).second) return;
        std::string text;
        switch (kind) {
            case Failure::ReadOnly: {
                std::string cause = sqlite::NotWritableCause(file_);
                text = " cannot be written, " + (cause.empty() ? "the file or its folder is read-only" : cause);
                break;
            }
            case Failure::DiskFull:
                text = " cannot be written, the disk is full";
                break;
            case Failure::Io:
                text = " cannot be written, the disk reported an I/O error";
                break;
            case Failure::Damaged:
                text = " cannot be written, the file is damaged";
                break;
            case Failure::Other:
                text = " cannot be written";
                break;
        }
        LogError("Preferences: " + file_.string() + text + " (" + error.message +
                 "); changes are kept in memory and written again with the next change");
    }

    fs::path file_;
    // Statements are declared after the connection so they are finalized first.
    std::unique_ptr<Connection> db_;
    Statement begin_, commit_, rollback_, upsert_, delete_, deleteAll_;
    bool readOnly_ = false;
    bool retryOpen_ = false;  // the start could not open the file for writing

    // Changes not yet on disk: a key with a value to write, or nullopt to delete.
    std::map<std::string, std::optional<PrefValue>> pending_;
    bool pendingClearAll_ = false;
    std::set<Failure> reported_;  // kinds logged since the last successful write
};

SqlitePreferences::SqlitePreferences(const fs::path& folder) : impl_(std::make_unique<Impl>(folder)) {}
SqlitePreferences::~SqlitePreferences() = default;

int SqlitePreferences::GetInt(const std::string& key, int def) const { return impl_->cache.GetInt(key, def); }
float SqlitePreferences::GetFloat(const std::string& key, float def) const {
    return impl_->cache.GetFloat(key, def);
}
std::string SqlitePreferences::GetString(const std::string& key, const std::string& def) const {
    return impl_->cache.GetString(key, def);
}
bool SqlitePreferences::HasKey(const std::string& key) const { return impl_->cache.HasKey(key); }

void SqlitePreferences::SetInt(const std::string& key, int value) {
    impl_->cache.SetInt(key, value);
    impl_->Change(key, value);
}
void SqlitePreferences::SetFloat(const std::string& key, float value) {
    impl_->cache.SetFloat(key, value);
    impl_->Change(key, value);
}
void SqlitePreferences::SetString(const std::string& key, const std::string& value) {
    impl_->cache.SetString(key, value);
    impl_->Change(key, value);
}
void SqlitePreferences::DeleteKey(const std::string& key) {
    impl_->cache.DeleteKey(key);
    impl_->Change(key, std::nullopt);
}
void SqlitePreferences::DeleteAll() {
    impl_->cache.DeleteAll();
    impl_->ClearAll();
}
void SqlitePreferences::Save() { impl_->Flush(); }

const fs::path& SqlitePreferences::FilePath() const { return impl_->File(); }
bool SqlitePreferences::IsPersisting() const { return impl_->Persisting(); }

}  // namespace engine
