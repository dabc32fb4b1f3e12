// Thin owners of an SQLite connection and its prepared statements. Private to
// the SQLite store: nothing outside platform/sqlite sees an SQLite type.
//
// Every call that SQLite can refuse gives a Result or Status; its Error holds
// the connection's message and, as `code`, SQLite's extended result code.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/result.h"

namespace engine::sqlite {

// A value bound to a statement's parameter: text, integer or real.
using Param = std::variant<std::string_view, int, double>;

class Statement {
  public:
    Statement() = default;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;

    bool valid() const { return stmt_ != nullptr; }

    // Binds `params` to ?1, ?2, ... in order (text is copied). On failure
    // nothing stays bound.
    Status Bind(std::initializer_list<Param> params);
    // Runs one step: true when a row is ready, false once the statement is done.
    Result<bool> Step();
    // Runs to the end, ignoring rows; then resets, whether or not it failed.
    Status Run();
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
    static Result<std::unique_ptr<Connection>> Open(const std::filesystem::path& file);
    // Opens for reading only, with the usual locks: reads what a -wal left by
    // an earlier run holds. Needs a -shm file (existing or made).
    static Result<std::unique_ptr<Connection>> OpenReadOnly(const std::filesystem::path& file);
    // Opens for reading only, as a file that nobody changes while it is open:
    // no lock, no -shm file, so it works in a folder that cannot be written.
    static Result<std::unique_ptr<Connection>> OpenImmutable(const std::filesystem::path& file);
    // Opens an existing file to read it and its -wal without writing a byte
    // (a full disk refuses the -shm that OpenReadOnly needs): exclusive
    // locking keeps the log's index in memory, queries may not write, and
    // closing neither copies nor deletes the log. Fails on a file that can
    // only be opened read-only.
    static Result<std::unique_ptr<Connection>> OpenWalReader(const std::filesystem::path& file);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Prepares a statement that is kept for the life of the connection.
    Result<Statement> Prepare(std::string_view sql);
    bool IsReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }
    bool InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }
    // Closing then neither copies the log into the file nor deletes the log:
    // used before a damaged set of files is moved aside untouched.
    Status PreserveFilesOnClose();

  private:
    explicit Connection(sqlite3* db) : db_(db) {}
    static Result<std::unique_ptr<Connection>> Connect(const std::string& name, int flags);
    sqlite3* db_;
};

}  // namespace engine::sqlite
