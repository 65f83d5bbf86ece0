// The few host calls the command processor makes itself: descriptors for redirection and
// pipes, the temporary files between pipe stages, terminal tests and free disk space. All
// other host access goes through platform/dos and platform/bios.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos/dos.h"

namespace command::host {

// A descriptor opened to write at the end of a file moves back over a Ctrl-Z that ends it.
void overwriteEndMark(int fd);
// The temporary between two pipe stages, for the next stage to read.
dos::Error openInput(const std::string& hostPath, int& fd);
dos::Error openNull(bool forWriting, int& fd);
// A fresh temporary file between two pipe stages (outside every DOS drive).
dos::Error makeTemp(std::string& hostPath, int& fd);
void removeFile(const std::string& hostPath);
void closeFd(int fd);

// Standard input (0) or output (1) of this process, and so of the programs it starts, moved to
// `fd`; gives the saved descriptor for restoreStd.
int moveStd(int which, int fd);
void restoreStd(int which, int saved);

void writeFd(int fd, const std::string& text);
// One byte of standard input without reading ahead, so that the programs we start find the
// rest of a piped session where we stopped. False at the end of input.
bool readStdinByte(char& c);
bool isTerminal(int fd);

// Ctrl-C at a terminal: from now on it ends the running program (which gets the signal) but
// not the processor, which only notes it for takeInterrupt.
void catchInterrupts();
bool takeInterrupt();  // a Ctrl-C came since the last call

// Bytes free on the file system that holds a host folder.
uint64_t freeBytes(const std::string& hostFolder);

}  // namespace command::host
