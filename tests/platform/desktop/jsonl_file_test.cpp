// A disk that fills mid-run, made real with a file size limit: the file keeps
// whole lines only, the failure is logged once, and later lines are dropped.
#include "platform/desktop/jsonl_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.h"

namespace {

// Limits the size of files this process writes while it lives; writes past
// the limit are short or fail with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

TEST(JsonlFile, AFullDiskLeavesOnlyWholeLines) {
    const nlohmann::json line = {{"service", "S"}, {"call", "ReportEvent"}, {"n", 1234567}};
    const std::size_t length = line.dump().size() + 1;
    const struct {
        const char* name;
        std::size_t limit;
        std::size_t linesKept;
    } cases[] = {
        {"inside the first line", 1, 0},
        {"inside the third line", length * 2 + 5, 2},
        {"at the end of the third line", length * 3, 3},
    };
    const auto folder = std::filesystem::temp_directory_path() / ("jsonl_file_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const auto& c : cases) {
        engine::Logger::ClearRecords();
        const auto path = folder / "analytics.jsonl";
        std::filesystem::remove(path);
        {
            engine::desktop::JsonlFile file(path);
            FileSizeLimit limit(c.limit);
            for (int i = 0; i < 5; ++i) file.Write(line);
            EXPECT_TRUE(file.failed()) << c.name;
        }
        EXPECT_EQ(std::filesystem::file_size(path), c.linesKept * length) << c.name;
        std::ifstream in(path);
        std::string text;
        std::size_t lines = 0;
        while (std::getline(in, text)) {
            EXPECT_EQ(nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false), line) << c.name << ": " << text;
            ++lines;
        }
        EXPECT_EQ(lines, c.linesKept) << c.name;
        EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Error, "analytics.jsonl cannot be written"), 1) << c.name;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
