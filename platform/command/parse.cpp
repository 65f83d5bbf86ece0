#include "platform/command/parse.h"

#include <string>

#include "platform/command/names.h"
#include "platform/dos/dos.h"

namespace command {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The file name after a redirection sign, from `i` on; `i` ends after it.
std::string redirectTarget(const std::string& line, size_t& i) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !isBlank(line[i]) && line[i] != '<' && line[i] != '>' &&
           line[i] != '|')
        ++i;
    return line.substr(start, i - start);
}

}  // namespace

bool isDelimiter(char c) {
    return isBlank(c) || c == ',' || c == ';' || c == '=';
}

std::string skipBlanks(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    return text.substr(i);
}

std::string trimRight(std::string text) {
    while (!text.empty() && isBlank(text.back())) text.pop_back();
    return text;
}

bool splitPipeline(const std::string& line, std::vector<Stage>& stages) {
    stages.assign(1, Stage{});
    bool quoted = false;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        Stage& stage = stages.back();
        // Our choice (quirk double-quotes).
        if (c == '"') quoted = !quoted;
        if (quoted || (c != '<' && c != '>' && c != '|')) {
            stage.text += c;
            ++i;
            continue;
        }
        if (c == '|') {
            if (skipBlanks(stage.text).empty()) return false;
            stages.emplace_back();
            ++i;
            continue;
        }
        const bool append = c == '>' && i + 1 < line.size() && line[i + 1] == '>';
        i += append ? 2 : 1;
        const std::string target = redirectTarget(line, i);
        if (target.empty()) return false;
        if (c == '<') {
            stage.input = target;
        } else {
            stage.output = target;
            stage.append = append;
        }
    }
    return stages.size() == 1 || !skipBlanks(stages.back().text).empty();
}

bool takeWord(std::string& text, const std::string& word) {
    if (text.size() <= word.size() ||
        dos::upperCase(text.substr(0, word.size())) != dos::upperCase(word) ||
        !isDelimiter(text[word.size()]))
        return false;
    text = skipBlanks(text.substr(word.size()));
    while (!text.empty() && isDelimiter(text[0])) text.erase(0, 1);
    return true;
}

void splitCommand(const std::string& text, std::string& word, std::string& tail) {
    size_t i = 0;
    if (!text.empty() && text[0] == '/') {
        while (i < text.size() && !isBlank(text[i])) ++i;
    } else {
        while (i < text.size() && !isDelimiter(text[i]) && text[i] != '/') ++i;
    }
    word = text.substr(0, i);
    tail = text.substr(i);
}

std::vector<std::string> splitArgs(const std::string& tail) {
    std::vector<std::string> args;
    size_t i = 0;
    while (i < tail.size()) {
        while (i < tail.size() && isDelimiter(tail[i])) ++i;
        const size_t start = i;
        while (i < tail.size() && !isDelimiter(tail[i])) ++i;
        if (i > start) args.push_back(tail.substr(start, i - start));
    }
    return args;
}

// Batch lines only: a lone % is dropped, an unknown variable is empty (quirk percent-substitution).
std::string expandBatchLine(const std::string& line, const std::vector<std::string>& args) {
    std::string out;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] != '%') {
            out += line[i++];
            continue;
        }
        if (i + 1 >= line.size()) break;  // a % at the end of the line
        const char next = line[i + 1];
        if (next == '%') {
            out += '%';
            i += 2;
        } else if (next >= '0' && next <= '9') {
            const size_t n = static_cast<size_t>(next - '0');
            if (n < args.size()) out += args[n];
            i += 2;
        } else {
            const size_t close = line.find('%', i + 1);
            if (close == std::string::npos) {
                ++i;  // nothing to pair with: the % goes, the text stays
            } else {
                out += dos::getEnv(dos::upperCase(line.substr(i + 1, close - i - 1)));
                i = close + 1;
            }
        }
    }
    // The expanded line goes into DOS's command buffer, which holds no more.
    // The substituted line is cut too (quirk substituted-line-cut).
    if (out.size() > kLineBound) out.resize(kLineBound);
    return out;
}

}  // namespace command
