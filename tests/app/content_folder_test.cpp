/*
 * Checks how the content data folder is found from the executable's folder. The fixture gives each
 * test an empty scratch tree, the tests lay out a build tree or an install in it, and
 * FindContentData is asked from the binary's folder. The last test asks ExecutableFolder about the
 * running test program itself.
 */
#include "app/content_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace app {
namespace {

namespace fs = std::filesystem;

class ContentFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's trees;
        // a leftover tree under a reused id is cleared next.
        root = fs::temp_directory_path() / ("jewelry-content-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(ContentFolderTest, FindsTheDataOfABuildTreeOrAnInstall) {
    struct Case {
        const char* name;
        const char* made;   // folder made under root ("" for none)
        const char* bin;    // the executable's folder under root
        const char* found;  // expected under root ("" for none)
    };
    const Case cases[] = {
        {"build tree", "build/app/data", "build/app", "build/app/data"},
        {"installed", "prefix/share/jewelry/data", "prefix/bin", "prefix/share/jewelry/data"},
        {"nothing beside the binary", "elsewhere/data", "prefix/bin", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty tree, or the data folder of an earlier case could be
        // found by a later one.
        fs::remove_all(root);
        fs::create_directories(root / c.made);
        fs::create_directories(root / c.bin);
        const fs::path found = FindContentData(root / c.bin);
        if (std::string(c.found).empty()) {
            EXPECT_TRUE(found.empty()) << found;
        } else {
            // The expected path is resolved too, since the temporary folder may itself be reached
            // through a link.
            EXPECT_EQ(found, fs::weakly_canonical(root / c.found));
        }
    }
}

TEST_F(ContentFolderTest, TheBuildTreeLinkWinsAndAFileIsNoFolder) {
    fs::create_directories(root / "prefix/share/jewelry/data");
    fs::create_directories(root / "prefix/bin");
    std::ofstream(root / "prefix/bin/data") << "not a folder";
    EXPECT_EQ(FindContentData(root / "prefix/bin"), fs::weakly_canonical(root / "prefix/share/jewelry/data"));
    // A build tree links its source tree's data next to the binary.
    fs::remove(root / "prefix/bin/data");
    // The installed data from above stays in place, so both candidates exist and the result shows
    // which one is preferred.
    fs::create_directories(root / "source/content/data");
    fs::create_directory_symlink(root / "source/content/data", root / "prefix/bin/data");
    EXPECT_EQ(FindContentData(root / "prefix/bin"), fs::weakly_canonical(root / "source/content/data"));
    EXPECT_TRUE(FindContentData({}).empty());
}

TEST(ExecutableFolder, IsTheFolderOfTheTestBinary) {
    const fs::path folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::exists(folder / "test_app"));
}

}  // namespace
}  // namespace app
