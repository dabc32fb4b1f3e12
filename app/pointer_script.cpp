/*
 * Turns script text into a list of commands, one line at a time, stopping at the first bad line.
 * The file reader loads the whole file, passes its text to the parser and puts the path in front
 * of any error.
 */
#include "app/pointer_script.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/printable_text.h"

namespace app {
namespace {

// Waits past these would outlast any run (--seconds allows 100000 s) and,
// for frames, would not fit the whole-number check's cast.
constexpr double kMaxWaitFrames = 1e9;
constexpr double kMaxWaitSeconds = 100000;

}  // namespace

engine::Result<PointerScript> ParsePointerScript(const std::string& text) {
    PointerScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the file.
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string verb;
        // Extraction skips whitespace, '\r' included, so a file with CRLF line ends parses the
        // same way.
        if (!(words >> verb)) continue;
        auto bad = [&](const std::string& why) { return engine::Error{"line " + std::to_string(number) + ": " + why}; };
        PointerCommand c{};
        std::string extra;
        if (verb == "press" || verb == "move") {
            c.kind = verb == "press" ? PointerCommand::Kind::Press : PointerCommand::Kind::Move;
            if (!(words >> c.x >> c.y)) return bad(verb + " needs X and Y in pixels");
        } else if (verb == "release") {
            c.kind = PointerCommand::Kind::Release;
        } else if (verb == "wait") {
            std::string amount;
            if (!(words >> amount)) return bad("wait needs a frame count or seconds such as 0.5s");
            // The extraction above succeeded, so amount has at least one character and back() is
            // valid. "0.5s" becomes "0.5" with seconds set; a lone "s" becomes empty and fails the
            // number read below.
            bool seconds = amount.back() == 's';
            if (seconds) amount.pop_back();
            std::istringstream number_in(amount);
            // eof() holds only if the number used up the text, so "5x" is refused.
            if (!(number_in >> c.amount) || !number_in.eof() || c.amount < 0)
                return bad("wait needs a frame count or seconds such as 0.5s");
            if (seconds ? c.amount > kMaxWaitSeconds : c.amount > kMaxWaitFrames)
                return bad("wait " + PrintableText(amount) + (seconds ? "s" : "") + " is too long (at most " +
                           (seconds ? "100000 seconds" : "1000000000 frames") + ")");
            // Has to follow the limit check, because casting a double too large for long long is
            // undefined. For "wait 2.5" the cast gives 2, which differs from 2.5.
            if (!seconds && c.amount != static_cast<long long>(c.amount)) return bad("frame counts are whole numbers");
            c.kind = seconds ? PointerCommand::Kind::WaitSeconds : PointerCommand::Kind::WaitFrames;
        } else if (verb == "key") {
            std::string key;
            if (!(words >> key) || key != "escape") return bad("key knows only escape");
            c.kind = PointerCommand::Kind::BackKey;
        } else {
            return bad("unknown command \"" + PrintableText(verb) + "\"");
        }
        if (words >> extra) return bad("unexpected \"" + PrintableText(extra) + "\"");
        script.commands.push_back(c);
    }
    return script;
}

engine::Result<PointerScript> ReadPointerScriptFile(const std::string& path) {
    std::error_code ec;
    // On Linux a folder can be opened as a stream and fail only when read, so the type is tested
    // first. A missing path passes this test and gets the "cannot read" message.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec))
        return engine::Error{"script " + path + " is not a regular file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return engine::Error{"cannot read script " + path};
    std::ostringstream text;
    text << in.rdbuf();
    engine::Result<PointerScript> script = ParsePointerScript(text.str());
    if (!script) return engine::Error{path + ": " + script.error().message};
    return script;
}

}  // namespace app
