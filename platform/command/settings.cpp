// The session's settings: prompt (the PROMPT variable and its $ codes), break and verify
// (quirk prompt-codes).
#include <cctype>
#include <string>
#include <vector>

#include "platform/command/builtins.h"
#include "platform/command/dispatch.h"
#include "platform/command/names.h"
#include "platform/command/output.h"
#include "platform/command/parse.h"
#include "platform/command/state.h"
#include "platform/dos/dos.h"

namespace command {
namespace {

// The $ codes that stand for fixed text. $H is DOS's erasing backspace.
struct FixedCode {
    char code;
    const char* text;
};
constexpr FixedCode kFixedCodes[] = {
    {'Q', "="}, {'$', "$"},    {'G', ">"},    {'L', "<"},
    {'B', "|"}, {'_', "\r\n"}, {'E', "\x1b"}, {'H', "\b \b"},
};

// The text of one $ code; unknown codes show nothing, as in DOS.
std::string codeText(char code) {
    for (const FixedCode& f : kFixedCodes)
        if (f.code == code) return f.text;
    switch (code) {
        case 'P':
            return dos::currentDir();
        case 'N':
            return std::string(1, dos::currentDrive());
        case 'D':
            return dateText();
        // Our choice (quirk prompt-time-date).
        case 'T':
            return timeText24();
        case 'V':
            return kVersion;
        default:
            return "";
    }
}

// break and verify: the state alone shows it, ON or OFF sets it (quirk break-verify-per-processor).
void onOff(const std::string& args, const std::string& name, bool& state) {
    const std::vector<std::string> words = splitArgs(args);
    if (words.empty()) return outLine(name + " is " + (state ? "on" : "off"));
    const std::string word = dos::upperCase(words[0]);
    if (words.size() > 1 || (word != "ON" && word != "OFF"))
        // As the system had it (quirk break-verify-state).
        return outLine("Must specify ON or OFF");
    state = word == "ON";
}

}  // namespace

std::string prompt() {
    const std::string text = dos::getEnv("PROMPT");
    if (text.empty()) return dos::currentDir() + ">";  // the $P$G of a session without one
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '$') {
            shown += text[i];
        } else if (i + 1 < text.size()) {  // a $ at the very end shows nothing
            shown +=
                codeText(static_cast<char>(std::toupper(static_cast<unsigned char>(text[++i]))));
        }
    }
    return shown;
}

void cmdPrompt(const std::string& args) {
    // The text as given, trailing blanks and case kept; nothing given removes PROMPT.
    size_t i = 0;
    while (i < args.size() && (args[i] == ' ' || args[i] == '\t' || args[i] == '=')) ++i;
    if (dos::setEnv("PROMPT", args.substr(i)) != dos::kOk) outLine("Out of environment space");
}

void cmdBreak(const std::string& args) {
    onOff(args, "BREAK", S.breakOn);
}

void cmdVerify(const std::string& args) {
    onOff(args, "VERIFY", S.verifyOn);
}

}  // namespace command
