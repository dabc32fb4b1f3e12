// One easy handle per message in the sender's own multi handle. Poll runs
// curl_multi_perform once (it does what is ready and returns at once),
// collects the finished deliveries and then runs their callbacks, so a
// callback may send again.
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/net/curl_mail.h"

namespace engine::net {
namespace {

// A missing key and an empty value look the same to callers, so they need test only for empty.
std::string SettingOf(const SettingValues& values, const char* key) {
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

// A host name or address that cannot smuggle a path, a login or a second
// URL into the one curl is given.
bool IsPlainHost(const std::string& host) {
    // The loop below would accept an empty string, so it is refused here.
    if (host.empty()) return false;
    // The characters are taken as unsigned because std::isalnum is undefined for negative values.
    // A colon is refused as well, so "mail:25" fails: the port comes from its own option.
    for (unsigned char c : host)
        if (!(std::isalnum(c) || c == '.' || c == '-')) return false;
    return true;
}

// Owns what curl keeps pointers to during a delivery: the recipient list, the payload with its
// read position, and the error buffer. It is not copyable and is held by unique_ptr, so its
// address stays the same when the vector of deliveries grows or shrinks.
struct Delivery {
    CURL* easy = nullptr;
    curl_slist* recipients = nullptr;
    std::string payload;  // the composed message
    std::size_t sent = 0;  // bytes of the payload read by curl
    MailCallback done;
    char errorText[CURL_ERROR_SIZE] = {};

    Delivery() = default;
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
    // The handle goes first because it still refers to the recipient list. Either member may be
    // null if Prepare stopped early; curl_slist_free_all accepts null.
    ~Delivery() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(recipients);
    }

    // Gives curl the next piece of the payload and moves the position on. With 20000 bytes to send
    // and a 16384-byte buffer, the calls return 16384, then 3616; a further call returns 0, which
    // tells curl the data has ended.
    static size_t Read(char* buffer, size_t size, size_t count, void* self) {
        auto& d = *static_cast<Delivery*>(self);
        const std::size_t n = std::min(size * count, d.payload.size() - d.sent);
        std::memcpy(buffer, d.payload.data() + d.sent, n);
        d.sent += n;
        return n;
    }
};

// Failures reach the caller in two ways: what Send can detect is its return value, and what goes
// wrong during delivery is passed to the callback by Poll.
class CurlMailSender final : public IMailSender {
public:
    explicit CurlMailSender(CurlMailOptions options) : options_(std::move(options)) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        if (!multi_) LogError("Could not start the mail sender; every message will fail");
    }

