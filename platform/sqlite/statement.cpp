#include "platform/sqlite/statement.h"

#include <utility>

namespace engine::sqlite {

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        if (stmt_) sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

void Statement::BindText(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Statement::BindInt(int index, int value) { sqlite3_bind_int(stmt_, index, value); }

void Statement::BindDouble(int index, double value) { sqlite3_bind_double(stmt_, index, value); }

int Statement::Step() { return sqlite3_step(stmt_); }

Error Statement::Run() {
    int rc;
    do {
        rc = Step();
    } while (rc == SQLITE_ROW);
    Error error;
    if (rc != SQLITE_DONE) error = {sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)};
    Reset();
    return error;
}

void Statement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::string Statement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

namespace {

// "file:" URI of a path: the characters that URIs give a meaning are escaped.
std::string FileUri(const std::filesystem::path& file) {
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

std::unique_ptr<Connection> Connection::Open(const std::filesystem::path& file, Error& error) {
    return Connect(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
}

std::unique_ptr<Connection> Connection::OpenImmutable(const std::filesystem::path& file, Error& error) {
    return Connect(FileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error);
}

std::unique_ptr<Connection> Connection::Connect(const std::string& name, int flags, Error& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = {db ? sqlite3_extended_errcode(db) : rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    // Another program holding the file briefly (a backup tool) is waited for,
    // but never long enough to stall a frame noticeably.
    sqlite3_busy_timeout(db, 100);
    error = {};
    return std::unique_ptr<Connection>(new Connection(db));
}

void Connection::PreserveFilesOnClose() {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int persist = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
}

Connection::~Connection() { sqlite3_close_v2(db_); }

Statement Connection::Prepare(std::string_view sql, Error& error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                &stmt, nullptr);
    if (rc != SQLITE_OK) {
        error = LastError();
        sqlite3_finalize(stmt);
        return {};
    }
    error = {};
    return Statement(db_, stmt);
}

Error Connection::LastError() const { return {sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)}; }

}  // namespace engine::sqlite
