// The preferences store kept in an SQLite file, `prefs.db` in a given folder.
//
// Every write is durable when it returns. Values are also kept in memory, so a
// read never touches the disk and the game keeps working with the values in
// memory when the disk refuses writes. Trouble is logged, never thrown:
// - a file that is damaged or not a database is set aside under a new name
//   (prefs.db.corrupt-<UTC timestamp>, with its -wal and -shm files) and the
//   store starts empty; the damaged file is never deleted;
// - a file or folder that cannot be opened or written (read-only, full disk,
//   I/O error) gives one error per kind of failure until a write succeeds
//   again; writes that failed are kept in memory and retried with the next
//   write or Save();
// - a stored row whose type column does not match its value is skipped with
//   an error.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs.h"

namespace engine {

class SqlitePreferences : public IPreferences {
  public:
    static constexpr const char* kFileName = "prefs.db";

    // Opens (or creates) `folder`/prefs.db; creates the folder when missing.
    explicit SqlitePreferences(const std::filesystem::path& folder);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    int GetInt(const std::string& key, int def = 0) const override;
    float GetFloat(const std::string& key, float def = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& def = "") const override;
    bool HasKey(const std::string& key) const override;

    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    // Writes are durable as they are made; Save() only retries writes that failed.
    void Save() override;

    const std::filesystem::path& FilePath() const;
    // Whether the file is open for writing and nothing is waiting to be written.
    bool IsPersisting() const;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
