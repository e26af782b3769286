// The installation's journal: everything an installation creates (folders, files, registry entries,
// shortcuts) is recorded in order while a journal is open, so that a failure or a cancel removes
// exactly that, in reverse order, and nothing that was there before. Files are unlinked (a link is
// removed itself, never followed); folders are removed only when empty. A file the installation
// replaces is first moved aside in its own folder: the rollback puts it back, the commit deletes it.
#pragma once
#include <functional>
#include <string>
#include <vector>

// Opens a journal (a second call keeps the open one) and watches a_file's creations and overwrites.
void setup_undo_begin();
bool setup_undo_active();
// Records one step, how to take it back and what to do when the installation is kept.
void setup_undo_add(std::string what, std::function<void()> undo, std::function<void()> commit = {});
void setup_undo_add_file(const std::string& native_path);
void setup_undo_add_folder(const std::string& native_path);
// Moves the file or link at native_path (never a folder) to a hidden name beside it, so that a new
// file can be written there. True when nothing is there, when it was moved, or when no journal is
// open (nothing is moved then); false when it is a folder or could not be moved. *aside gets the
// hidden name (empty when nothing was moved).
bool setup_undo_keep_aside(const std::string& native_path, std::string* aside = nullptr);
// Takes back every recorded step, newest first, and closes the journal.
void setup_undo_rollback();
// Keeps everything (deleting the files kept aside) and closes the journal.
void setup_undo_commit();
// The recorded steps, oldest first (for tests and the log).
std::vector<std::string> setup_undo_steps();
