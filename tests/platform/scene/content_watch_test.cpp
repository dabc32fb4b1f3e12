#include <gtest/gtest.h>

#include <fstream>

#include "platform/content_watch.h"

namespace {

namespace fs = std::filesystem;

TEST(ContentWatcher, ReportsAddedChangedAndRemovedFiles) {
    const fs::path dir = fs::temp_directory_path() / ("content_watch_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir);
    fs::create_directories(dir / "screens");
    std::ofstream(dir / "screens" / "a.json") << "{}";
    std::ofstream(dir / "b.json") << "{}";
    engine::ContentWatcher watcher(dir);
    EXPECT_TRUE(watcher.Poll().empty());

    std::ofstream(dir / "screens" / "a.json") << "{\"objects\": []}";  // size differs even within one clock tick
    EXPECT_EQ(watcher.Poll(), std::vector<fs::path>{dir / "screens" / "a.json"});
    EXPECT_TRUE(watcher.Poll().empty());

    std::ofstream(dir / "c.json") << "{}";
    fs::remove(dir / "b.json");
    EXPECT_EQ(watcher.Poll(), (std::vector<fs::path>{dir / "b.json", dir / "c.json"}));
    fs::remove_all(dir);
}

TEST(ContentWatcher, AMissingFolderGivesNothing) {
    engine::ContentWatcher watcher("/nonexistent/content");
    EXPECT_TRUE(watcher.Poll().empty());
}

}  // namespace
