// Taking command lines apart the way DOS did: pipe stages and redirections, the command word
// and its tail, batch parameters and variables.
#pragma once

#include <string>
#include <vector>

#include "platform/command/state.h"

namespace command {

// One stage of a pipeline with its own redirections (empty = none).
struct Stage {
    std::string text;
    std::string input;   // < file
    std::string output;  // > file or >> file
    bool append = false;
};
// Splits a line at `|` and takes out `<`, `>` and `>>` with their file names. Text inside
// double quotes is left alone (an unterminated quote runs to the end of the line). False for a
// redirection without a file name or an empty pipe stage ("Syntax error").
bool splitPipeline(const std::string& line, std::vector<Stage>& stages);

// DOS separators between arguments: blank, tab, comma, semicolon, equals sign.
bool isDelimiter(char c);
std::string skipBlanks(const std::string& text);
std::string trimRight(std::string text);
// Takes `word` (any case) from the front of `text` when a separator follows it, and the
// separators after it ("not", "errorlevel", "in", "do").
bool takeWord(std::string& text, const std::string& word);

// The command word of a line (up to a blank, a separator or a switch) and the rest after it,
// which programs get as their argument text. A word beginning with `/` is a host path and
// runs to the next blank.
void splitCommand(const std::string& text, std::string& word, std::string& tail);
// The arguments of a tail, split at separators.
std::vector<std::string> splitArgs(const std::string& tail);

// Batch file substitution: %0-%9 from `args`, %% as %, %NAME% from the DOS environment; a %
// with nothing to pair with is dropped. The result is cut at kLineBound characters.
std::string expandBatchLine(const std::string& line, const std::vector<std::string>& args);

}  // namespace command
