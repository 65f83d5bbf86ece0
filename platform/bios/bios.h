// BIOS keyboard and text screen. Keys come in the two-code form: a character, or 0 followed
// by the scan code of an extended key (F1-F12, cursor block, Ctrl+cursor, Alt+letter, ...).
// In a program with a window or a headless script the keys come from the console; a text
// program reads the terminal in raw mode (restored on every way out, signals included).
#pragma once

#include <cstdint>
#include <string>

namespace bios {

// Scan codes of the extended keys the system uses.
namespace scan {
constexpr uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
                  kF9 = 67, kF10 = 68, kF11 = 133, kF12 = 134;
constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
                  kPgDn = 81, kIns = 82, kDel = 83;
constexpr uint8_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117, kCtrlPgDn = 118,
                  kCtrlHome = 119, kCtrlPgUp = 132;
// Alt+letter: Q W E R T Y U I O P = 16..25, A S D F G H J K L = 30..38, Z X C V B N M = 44..50.
uint8_t altLetter(char letter);  // 0 for a non-letter
char letterOfAlt(uint8_t scan);  // 0 when `scan` is no Alt+letter
// Alt+1 .. Alt+9, Alt+0, Alt+-, Alt+= are 120..131.
constexpr uint8_t kAlt1 = 120;
}  // namespace scan

bool keyPressed();  // a key is waiting (never blocks)
// Reads one code: a character, or 0 and then (at the next call) the scan code.
char readKey();

// Text screen output (standard output, and the window's text screen when one is open).
void write(const std::string& text);
void writeLine(const std::string& text);
// Clears the text screen (the window's, or a terminal on standard output).
void clearScreen();
// Reads a line of console input (echoed; Enter ends it). Works from a pipe or a file too;
// false at end of input.
bool readLine(std::string& line, size_t bound = 255);

}  // namespace bios
