// Batch control: if, goto, call, shift, exit.
#include <cctype>

#include "platform/command/batch.h"
#include "platform/command/builtins.h"
#include "platform/command/dispatch.h"
#include "platform/command/names.h"
#include "platform/command/output.h"
#include "platform/command/parse.h"
#include "platform/command/state.h"
#include "platform/dos/dos.h"

namespace command {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// An argument of `if`: up to a separator, or a quoted text with its quotes. With `toEquals`
// it also ends at "=" (the left side of a==b).
std::string takeOperand(std::string& text, bool toEquals) {
    size_t i = 0;
    if (!text.empty() && text[0] == '"') {
        const size_t close = text.find('"', 1);
        i = close == std::string::npos ? text.size() : close + 1;
    }
    while (i < text.size() && !isBlank(text[i]) && !(toEquals && text[i] == '=') &&
           !(!toEquals && isDelimiter(text[i])))
        ++i;
    std::string operand = text.substr(0, i);
    text = skipBlanks(text.substr(i));
    return operand;
}

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// "if exist X": a file (hidden ones and directories do not count, as in DOS); the name NUL
// in a directory stands for the directory itself.
// As the system had it (quirk if-exist).
bool fileExists(const std::string& path) {
    std::string dir, name;
    splitPath(path, dir, name);
    if (dos::upperCase(name) == "NUL" || dos::upperCase(name).starts_with("NUL."))
        return dir.empty() || isDirectory(dir);
    dos::SearchRec rec;
    return dos::findFirst(path, 0, rec) == dos::kOk;
}

}  // namespace

void cmdIf(const std::string& args) {
    std::string text = skipBlanks(args);
    const bool negate = takeWord(text, "not");
    bool condition = false;
    if (takeWord(text, "errorlevel")) {
        const std::string number = takeOperand(text, false);
        if (!allDigits(number)) return outLine("Syntax error");
        condition = number.size() <= 5 && S.errorLevel >= std::stoi(number);
    } else if (takeWord(text, "exist")) {
        const std::string path = takeOperand(text, false);
        if (path.empty()) return outLine("Syntax error");
        condition = fileExists(path);
    } else {
        const std::string left = takeOperand(text, true);
        if (left.empty() || !text.starts_with("==")) return outLine("Syntax error");
        text = skipBlanks(text.substr(2));
        const std::string right = takeOperand(text, false);
        if (right.empty()) return outLine("Syntax error");
        condition = left == right;
    }
    if (text.empty()) return outLine("Syntax error");
    if (condition != negate) runCommand(text);
}

void cmdGoto(const std::string& args) {
    gotoLabel(args);
}

void cmdCall(const std::string& args) {
    runCommand(args, true);
}

void cmdShift(const std::string&) {
    shiftArgs();
}

void cmdExit(const std::string& args) {
    const std::string code = firstArg(args);
    S.exitCode = allDigits(code) && code.size() <= 3 ? std::stoi(code) & 0xFF : S.errorLevel;
    S.exitRequested = true;
}

}  // namespace command
