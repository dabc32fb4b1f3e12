#include "app/pointer_script.h"

#include <sstream>

namespace app {

engine::Result<PointerScript> ParsePointerScript(const std::string& text) {
    PointerScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string verb;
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
            bool seconds = amount.back() == 's';
            if (seconds) amount.pop_back();
            std::istringstream number_in(amount);
            if (!(number_in >> c.amount) || !number_in.eof() || c.amount < 0)
                return bad("wait needs a frame count or seconds such as 0.5s");
            if (!seconds && c.amount != static_cast<long>(c.amount)) return bad("frame counts are whole numbers");
            c.kind = seconds ? PointerCommand::Kind::WaitSeconds : PointerCommand::Kind::WaitFrames;
        } else if (verb == "key") {
            std::string key;
            if (!(words >> key) || key != "escape") return bad("key knows only escape");
            c.kind = PointerCommand::Kind::BackKey;
        } else {
            return bad("unknown command \"" + verb + "\"");
        }
        if (words >> extra) return bad("unexpected \"" + extra + "\"");
        script.commands.push_back(c);
    }
    return script;
}

}  // namespace app
