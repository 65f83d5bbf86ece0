// Where the internal commands write: the text screen, or the file or pipe stage that the
// command line redirected standard output to (DOS text there: lines end in CR LF).
#pragma once

#include <string>

namespace command {

void out(const std::string& text);
void outLine(const std::string& text);

// While a redirection is in force, internal commands write to `fd`.
void pushOutput(int fd);
void popOutput();
bool outputRedirected();

// While standard input is redirected, `pause` and the questions read from there too.
void pushInput();
void popInput();

// One line of input for the prompt and the Y/N questions; false at the end of input. A line
// that does not come from the keyboard is echoed, as DOS echoed redirected input.
bool inLine(std::string& line);
// Waits for one key (pause); false at the end of input.
bool inKey();
// Waits for one key and gives its character (0 for an extended key); false at the end of
// input.
bool inChar(char& c);

}  // namespace command
