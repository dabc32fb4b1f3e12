// Thin owners of an SQLite connection and its prepared statements. Private to
// the SQLite store: nothing outside platform/sqlite sees an SQLite type.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine::sqlite {

// An SQLite result code with the connection's message at the time it happened.
struct Error {
    int code = SQLITE_OK;  // extended result code
    std::string message;
    bool ok() const { return code == SQLITE_OK; }
};

class Statement {
  public:
    Statement() = default;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;

    bool valid() const { return stmt_ != nullptr; }

    void BindText(int index, std::string_view text);
    void BindInt(int index, int value);
    void BindDouble(int index, double value);
    // Runs one step: SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    // Runs to the end, ignoring rows; then resets. Returns the first failure.
    Error Run();
    void Reset();

    int ColumnType(int column) const { return sqlite3_column_type(stmt_, column); }
    sqlite3_int64 ColumnInt64(int column) const { return sqlite3_column_int64(stmt_, column); }
    double ColumnDouble(int column) const { return sqlite3_column_double(stmt_, column); }
    std::string ColumnText(int column) const;

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

class Connection {
  public:
    // Opens for reading and writing, creating the file when missing.
    static std::unique_ptr<Connection> Open(const std::filesystem::path& file, Error& error);
    // Opens for reading only, as a file that nobody changes while it is open:
    // no lock, no -shm file, so it works in a folder that cannot be written.
    static std::unique_ptr<Connection> OpenImmutable(const std::filesystem::path& file, Error& error);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Prepares a statement that is kept for the life of the connection.
    Statement Prepare(std::string_view sql, Error& error);
    Error LastError() const;
    bool IsReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }
    bool InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }
    // Closing then neither copies the log into the file nor deletes the log:
    // used before a damaged set of files is moved aside untouched.
    void PreserveFilesOnClose();

  private:
    explicit Connection(sqlite3* db) : db_(db) {}
    static std::unique_ptr<Connection> Connect(const std::string& name, int flags, Error& error);
    sqlite3* db_;
};

}  // namespace engine::sqlite
