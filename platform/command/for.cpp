// for %v in (set) do command: the command once for every name of the set, %v replaced by it
// (%%v in a batch file, whose %% the batch substitution has made a single % by now).
#include <string>
#include <vector>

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

// The loop's variable is one character that could stand in a command line's word.
bool isVariable(char c) {
    return !isDelimiter(c) && std::string("%()<>|/").find(c) == std::string::npos &&
           static_cast<unsigned char>(c) > 32;
}

// The names of the set: a name with wildcards stands for the files it matches, in directory
// order, each with the name's own directory part; any other name stands for itself.
std::vector<std::string> setNames(const std::string& set) {
    std::vector<std::string> names;
    for (const std::string& item : splitArgs(set)) {
        if (!hasWild(item)) {
            names.push_back(item);
            continue;
        }
        std::string dir, name;
        splitPath(item, dir, name);
        for (const std::string& found : matches(item)) names.push_back(dir + found);
    }
    return names;
}

std::string substitute(const std::string& command, char variable, const std::string& name) {
    std::string out;
    for (size_t i = 0; i < command.size(); ++i) {
        if (command[i] == '%' && i + 1 < command.size() && command[i + 1] == variable) {
            out += name;
            ++i;
        } else {
            out += command[i];
        }
    }
    if (out.size() > kLineBound) out.resize(kLineBound);
    return out;
}

// Takes "%v in (set) do command" apart; false for anything else.
bool parseFor(const std::string& args, char& variable, std::string& set, std::string& command) {
    std::string text = skipBlanks(args);
    if (text.size() < 3 || text[0] != '%' || !isVariable(text[1]) || !isDelimiter(text[2]))
        return false;
    variable = text[1];
    text = skipBlanks(text.substr(2));
    while (!text.empty() && isDelimiter(text[0])) text.erase(0, 1);
    if (dos::upperCase(text.substr(0, 3)) == "IN(")
        text.erase(0, 2);
    else if (!takeWord(text, "in"))
        return false;
    const size_t close = text.find(')');
    if (text.empty() || text[0] != '(' || close == std::string::npos) return false;
    set = text.substr(1, close - 1);
    text = skipBlanks(text.substr(close + 1));
    if (!takeWord(text, "do")) return false;
    command = text;
    return !command.empty();
}

}  // namespace

void cmdFor(const std::string& args) {
    char variable = 0;
    std::string set, command;
    if (!parseFor(args, variable, set, command)) return outLine("Syntax error");
    const size_t depth = S.batches.size();
    // As the system had it (quirk for-loop).
    if (S.forLevel == depth + 1) return outLine("FOR cannot be nested");
    const size_t outerLevel = S.forLevel;
    S.forLevel = depth + 1;
    const unsigned moves = depth > 0 ? S.batches.back().moves : 0;
    // The loop ends early when its batch file goes elsewhere (goto, a chained file, an end),
    // on exit and on Ctrl-C (quirk for-loop-end).
    auto batchWentOn = [&] {
        return S.batches.size() < depth || (depth > 0 && S.batches[depth - 1].moves != moves);
    };
    for (const std::string& name : setNames(set)) {
        if (S.exitRequested || batchWentOn() || takeBreak()) break;
        const std::string line = substitute(command, variable, name);
        if (line[0] != '@') echoCommand(line);
        runLine(line);
    }
    S.forLevel = outerLevel;
}

}  // namespace command