    // Handles are detached, then freed with their deliveries, and only then is the multi handle
    // closed. Callbacks of unfinished messages are not run.
    ~CurlMailSender() override {
        for (auto& d : deliveries_) curl_multi_remove_handle(multi_, d->easy);
        deliveries_.clear();
        if (multi_) curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

    // On an error nothing is queued and the callback is never run, so the caller must handle the
    // returned status. On success the outcome comes from a later Poll.
    Status Send(MailMessage message, MailCallback done) override {
        if (!multi_) return Error{"The mail sender did not start"};
        if (!IsPlainHost(options_.host)) return Error{"The SMTP host is not a plain host name"};
        Result<std::string> composed = ComposeMail(message, Clock::NowUtc());
        if (!composed) return composed.error();
        auto d = std::make_unique<Delivery>();
        // The payload has to be in place before Prepare, which gives curl its size and the address
        // of the Delivery.
        d->payload = std::move(*composed);
        d->done = std::move(done);
        if (Status prepared = Prepare(*d, message); !prepared) return prepared;
        if (curl_multi_add_handle(multi_, d->easy) != CURLM_OK) return Error{"Could not queue the mail"};
        deliveries_.push_back(std::move(d));
        return Status::Ok();
    }

    void Poll() override {
        if (!multi_ || deliveries_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        // Outcomes are gathered first and reported after the loop, because a callback that calls
        // Send changes both deliveries_ and the multi handle the loop is reading.
        std::vector<std::pair<MailCallback, Status>> finished;
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(deliveries_.begin(), deliveries_.end(),
                                   [&](const auto& d) { return d->easy == m->easy_handle; });
            if (it == deliveries_.end()) continue;
            std::unique_ptr<Delivery> d = std::move(*it);
            deliveries_.erase(it);
            curl_multi_remove_handle(multi_, d->easy);
            const CURLcode code = m->data.result;
            Status outcome = Status::Ok();
            // curl's error buffer usually says more than the general text for the code, but it can
            // be empty, hence the fallback. The numeric code travels with the message either way.
            if (code != CURLE_OK)
                outcome = Error{d->errorText[0] ? d->errorText : curl_easy_strerror(code), static_cast<int>(code)};
            finished.emplace_back(std::move(d->done), std::move(outcome));
        }
        for (auto& [done, outcome] : finished)
            if (done) done(std::move(outcome));
    }

    int pendingCount() const override { return static_cast<int>(deliveries_.size()); }

private:
    // Fills the easy handle for one message. If it fails, whatever was already allocated is freed
    // by the Delivery's destructor.
    Status Prepare(Delivery& d, const MailMessage& message) {
        // curl_slist_append copies the text, so the temporary string may go at the end of the
        // line.
        d.recipients = curl_slist_append(nullptr, ("<" + message.to + ">").c_str());
        d.easy = curl_easy_init();
        if (!d.recipients || !d.easy) return Error{"Out of memory for the mail"};
        // Milliseconds between 1 and one day: 60 seconds gives 60000, and zero or a negative
        // number gives 1. The result must not be 0, which curl reads as no limit for the whole
        // transfer.
        const long timeout =
            std::max(1L, std::lround(std::clamp(options_.timeoutSeconds, 0.001, 24.0 * 3600.0) * 1000.0));
        // Both strings may be locals because curl copies string options. The recipient list, read
        // data and error buffer are kept as plain pointers, which is why they live in the
        // Delivery.
        const std::string url = "smtp://" + options_.host + ":" + std::to_string(options_.port);
        const std::string from = "<" + message.from + ">";
        CURLcode code = CURLE_OK;
        // After the first failure the remaining options are skipped and that code is kept, so one
        // check after the last option covers them all.
        auto set = [&](CURLoption option, auto value) {
            if (code == CURLE_OK) code = curl_easy_setopt(d.easy, option, value);
        };
        set(CURLOPT_URL, url.c_str());
        set(CURLOPT_PROTOCOLS_STR, "smtp");
        set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));  // STARTTLS or no mail
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options_.caFile.empty()) set(CURLOPT_CAINFO, options_.caFile.c_str());
        // The mailbox is given to curl only together with a password; setting the user name alone
        // would still ask for a login.
        if (!options_.password.empty()) {
            set(CURLOPT_USERNAME, options_.mailbox.c_str());
            set(CURLOPT_PASSWORD, options_.password.c_str());
        }
        set(CURLOPT_MAIL_FROM, from.c_str());
        set(CURLOPT_MAIL_RCPT, d.recipients);
        set(CURLOPT_UPLOAD, 1L);
        set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(d.payload.size()));
        set(CURLOPT_READFUNCTION, &Delivery::Read);
        set(CURLOPT_READDATA, static_cast<void*>(&d));
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_TIMEOUT_MS, timeout);
        set(CURLOPT_CONNECTTIMEOUT_MS, timeout);
        set(CURLOPT_ERRORBUFFER, d.errorText);
        if (code != CURLE_OK)
            return Error{std::string("Could not set up the mail: ") + curl_easy_strerror(code), static_cast<int>(code)};
        return Status::Ok();
    }

    CurlMailOptions options_;
    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Delivery>> deliveries_;  // in flight, in the multi handle
};

}  // namespace

std::optional<CurlMailOptions> CurlMailOptionsFrom(const SettingValues& values) {
    CurlMailOptions options;
    options.host = SettingOf(values, kSmtpHostSetting);
    options.mailbox = SettingOf(values, kSmtpMailboxSetting);
    if (options.host.empty() || options.mailbox.empty()) {
        Log("Mail is off: no SMTP host or mailbox in the settings");
        return std::nullopt;
    }
    // A missing or empty port keeps the default without a log line.
    if (const std::string port = SettingOf(values, kSmtpPortSetting); !port.empty()) {
        int n = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), n);
        // The whole text must be the number. "587x" stops before the end, " 587" does not parse
        // and "70000" is out of range; each of them is logged and leaves the default port.
        if (error == std::errc() && end == port.data() + port.size() && n >= 1 && n <= 65535) options.port = n;
        else LogError("Setting " + std::string(kSmtpPortSetting) + " is not a port number: \"" + port +
                      "\"; using " + std::to_string(kDefaultSmtpPort));
    }
    options.password = SettingOf(values, kSmtpPasswordSetting);
    options.caFile = SettingOf(values, kSmtpCaFileSetting);
    return options;
}

std::unique_ptr<IMailSender> MakeCurlMailSender(CurlMailOptions options) {
    return std::make_unique<CurlMailSender>(std::move(options));
}

}  // namespace engine::net
