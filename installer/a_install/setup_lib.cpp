// The install engine: header, disc loop, record extraction with zlib, the uninstall entry and the
// shortcuts. Paths from the discs are checked before use; every creation goes into the journal.
#include "installer/a_install/setup_lib.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>

#include "installer/a_install/setup_undo.h"
#include "installer/a_lib/a_alloc.h"
#include "installer/a_lib/a_file.h"
#include "installer/a_lib/a_path.h"
#include "platform/big5.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/registry.h"
#include "platform/shell.h"

// Installs from a set of disc files: setup_install checks the header and opens "cd1", "cd2" and so
// on, and setup_extract_disc turns each record stream into folders and files. They share the
// single Engine behind E(), so only one installation can run at a time, and an output file left
// open by one disc is continued by the next. After the last disc setup_finish adds the uninstall
// entry and the shortcuts. The journal must begin before the first creation; later failures roll
// it back, while success leaves it open for the caller to commit or undo.
const char* const kUninstallRoot = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

namespace {

struct Engine {
  a_file disc;
  a_file out;
  // Both callbacks outlive a run: a null argument to setup_install keeps whatever was set before.
  setup_disc_callback disc_cb = setup_ask_next_disc;
  setup_progress_callback progress_cb = setup_default_progress;
  std::string install;  // Big5
  std::string source;   // Big5
  std::string program;  // the program file's components joined by "\"
  // Inflated bytes of all records so far. It is not reset between discs, so the percentage covers
  // the whole set.
  uint64_t running = 0;
  int stop = 0;
  uint32_t disc_index = 0;
  setup_disc_header header;
};

Engine& E() {
  static Engine e;
  return e;
}

int g_uncompress_busy = 0;

void Box(const char* caption, const char* text) { plat::MessageBox(caption, text, plat::MsgButtons::Ok); }

bool HasControl(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// No existing component between the install folder and the record's target may be a link: writing
// through one would land outside the folder.
bool NoLinkBelow(const std::string& install, const std::string& relative) {
  std::string native = a_path_native(install);
  for (const std::string& part : a_path_split(relative)) {
    native += "/" + a_path_native(part);
    struct stat st {};
    // A failed lstat is taken to mean that nothing exists at this level, so nothing deeper can be
    // a link either. stat would not do here, because it follows the link and reports its target.
    if (lstat(native.c_str(), &st) != 0) return true;
    if (S_ISLNK(st.st_mode)) return false;
  }
  return true;
}

void CloseOutput() {
  if (a_file_is_open(&E().out)) a_file_close(&E().out);
}

// Sets a registry value and records how to take it back.
void RegSetUndoable(const std::string& key, const char* name, const std::string& value) {
  // The old value has to be read before the write replaces it; an empty optional means there was
  // none, and the undo step then deletes the value.
  std::optional<std::string> old = plat::RegGetString(plat::RegRoot::LocalMachine, key, name);
  if (!plat::RegSetString(plat::RegRoot::LocalMachine, key, name, value)) return;
  std::string n = name;
  // The undo step runs long after this function has returned, so it captures copies of the key,
  // the name and the old value, not references.
  setup_undo_add("value " + plat::Big5ToUtf8(key) + " " + n, [key, n, old] {
    if (old) {
      plat::RegSetString(plat::RegRoot::LocalMachine, key, n, *old);
    } else {
      plat::RegDeleteValue(plat::RegRoot::LocalMachine, key, n);
    }
  });
}

void RegCreateUndoable(const std::string& key) {
  // Record each key that is new, from the top, so the rollback deletes only what this made.
  std::vector<std::string> parts = a_path_split(key);
  std::string sub;
  for (const std::string& p : parts) {
    sub += (sub.empty() ? "" : "\\") + p;
    // A key that was already there belongs to someone else and gets no undo step. For
    // "Software\Microsoft" the loop tests "Software" first and then the full text.
    if (plat::RegKeyExists(plat::RegRoot::LocalMachine, sub)) continue;
    if (!plat::RegCreateKey(plat::RegRoot::LocalMachine, sub)) return;
    setup_undo_add("key " + plat::Big5ToUtf8(sub), [sub] { plat::RegDeleteKey(plat::RegRoot::LocalMachine, sub); });
  }
}

// Whatever is at the shortcut's file (an earlier shortcut, a link) is kept aside first, so that a
// rollback puts it back; when no shortcut is made it goes back at once.
void MakeShortcut(const std::string& target, const std::string& folder, const std::string& description,
                  const std::string& link) {
  std::string file = plat::ShortcutFilePath(a_path_native(link));
  std::string aside;
  // If the existing file cannot be kept aside, no shortcut is made, because writing one would
  // leave nothing to restore.
  if (!setup_undo_keep_aside(file, &aside)) return;
  int r = setup_create_shortcut(target.c_str(), nullptr, 0, nullptr, 0, 2, folder.c_str(), description.c_str(),
                                link.c_str());
  if (r == plat::kShortcutOk) {
    // Journaled only after success, so a rollback has no step for a file that was never made.
    setup_undo_add_file(file);
  } else if (!aside.empty()) {
    std::rename(aside.c_str(), file.c_str());
  }
}

// A native path as one double-quoted word of a command line: '"', '\\', '$' and '`' get a backslash,
// so a folder holding any of them still names one program.
std::string QuotedCommand(const std::string& native) {
  std::string q = "\"";
  for (char c : native) {
    // For example, the folder /a$b comes out as "/a\$b" between the quotes.
    if (c == '"' || c == '\\' || c == '$' || c == '`') q += '\\';
    q += c;
  }
  return q + "\"";
}

// The program and the uninstaller get their run bit on the file the install just opened (wherever it
// may be read), never through a path.
void SetRunBit(FILE* created) {
  struct stat st {};
  int fd = fileno(created);
  // Each read bit is copied to the run bit of the same class: 0644 becomes 0755 and 0600 becomes
  // 0700.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) fchmod(fd, (st.st_mode & 07777) | ((st.st_mode & 0444) >> 2));
}

// An exact comparison of joined components. It works because e.program and the record's path both
// come from setup_relative_path_ok and so have the same form.
bool IsRunnable(const std::string& relative) { return relative == E().program || relative == "uninstall.exe"; }

}  // namespace

int setup_ask_next_disc(int disc_index) {
  char text[64];
  // disc_index counts from 0, while the disc names and this message count from 1.
  std::snprintf(text, sizeof text, "Please Insert Disc #%d", disc_index + 1);
  return plat::MessageBox("Next Disc", text, plat::MsgButtons::OkCancel) == plat::MsgAnswer::Ok ? 1 : 0;
}

int setup_default_progress(int) { return 1; }

int setup_stopped() { return E().stop; }

int setup_uncompress(uint8_t* dest, unsigned long* dest_len, const uint8_t* source, unsigned long source_len) {
  while (g_uncompress_busy++ != 0) {
    --g_uncompress_busy;
    usleep(1000);
  }
  // On entry *dest_len is the room in dest, on return the number of bytes produced. The local copy
  // gives zlib a variable of its own type.
  uLongf len = *dest_len;
  int r = uncompress(dest, &len, source, source_len);
  *dest_len = len;
  --g_uncompress_busy;
  return r;
}

int setup_read_header(const char* source_folder, setup_disc_header* header) {
  // A trailing "\" would double the separator, which the package fallback cannot split.
  std::string name = source_folder;
  if (!name.empty() && a_path_last_separator(name) == name.size() - 1 && name.back() == '\\') name.pop_back();
  name += "\\cd1";
  a_file f;
  a_file_init(&f);
  if (!a_file_open_read(&f, name.c_str())) return 0;
  uint8_t bytes[kDiscHeaderSize];
  // A file shorter than the header is refused here. A result of 1 only means that 168 bytes were
  // read, not that they are valid.
  uint32_t got = a_file_read(&f, bytes, kDiscHeaderSize);
  a_file_close(&f);
  if (got != kDiscHeaderSize) return 0;
  setup_header_from_bytes(bytes, header);
  return 1;
}

void setup_make_install_path() {
  // Every folder above the install folder, then the folder itself.
  a_file_make_path(E().install.c_str());
  a_file_mkdir(E().install.c_str());
}

int setup_install(const char* install_folder, const char* source_folder, const char* uninstall_name,
                  setup_disc_callback disc_cb, setup_progress_callback progress_cb) {
  Engine& e = E();
  if (disc_cb) e.disc_cb = disc_cb;
  if (progress_cb) e.progress_cb = progress_cb;
  e.running = 0;
  e.stop = 0;
  if (!install_folder || !source_folder || std::strlen(install_folder) > kPathMax ||
      std::strlen(source_folder) > kPathMax)
    return 0;
  e.install = install_folder;
  e.source = source_folder;
  // Control characters are refused because the folder text goes on into registry values and
  // shortcuts.
  if (e.install.empty() || HasControl(e.install)) return 0;
  size_t last = a_path_last_separator(e.source);
  if (!e.source.empty() && last == e.source.size() - 1 && e.source.back() == '\\') e.source.pop_back();
  // A trailing separator on the install folder would make every record path begin with two.
  last = a_path_last_separator(e.install);
  // Several trailing separators are removed one by one, but a lone one is kept, so that the root
  // "/" does not become an empty path.
  while (e.install.size() > 1 && last == e.install.size() - 1) {
    e.install.pop_back();
    last = a_path_last_separator(e.install);
  }

  if (!setup_read_header(e.source.c_str(), &e.header)) return 0;
  // This also fills e.program, which IsRunnable needs during the extraction.
  if (!setup_header_valid(e.header) || !setup_relative_path_ok(setup_field_text(e.header.program), &e.program)) {
    Box("error", "data error");
    return 0;
  }
  // Begun only after all the checks, so the returns above need no rollback, and before the install
  // folder is made, so that its creation comes under the journal.
  setup_undo_begin();
  setup_make_install_path();

  for (e.disc_index = 0; e.disc_index < e.header.disc_count; ++e.disc_index) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "\\cd%u", e.disc_index + 1);
    std::string name = e.source + suffix;
    // The same name is tried again for as long as the callback answers non-zero; 0 gives up and
    // rolls everything back.
    while (!a_file_open_read(&e.disc, name.c_str())) {
      if (!e.disc_cb(static_cast<int>(e.disc_index))) {
        CloseOutput();
        setup_undo_rollback();
        return 0;
      }
    }
    int ok = setup_extract_disc();
    a_file_close(&e.disc);
    if (!ok) {
      // When stop is set, either the user cancelled or the write error has already shown its own
      // box, so this one is only for bad records.
      if (!e.stop) Box("error", "data error");
      CloseOutput();
      setup_undo_rollback();
      return 0;
    }
  }
  // The stream may end without a close record, and the last file has to be closed before the
  // uninstall entry and shortcuts refer to it.
  CloseOutput();
  std::string program = setup_field_text(e.header.program);
  setup_finish(e.install.c_str(), setup_field_text(e.header.company).c_str(),
               setup_field_text(e.header.product).c_str(), program.c_str(),
               setup_field_text(e.header.uninstall_key).c_str(), uninstall_name, 1);
  return 1;
}

