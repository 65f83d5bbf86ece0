// The session: every program started, directly or indirectly, from one top-level run. Its id
// travels to child processes in ZB_SESSION; the first program of a run (one that finds no
// ZB_SESSION) makes a new id and exports it, so a top-level run always starts fresh, while a
// caller that sets ZB_SESSION itself chains several top-level runs into one session.
#pragma once

#include <cstdint>
#include <string>

namespace console::session {

// Makes sure this process belongs to a session (exporting a new id if needed), and hands the
// files that ZB_SCRIPT, ZB_TRACE and ZB_SNAPDIR name down to child programs as full paths.
void join();
const std::string& id();
// True when this process made the session (it then removes the session's files at its end).
bool createdHere();
// Host wall time (UTC milliseconds since 1970) at which the session began; real-time clocks
// count from it, so that time keeps running across the programs of a session.
int64_t startWallMs();
// Host wall time now (UTC milliseconds since 1970).
int64_t wallNowMs();
// Offset of local time from UTC at `wallMs`, in milliseconds.
int64_t localOffsetMs(int64_t wallMs);
// The folder of this user's alone that holds the session's files (its scripted state, its
// window's socket): the one the session's first program chose (ZB_SESSION_DIR), else
// XDG_RUNTIME_DIR, else "${TMPDIR:-/tmp}/zb-<uid>". A folder that other users could reach (not
// a folder, another owner, open to others) is passed over, with a line on standard error, for a
// fresh one made with mkdtemp. Handed down to the session's programs in ZB_SESSION_DIR. Empty
// with `error` when none can be had.
std::string folder(std::string& error);
// A file of the session's own: "<folder>/zb-session-<id>.<suffix>"; empty with `error` when
// there is no folder.
std::string filePath(const std::string& suffix, std::string& error);
// The session's maker at its end: a folder made for the session goes when it is empty.
void removeFolder();

}  // namespace console::session
