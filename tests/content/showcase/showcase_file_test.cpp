// The showcase screen's file: it builds without errors, it is exactly what
// the writer makes of the scene it builds (so a file edited by hand and
// saved by a tool do not drift apart), and it has the objects tests use.
#include <gtest/gtest.h>

#include "content/showcase/showcase.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene_data.h"

namespace {

TEST(ShowcaseFile, BuildsWithoutErrorsAndIsWhatTheWriterWrites) {
    engine::Resources::SetFolder(JEWELRY_CONTENT_DATA);
    engine::Logger::ClearRecords();
    engine::Engine e;
    content::RegisterShowcase(e);
    e.LoadScreen(content::kShowcaseScreen);
    EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Error, ""), 0);
    for (const char* path : {"Main Camera", "Gem Pivot/Gem", "Ring", "SparkleBurst", "Canvas/Title", "Canvas/TitleRu",
                             "Canvas/Panel/SpeedSlider", "Canvas/Panel/SparkleButton", "Canvas/Panel/AnimateButton",
                             "Canvas/Panel/EventLabel"})
        EXPECT_NE(e.Find(path), nullptr) << path;

    const std::optional<std::string> file = engine::Resources::LoadText("screens/showcase");
    ASSERT_TRUE(file);
    engine::SceneWriteResult written = engine::WriteScene(e, "showcase");
    EXPECT_TRUE(written.errors.empty());
    EXPECT_EQ(written.text, *file) << "write it again with the writer's output:\n" << written.text;
}

}  // namespace