int setup_extract_disc() {
  Engine& e = E();
  e.stop = 0;
  // Only the first disc file carries the header; in the others the first opcode is at offset 0.
  uint32_t pos = e.disc_index == 0 ? kDiscHeaderSize : 0;
  auto* in = static_cast<uint8_t*>(A_ALLOC(kDiscMaxRecord));
  auto* outb = static_cast<uint8_t*>(A_ALLOC(kDiscMaxPayload + 1));
  // Frees both buffers and passes the result through. Every return below must go through it, or
  // the buffers leak.
  auto finish = [&](int result) {
    if (in) A_FREE(in);
    if (outb) A_FREE(outb);
    return result;
  };
  if (!in || !outb) return finish(0);
  auto bad_data = [&] {
    CloseOutput();
    return finish(0);
  };
  for (;;) {
    uint8_t op = 0;
    // Running out of data where an opcode would start ends the disc normally, just as kOpEnd does;
    // inside a record it is bad data.
    if (!a_file_seek(&e.disc, pos) || a_file_read(&e.disc, &op, 1) != 1) return finish(1);
    ++pos;
    if (op >= kOpFolder && op <= kOpData) {
      uint8_t lb[4];
      if (a_file_read(&e.disc, lb, 4) != 4) return bad_data();
      uint32_t len = lb[0] | (lb[1] << 8) | (lb[2] << 16) | (static_cast<uint32_t>(lb[3]) << 24);
      // The next opcode's offset must still be a 32-bit file offset.
      if (len > kDiscMaxRecord || pos > UINT32_MAX - 4 - len || a_file_read(&e.disc, in, len) != len) return bad_data();
      // Moves past the length and the payload: with the opcode at 168 and len = 100, pos goes from
      // 169 to 273. The check above tests len against kDiscMaxRecord first, so its own subtraction
      // cannot wrap.
      pos += 4 + len;
      // This is the room offered to zlib; a payload that inflates to more makes the call fail and
      // the record count as bad.
      unsigned long out_len = kDiscMaxPayload;
      if (setup_uncompress(outb, &out_len, in, len) != Z_OK) return bad_data();
      // The path bytes of folder and file records count as well as file data, so the header's
      // total must include them for the percentage to end at 100.
      e.running += out_len;
      if (op == kOpFolder || op == kOpFile) {
        std::string relative;
        if (!setup_record_path(std::string_view(reinterpret_cast<char*>(outb), out_len), &relative) ||
            e.install.size() + 1 + relative.size() > kPathMax || !NoLinkBelow(e.install, relative))
          return bad_data();
        std::string path = e.install + "\\" + relative;
        if (op == kOpFolder) {
          a_file_mkdir(path.c_str());
        } else {
          // A new file record ends the previous file, so a close record between two files is not
          // required.
          CloseOutput();
          if (!a_file_open_write(&e.out, path.c_str())) {
            Box("Error", "Create File Fail");
            e.stop = 1;
          } else if (IsRunnable(relative)) {
            SetRunBit(e.out.fp);
          }
        }
      } else if (out_len > 0 && !a_file_write(&e.out, outb, static_cast<uint32_t>(out_len))) {
        e.stop = 1;
        Box(B5("磁碟錯誤!"), B5("無法寫入磁碟"));
      }
    } else if (op == kOpClose) {
      CloseOutput();
    } else if (op == kOpEnd) {
      return finish(1);
    }
    // The total cannot be 0 here, because setup_header_valid refused that. With 50 bytes done of
    // 200 this gives 25; a total that is too small gives more than 100, so the value is limited
    // before the cast to int.
    uint64_t percent = e.running * 100 / e.header.total;
    if (!e.progress_cb(static_cast<int>(percent > 0x7FFFFFFF ? 0x7FFFFFFF : percent))) e.stop = 1;
    // Checked after the callback, so a failed write and a cancel leave by the same way, with the
    // output closed before the rollback.
    if (e.stop) {
      CloseOutput();
      return finish(0);
    }
    // Extraction runs on the thread that owns the windows, so repaints and clicks on the cancel
    // button are handled only between records.
    plat::PumpMessages();
  }
}

