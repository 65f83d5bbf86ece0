// ZBHELP.DAT, the text the shell shows for F1: a DOS text file of at most 20 lines of at most
// 60 characters, shown as they stand.
#pragma once

namespace disk {

void WriteHelp();

}  // namespace disk
