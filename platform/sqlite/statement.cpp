/*
 * Wraps SQLite's C handles so that destructors release them and refused calls come back as Error
 * values. The public open functions differ in flags and settings but all go through Connect.
 * Prepare then hands out a Statement that borrows the connection's handle, so no Statement may be
 * used once its Connection is gone. A write is bound and then Run; a query is stepped and its
 * columns read while Step gives true. Messages come from the connection's last error, so they are
 * copied before another SQLite call can replace them.
 */
#include "platform/sqlite/statement.h"

#include <utility>

namespace engine::sqlite {

namespace {

// The connection's account of its last failure.
Error LastError(sqlite3* db) { return Error{sqlite3_errmsg(db), sqlite3_extended_errcode(db)}; }

}  // namespace

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The old statement is finalized before its pointer is overwritten, so assigning an empty
        // Statement is enough to release one early.
        if (stmt_) sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

// The statement must not be in mid-run, as SQLite refuses to bind until it is reset; Run leaves it
// ready.
Status Statement::Bind(std::initializer_list<Param> params) {
    int index = 1;
    for (const Param& param : params) {
        int rc = SQLITE_OK;
        if (const auto* text = std::get_if<std::string_view>(&param)) {
            // Text longer than SQLite's length limit is refused here (SQLITE_TOOBIG).
            rc = sqlite3_bind_text64(stmt_, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else if (const int* i = std::get_if<int>(&param)) {
            rc = sqlite3_bind_int(stmt_, index, *i);
        } else {
            // Only double is left here; another alternative in Param without its own branch would
            // make std::get throw.
            rc = sqlite3_bind_double(stmt_, index, std::get<double>(param));
        }
        if (rc != SQLITE_OK) {
            Error error = LastError(db_);
            Reset();
            return error;
        }
        ++index;
    }
    return Status::Ok();
}

// Stopping at a row leaves the statement active, and its read lock held, until Reset or
// finalization.
Result<bool> Statement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    return LastError(db_);
}

Status Statement::Run() {
    Result<bool> row = Step();
    while (row && *row) row = Step();
    Status outcome = row ? Status::Ok() : Status(row.error());
    Reset();
    return outcome;
}

void Statement::Reset() {
    // sqlite3_reset repeats the last step's failure, which Step already gave.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::string Statement::ColumnText(int column) const {
    // The text is asked for before its size: the first call may convert the value, and the size
    // then counts the converted bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

namespace {

// "file:" URI of a path: the characters that URIs give a meaning are escaped.
std::string FileUri(const std::filesystem::path& file) {
    // For example "a#1?.db" becomes "file:a%231%3F.db"; a bare '?' would start the query part and
    // cut the name short.
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri;
}

}  // namespace

// Success does not prove the file writable or sound: SQLite may fall back to read-only, and damage
// shows only once something is read.
Result<std::unique_ptr<Connection>> Connection::Open(const std::filesystem::path& file) {
    return Connect(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

Result<std::unique_ptr<Connection>> Connection::OpenReadOnly(const std::filesystem::path& file) {
    return Connect(file.string(), SQLITE_OPEN_READONLY);
}

// Immutable mode ignores a -wal, so writes held only there are not seen.
Result<std::unique_ptr<Connection>> Connection::OpenImmutable(const std::filesystem::path& file) {
    return Connect(FileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

Result<std::unique_ptr<Connection>> Connection::OpenWalReader(const std::filesystem::path& file) {
    Result<std::unique_ptr<Connection>> opened = Connect(file.string(), SQLITE_OPEN_READWRITE);
    if (!opened) return opened;
    Connection& c = **opened;
    if (c.IsReadOnly()) return Error{"the file is read-only", SQLITE_READONLY};
    // Set before any statement runs, so the early returns below also close without touching the
    // log.
    if (Status kept = c.PreserveFilesOnClose(); !kept) return kept.error();
    // Both before the first read: the exclusive mode then never maps a -shm.
    for (const char* pragma : {"PRAGMA locking_mode=EXCLUSIVE", "PRAGMA query_only=1"}) {
        Result<Statement> st = c.Prepare(pragma);
        if (!st) return st.error();
        if (Status ran = st->Run(); !ran) return ran.error();
    }
    return opened;
}

Result<std::unique_ptr<Connection>> Connection::Connect(const std::string& name, int flags) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle that carries the message, and it must be
        // closed; closing null does nothing.
        Error error = db ? LastError(db) : Error{sqlite3_errstr(rc), rc};
        sqlite3_close_v2(db);
        return error;
    }
    // Extended codes keep the primary code in the low byte: 778 & 0xff is 10, SQLITE_IOERR.
    sqlite3_extended_result_codes(db, 1);
    // Another program holding the file briefly (a backup tool) is waited for,
    // but never long enough to stall a frame noticeably.
    sqlite3_busy_timeout(db, 100);
    return std::unique_ptr<Connection>(new Connection(db));
}

Status Connection::PreserveFilesOnClose() {
    int rc = sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (rc == SQLITE_OK) {
        int persist = 1;
        rc = sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    }
    // Neither call leaves a message on the connection, so the code's own text is used.
    if (rc != SQLITE_OK) return Error{sqlite3_errstr(rc), rc};
    return Status::Ok();
}

// With statements still unfinalized, SQLite postpones the real close and the files stay open, so
// owners release their statements first.
Connection::~Connection() { sqlite3_close_v2(db_); }

// Only the first statement in `sql` is compiled; any text after it is ignored.
Result<Statement> Connection::Prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                &stmt, nullptr);
    if (rc != SQLITE_OK) {
        Error error = LastError(db_);
        sqlite3_finalize(stmt);
        return error;
    }
    return Statement(db_, stmt);
}

}  // namespace engine::sqlite
