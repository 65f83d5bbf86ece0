// The host terminal as a BIOS keyboard for text programs: raw mode while keys are read,
// restored on every way out (exit, signals, and while a child program runs).
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace bios::terminal {

// Reads whatever the terminal (or pipe) has and turns it into BIOS codes; with `block` waits
// for at least one key. False when input has ended and nothing is queued.
bool fill(std::deque<uint8_t>& codes, bool block);
// Cooked mode again (line reads, child programs, exit).
void restore();
// Reads one line in cooked mode (or from a pipe). False at end of input.
bool readLine(std::string& line);

}  // namespace bios::terminal
