// What the menu database holds for an icon, as the shell checks it around the icon tools: the
// tools end with a run-time error on a file they cannot write, and their exit code is then no
// answer of theirs, so the shell looks at the files themselves before it trusts a result.
#pragma once

#include <string>

namespace shell {

// Every file the icon tools rewrite for an icon of type `type` can be replaced (none of them
// is read-only): ZBFREE.DAT, and ZB.USR with ZB.CMD or ZB.BAT for an application.
bool DatabaseWritable(char type);
// The page file of CurrentPage can be replaced (it is not read-only): the page must take the
// result of a tool that is about to run.
bool PageWritable();
// The slot table line of type `type`'s kind ("" when it cannot be read).
std::string SlotLine(char type);
// Whether code `number` is marked in use in the slot table line of type `type`'s kind.
bool CodeInUse(char type, int number);
// The icon's sections, label or page file are all there (`IconRegistered`) or none of them is
// (`IconUnregistered`). `id` is a type letter and two code digits.
bool IconRegistered(const std::string& id);
bool IconUnregistered(const std::string& id);

}  // namespace shell