void setup_finish(const char* folder, const char* company, const char* product, const char* program,
                  const char* uninstall_key, const char* uninstall_name, int desktop) {
  setup_register_uninstall(company, product, uninstall_key, folder, "uninstall.exe");
  std::string f = folder, c = company, p = product;
  std::string game = f + "\\" + program;
  std::string group;
  std::string programs;
  if (setup_get_programs_folder(nullptr, &programs)) {
    // a_file_make_path makes the folders above the path it gets, so the extra "\x" makes it
    // include the programs folder itself.
    a_file_make_path((programs + "\\x").c_str());
    // The company folder has to exist before the product folder inside it can be made.
    a_file_mkdir((programs + "\\" + c).c_str());
    group = programs + "\\" + c + "\\" + p;
    a_file_mkdir(group.c_str());
    MakeShortcut(f + "\\uninstall.exe", f, uninstall_name, group + "\\" + uninstall_name + ".lnk");
    MakeShortcut(game, f, p, group + "\\" + p + ".lnk");
  }
  // The desktop is the user's own folder: it is never made here, and without one there is no shortcut.
  std::string desk;
  if (desktop && setup_get_desktop_folder(nullptr, &desk)) MakeShortcut(game, f, p, desk + "\\" + p + ".lnk");
}

void setup_register_uninstall(const char* company, const char* product, const char* uninstall_key, const char* folder,
                              const char* uninstaller) {
  std::string key = std::string(kUninstallRoot) + "\\" + uninstall_key;
  // The key must exist before the values are set. Doing it as a separate step also lets a rollback
  // remove the parent keys that were created for it.
  RegCreateUndoable(key);
  std::string native_folder = a_path_native(folder);
  // Quoted as one word because the install folder may contain spaces.
  std::string uninstall = QuotedCommand(native_folder + "/" + a_path_native(uninstaller));
  RegSetUndoable(key, "DisplayName", product);
  RegSetUndoable(key, "company", company);
  RegSetUndoable(key, "path", a_path_from_native(native_folder));
  RegSetUndoable(key, "UninstallString", a_path_from_native(uninstall));
}

