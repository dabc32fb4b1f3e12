// A damaged game screen file: each fault is logged once with the file, the
// object path and the field, the field it spoils is left empty (or at its
// default), and the screen still plays an order to the cut step.
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/content/release_game/release_game_fixture.h"

namespace release_game_test {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Damage {
    const char* what;
    std::string from, to;                     // one text replaced in the shipped file
    std::string object, field, message;       // what the logged error names
    std::function<bool(GameController&)> spoiled;  // the field left empty
};

}  // namespace

TEST_F(ReleaseGameTest, DamagedScreenFileLogsWhereAndStillPlays) {
    const fs::path shipped = engine::Resources::folder();
    const std::string text = ReadText(shipped / content::kGameScreenFile);
    const Damage cases[] = {
        {"a reference to a missing object", "\"restartButton\": \"GameUI/TopBar/RestartButton\"",
         "\"restartButton\": \"GameUI/TopBar/NoSuchButton\"", "GameController", "GameController.restartButton",
         "GameUI/TopBar/NoSuchButton", [](GameController& gc) { return !gc.restartButton; }},
        {"an unknown icon", "\"restart\": {\"gen\": \"icon\", \"name\": \"restart\"}",
         "\"restart\": {\"gen\": \"icon\", \"name\": \"restrat\"}", "", "assets.restart.name", "restrat",
         [](GameController& gc) { return gc.restartButton && !gc.restartButton->transform().Find("Icon")
                                                                   ->gameObject().GetComponent<ui::Image>()->sprite; }},
        {"a colour of the wrong kind", "\"buttonActiveOutline\": [0.05, 0.4, 0.2, 0.9]", "\"buttonActiveOutline\": \"green\"",
         "GameController", "GameController.buttonActiveOutline", "",
         [](GameController& gc) { return gc.buttonActiveOutline.g != 0.4f; }},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(text.find(c.from), std::string::npos) << "the shipped file no longer has " << c.from;
        const fs::path folder = fs::temp_directory_path() / ("release_game_damaged_" + std::to_string(&c - cases));
        fs::remove_all(folder);
        fs::copy(shipped, folder, fs::copy_options::recursive);
        std::string damaged = text;
        damaged.replace(damaged.find(c.from), c.from.size(), c.to);
        std::ofstream(folder / content::kGameScreenFile, std::ios::binary) << damaged;

        TearDown();
        SetUp();
        engine::Resources::SetFolder(folder);
        LoadToCut();

        const std::string file = content::kGameScreenResource;  // errors name the resource
        int named = 0;
        for (const engine::LogRecord& r : engine::Logger::Records()) {
            if (r.level != engine::LogLevel::Error || r.message.find(file) == std::string::npos) continue;
            ++named;
            if (!c.object.empty()) {
                EXPECT_NE(r.message.find("object \"" + c.object + "\""), std::string::npos) << r.message;
            }
            EXPECT_NE(r.message.find(c.field), std::string::npos) << r.message;
            EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
        }
        EXPECT_EQ(named, 1) << "one error, naming the file";
        EXPECT_TRUE(c.spoiled(gc()));
        EXPECT_EQ(gc().currentStep(), GameController::Steps::Sharp) << "the order still reaches the cut step";
        fs::remove_all(folder);
    }
}

}  // namespace release_game_test
