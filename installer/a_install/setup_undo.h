// The installation's journal: everything an installation creates (folders, files, registry entries,
// shortcuts) is recorded in order while a journal is open, so that a failure or a cancel removes
// exactly that, in reverse order, and nothing that was there before. Files are unlinked (a link is
// removed itself, never followed); folders are removed only when empty.
#pragma once
#include <functional>
#include <string>
#include <vector>

// Opens a journal (a second call keeps the open one) and watches a_file's creations.
void setup_undo_begin();
bool setup_undo_active();
// Records one step and how to take it back.
void setup_undo_add(std::string what, std::function<void()> undo);
void setup_undo_add_file(const std::string& native_path);
void setup_undo_add_folder(const std::string& native_path);
// Takes back every recorded step, newest first, and closes the journal.
void setup_undo_rollback();
// Keeps everything and closes the journal.
void setup_undo_commit();
// The recorded steps, oldest first (for tests and the log).
std::vector<std::string> setup_undo_steps();
