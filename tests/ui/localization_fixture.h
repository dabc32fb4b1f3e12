// Localization tests: a new process with an empty log, the system language
// set per test, and table resources written to a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "ui/localization_manager.h"

namespace localization_test {

using BaseModule::LocalizationManager;

// SetUp and TearDown undo each other fully, so a test may also call them in the middle of its body
// to begin again as a new process.
class Localization : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Logger::ClearRecords();
        engine::Device::Reset();
        // The resource folder is process-wide, so the old one is kept and put back in TearDown.
        previousFolder = engine::Resources::folder();
        // Process id and test name keep parallel runs apart. The name of a parameterized test
        // contains a slash, which gives a nested folder; create_directories makes the parents as
        // well.
        folder = std::filesystem::temp_directory_path() /
                 ("localization_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same path may have left.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "localization");
        engine::Resources::SetFolder(folder);
        e = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        // The engine goes first, so its objects are destroyed while the process-wide state still
        // stands.
        e.reset();
        engine::ProcessState::ResetAll();
        engine::Device::Reset();
        engine::Resources::SetFolder(previousFolder);
        std::filesystem::remove_all(folder);
    }

    // Writes resource `name` (".json" added).
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before a manager reads it.
        std::ofstream(folder / (name + ".json"), std::ios::binary) << text;
    }

    // A manager with `files` (set before its Awake runs).
    LocalizationManager& MakeManager(std::vector<LocalizationManager::LocalizationFile> files,
                                     const std::string& fallback = "English") {
        // The manager wakes when this scope ends on return and loads its table then, so the
        // language and the table files must be set before the call.
        auto scope = e->BeginBuild();
        auto& manager = e->CreateObject("LocalizationManager").AddComponent<LocalizationManager>();
        manager.texts = std::move(files);
        manager.fallbackLanguage = fallback;
        return manager;
    }

    // English and Russian tables with the keys "order" and "level".
    LocalizationManager& MakeEnglishAndRussian() {
        Write("localization/en", R"({"items":[{"key":"order","value":"Order"},{"key":"level","value":"Level {0}"}]})");
        Write("localization/ru", R"({"items":[{"key":"order","value":"Заказ"},{"key":"level","value":"Уровень {0}"}]})");
        // Just the Russian table has a font, so a label's font shows whether that table's font was
        // applied.
        return MakeManager({{{"English"}, "localization/en", nullptr, "", ""}, {{"Russian"}, "localization/ru", russianFont, "", ""}});
    }

    ui::Text& MakeLabel(const std::string& text) {
        auto& label = e->CreateObject("Label").AddComponent<ui::Text>();
        label.text = text;
        return label;
    }

    // Both counts start from the last SetUp, which clears the log.
    int Warnings(const char* text) const { return engine::Logger::Count(engine::LogLevel::Warning, text); }
    int Errors(const char* text) const { return engine::Logger::Count(engine::LogLevel::Error, text); }

    // The tests compare the pointer, so no real font file is needed.
    std::shared_ptr<ui::Font> russianFont = ui::Font::Load("/nonexistent/font.ttf", "RussianFont");
    std::filesystem::path previousFolder, folder;
    std::unique_ptr<engine::Engine> e;
};

}  // namespace localization_test