int setup_create_shortcut(const char* target, const char* arguments, int hotkey, const char* icon, int icon_index,
                          int show_cmd, const char* working_folder, const char* description, const char* link) {
  if (!target || !*target || !link || !*link) return plat::kShortcutBadArgument;
  plat::ShortcutInfo info;
  // Paths become native paths and plain texts become UTF-8. Arguments passed as null leave their
  // fields at the defaults of ShortcutInfo.
  info.target = a_path_native(target);
  if (arguments) info.arguments = plat::Big5ToUtf8(arguments);
  info.hotkey = hotkey & 0xFFFF;
  if (icon) info.icon = a_path_native(icon);
  info.icon_index = icon_index;
  info.show_cmd = show_cmd;
  if (working_folder) info.working_dir = a_path_native(working_folder);
  if (description) info.description = plat::Big5ToUtf8(description);
  int r = plat::CreateShortcut(info, a_path_native(link));
  if (r != plat::kShortcutOk) std::printf("CreateShortcut failed, rc(%x),%x\n", r, r);
  return r;
}

int setup_get_programs_folder(plat::Window*, std::string* path) {
  std::string p = plat::GetSpecialFolderPath(plat::SpecialFolder::Programs);
  if (p.empty()) return 0;
  *path = a_path_from_native(p);
  return 1;
}

int setup_get_desktop_folder(plat::Window*, std::string* path) {
  std::string p = plat::GetSpecialFolderPath(plat::SpecialFolder::Desktop);
  struct stat st {};
  // stat follows links, so a desktop that is a link to a folder is accepted; on failure *path is
  // left as it was.
  if (p.empty() || stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
  *path = a_path_from_native(p);
  return 1;
}
