// The libcurl mail sender against SMTP servers on 127.0.0.1 (aiosmtpd with
// STARTTLS and a login, run as a child process): what reaches the server,
// that the player's text cannot add a header or a recipient, certificate
// checks, refusals, and that a refusing or silent server never stalls a
// frame.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/fakes/test_platform.h"
#include "platform/log.h"
#include "platform/net/curl_mail.h"
#include "platform/platform.h"
#include "tests/platform/net/loopback_server.h"
#include "tests/support/base64_decode.h"

using namespace engine;

namespace {

constexpr const char* kMailbox = "reviews@studio.test";
constexpr const char* kPassword = "s3cret-Pass";

// The test server (smtp_server.py) in a child process, killed with the object.
class SmtpServer {
public:
    SmtpServer(const std::string& mode, const nettest::TestCertificate& cert, const std::filesystem::path& out) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            const std::string outArg = out.string(), certArg = cert.certFile.string(), keyArg = cert.keyFile.string();
            execl(SMTP_TEST_PYTHON, SMTP_TEST_PYTHON, SMTP_TEST_SERVER, "--mode", mode.c_str(), "--out", outArg.c_str(),
                  "--cert", certArg.c_str(), "--key", keyArg.c_str(), "--user", kMailbox, "--password", kPassword,
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The first line is the port; a server that does not start in 15 s fails the test.
        std::string line;
        pollfd p{fds[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && poll(&p, 1, 15000) > 0) {
            char buffer[64];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        close(fds[0]);
        port_ = std::atoi(line.c_str());
    }
    ~SmtpServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

using test_support::Decoded64;

// A JSON string value of a flat record written by the server (enough JSON
// for its "from"/"data" fields: escapes \n \r \" \\ \uXXXX of ASCII).
std::string JsonField(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\": \"";
    auto at = line.find(key);
    if (at == std::string::npos) return {};
    std::string out;
    for (at += key.size(); at < line.size() && line[at] != '"'; ++at) {
        if (line[at] != '\\') {
            out += line[at];
            continue;
        }
        const char e = line[++at];
        if (e == 'n') out += '\n';
        else if (e == 'r') out += '\r';
        else if (e == 't') out += '\t';
        else if (e == 'u') {
            out += static_cast<char>(std::stoi(line.substr(at + 1, 4), nullptr, 16));
            at += 4;
        } else out += e;
    }
    return out;
}

struct MailFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(cert.made) << "the openssl tool could not make a certificate";
        out = cert.folder / "received.jsonl";
        Logger::ClearRecords();
    }
    void TearDown() override { Platform::Install(TestPlatform()); }

    void UseSender(int port, bool trustCert = true, double timeout = 20) {
        net::CurlMailOptions options;
        options.host = "127.0.0.1";
        options.port = port;
        options.mailbox = kMailbox;
        options.password = password;
        if (trustCert) options.caFile = cert.certFile.string();
        options.timeoutSeconds = timeout;
        Platform platform = TestPlatform();
        platform.mail = net::MakeCurlMailSender(options);
        Platform::Install(std::move(platform));
    }

    // Sends and steps frames until the verdict, timing every frame.
    std::optional<Status> SendAndWait(MailMessage message, double guardSeconds = 20) {
        std::optional<Status> verdict;
        Status started = Mail().Send(std::move(message), [&](Status s) { verdict.emplace(std::move(s)); });
        if (!started) return started;
        const auto guard = std::chrono::steady_clock::now() + std::chrono::duration<double>(guardSeconds);
        while (!verdict && std::chrono::steady_clock::now() < guard) {
            const auto before = std::chrono::steady_clock::now();
            engine.Step(1.0f / 60.0f);
            longestFrame = std::max(longestFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return verdict;
    }

    std::vector<std::string> Received() const {
        std::vector<std::string> lines;
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    nettest::TestCertificate cert;
    std::filesystem::path out;
    std::string password = kPassword;
    double longestFrame = 0;  // wall-clock seconds of the slowest Engine::Step
    Engine engine;
};

constexpr double kFrameBound = 1.5;  // seconds no frame may take, however the server behaves

TEST_F(MailFixture, TheReviewArrivesOverStartTlsWithItsTextAsTheBodyOnly) {
    SmtpServer server("ok", cert, out);
    ASSERT_GT(server.port(), 0) << "the SMTP test server did not start (python3-aiosmtpd)";
    UseSender(server.port());
    const std::string review = "Кольцо слишком тонкое\r\nBcc: x@y\nTo: z@w\r\n.\r\nвторая строка";
    std::optional<Status> verdict = SendAndWait({kMailbox, "team@studio.test", "Review 3 stars", review});
    ASSERT_TRUE(verdict) << "no verdict within the guard";
    ASSERT_TRUE(*verdict) << verdict->error().message;
    EXPECT_LT(longestFrame, kFrameBound);

    const std::vector<std::string> received = Received();
    ASSERT_EQ(received.size(), 1u);
    const std::string& record = received[0];
    EXPECT_NE(record.find("\"tls\": true"), std::string::npos) << record;
    EXPECT_EQ(JsonField(record, "from"), kMailbox);
    EXPECT_NE(record.find("\"to\": [\"team@studio.test\"]"), std::string::npos) << "one recipient only: " << record;

    const std::string data = JsonField(record, "data");
    const auto split = data.find("\r\n\r\n");
    ASSERT_NE(split, std::string::npos) << data;
    std::vector<std::string> headers;
    std::istringstream head(data.substr(0, split));
    for (std::string line; std::getline(head, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        headers.push_back(line);
    }
    EXPECT_EQ(headers.size(), 7u) << data;
    EXPECT_NE(std::find(headers.begin(), headers.end(), "Subject: Review 3 stars"), headers.end()) << data;
    EXPECT_NE(std::find(headers.begin(), headers.end(), "From: <reviews@studio.test>"), headers.end());
    for (const std::string& h : headers) {
        EXPECT_NE(h.rfind("Bcc", 0), 0u) << h;
        EXPECT_NE(h.rfind("To: <z@w>", 0), 0u) << h;
    }
    EXPECT_EQ(Decoded64(data.substr(split + 4)),
              "Кольцо слишком тонкое\r\nBcc: x@y\r\nTo: z@w\r\n.\r\nвторая строка");
}

TEST_F(MailFixture, FailuresComeBackAsVerdictsWithoutThePasswordAndNeverStallAFrame) {
    struct Row {
        const char* name;
        const char* mode;
        bool trustCert;
        std::string password;
    };
    const Row rows[] = {
        {"recipient refused", "refuse", true, kPassword},
        {"login refused", "ok", true, "wrong-password"},
        {"certificate not trusted", "ok", false, kPassword},
    };
    for (const Row& row : rows) {
        SmtpServer server(row.mode, cert, out);
        ASSERT_GT(server.port(), 0) << row.name;
        password = row.password;
        UseSender(server.port(), row.trustCert);
        longestFrame = 0;
        std::optional<Status> verdict = SendAndWait({kMailbox, kMailbox, "Review 1 stars", "text"});
        ASSERT_TRUE(verdict) << row.name;
        EXPECT_FALSE(*verdict) << row.name;
        if (!*verdict) {
            EXPECT_EQ(verdict->error().message.find(row.password), std::string::npos) << row.name;
        }
        EXPECT_LT(longestFrame, kFrameBound) << row.name;
    }
    EXPECT_TRUE(Received().empty());
    for (LogLevel level : {LogLevel::Info, LogLevel::Warning, LogLevel::Error})
        EXPECT_EQ(Logger::Count(level, kPassword), 0);
}

TEST_F(MailFixture, ASilentServerTimesOutWhileTheFramesGoOn) {
    SmtpServer server("hang", cert, out);
    ASSERT_GT(server.port(), 0);
    UseSender(server.port(), true, 2.0);
    const auto start = std::chrono::steady_clock::now();
    std::optional<Status> verdict = SendAndWait({kMailbox, kMailbox, "Review 2 stars", "text"}, 15);
    ASSERT_TRUE(verdict) << "the time-out never came";
    EXPECT_FALSE(*verdict);
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.5);
    EXPECT_LT(longestFrame, kFrameBound);
}

TEST(CurlMailSettings, EmptyHostOrMailboxTurnsTheMailOffWithOneLine) {
    Logger::ClearRecords();
    EXPECT_FALSE(net::CurlMailOptionsFrom({{kSmtpHostSetting, "smtp.studio.test"}}));
    EXPECT_FALSE(net::CurlMailOptionsFrom({{kSmtpMailboxSetting, kMailbox}}));
    EXPECT_EQ(Logger::Count(LogLevel::Info, "Mail is off"), 2);
    auto options = net::CurlMailOptionsFrom({{kSmtpHostSetting, "smtp.studio.test"}, {kSmtpMailboxSetting, kMailbox},
                                             {kSmtpPortSetting, "25x"}, {kSmtpPasswordSetting, kPassword}});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->port, kDefaultSmtpPort);
    EXPECT_EQ(Logger::Count(LogLevel::Error, "smtp_port"), 1);
    EXPECT_EQ(options->password, kPassword);
}

}  // namespace
