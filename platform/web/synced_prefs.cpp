/*
 * Wraps a preferences store in a decorator: reads go straight to the wrapped store, while sets,
 * deletes and Save forward first and then ask the page for a background copy of the data folder.
 */
#include "platform/web/synced_prefs.h"

#include "platform/web/browser_page.h"

namespace engine::web {

namespace {

class SyncedPreferences : public IPreferences {
  public:
    explicit SyncedPreferences(std::unique_ptr<IPreferences> store) : store_(std::move(store)) {}

    int GetInt(const std::string& key, int def) const override { return store_->GetInt(key, def); }
    float GetFloat(const std::string& key, float def) const override { return store_->GetFloat(key, def); }
    std::string GetString(const std::string& key, const std::string& def) const override {
        return store_->GetString(key, def);
    }
    bool HasKey(const std::string& key) const override { return store_->HasKey(key); }

    // The store has committed when its call returns.
    void SetInt(const std::string& key, int value) override { store_->SetInt(key, value), SyncDataFolder(); }
    // The comma operator finishes the store's call before the copy is asked for; in the other
    // order the copy could miss this value.
    void SetFloat(const std::string& key, float value) override { store_->SetFloat(key, value), SyncDataFolder(); }
    void SetString(const std::string& key, const std::string& value) override {
        store_->SetString(key, value), SyncDataFolder();
    }
    void DeleteKey(const std::string& key) override { store_->DeleteKey(key), SyncDataFolder(); }
    void DeleteAll() override { store_->DeleteAll(), SyncDataFolder(); }
    void Save() override { store_->Save(), SyncDataFolder(); }

  private:
    // Sole owner of the wrapped store; the methods dereference it without a check, so it must not
    // be null.
    std::unique_ptr<IPreferences> store_;
};

}  // namespace

std::unique_ptr<IPreferences> SyncedAfterWrites(std::unique_ptr<IPreferences> store) {
    // The caller's pointer is empty after the move, so later access goes through the returned
    // wrapper.
    return std::make_unique<SyncedPreferences>(std::move(store));
}

}  // namespace engine::web
