// The installer's front end: windows, dialogs, slideshow and the steps after the engine.
#include "installer/a_install/setup_front.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "installer/a_install/setup_lib.h"
#include "installer/a_install/setup_undo.h"
#include "installer/a_lib/a_file.h"
#include "installer/a_lib/a_graph.h"
#include "installer/a_lib/a_path.h"
#include "installer/a_lib/a_wingdi.h"
#include "platform/big5.h"
#include "platform/disk.h"
#include "platform/msgbox.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/test_settings.h"

namespace {

// Runs the installer from command line to exit code: setup_run opens the window,
// setup_choose_folder reads the header and asks for a target, setup_install does the extraction,
// and CompleteInstall adds the data folder and the last files. The window procedures and the
// progress callback work together through setup_front() and the globals here: the cancel button
// clears continue_flag, the callback returns it, and the engine stops on 0. The engine's journal
// stays open until CompleteInstall has succeeded, so a failure there can still be rolled back.
a_graph g_back;
bool g_static_done = false;
// Filled by setup_choose_folder and read again by CompleteInstall and the success box; the engine
// reads its own copy from the disc.
setup_disc_header g_header;
int g_reports = 0;
// -1 never matches, because g_reports is raised from 0 before the comparison. A value of 3 posts
// the cancel command at the third progress report.
int g_cancel_after = -1;

const char* const kGameKey = "Software\\MORVEL\\Corvanta5";
const char* const kGameVersionKey = "Software\\MORVEL\\Corvanta5\\1.00.0000";

void setup_release_back_image() { a_graph_free(&g_back); }

bool HasControl(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// Cuts Big5 text to at most n bytes without splitting a double-byte character.
std::string CutBig5(const std::string& s, size_t n) {
  size_t i = 0;
  while (i < s.size()) {
    // A lead byte with nothing after it counts as one byte. With n = 5, three double-byte
    // characters are cut to 4 bytes, since the third would end at 6.
    size_t step = plat::IsBig5Lead(static_cast<uint8_t>(s[i])) && i + 1 < s.size() ? 2 : 1;
    if (i + step > n) break;
    i += step;
  }
  return s.substr(0, i);
}

// The empty test comes first because size() - 1 would wrap around on an empty string.
bool EndsWithSeparator(const std::string& s) { return !s.empty() && a_path_last_separator(s) == s.size() - 1; }

plat::DialogTemplate FolderDialog() {
  plat::DialogTemplate t;
  t.id = kFolderDialog;
  t.title = B5("請選擇安裝路徑");
  t.width = 226;
  t.height = 53;
  t.controls = {
      {kFolderEdit, plat::ControlKind::Edit, setup_front().install_folder, {7, 7, 157, 14}},
      {kBrowseButton, plat::ControlKind::Button, B5("瀏覽"), {169, 7, 50, 14}},
      {kOkButton, plat::ControlKind::DefaultButton, B5("確定"), {59, 32, 50, 14}},
      {kCancelButton, plat::ControlKind::Button, B5("取消"), {119, 32, 50, 14}},
  };
  return t;
}

plat::DialogTemplate ProgressDialog() {
  plat::DialogTemplate t;
  t.id = kProgressDialog;
  t.caption = false;
  t.width = 203;
  t.height = 32;
  return t;
}

void LoadPicture(int number) {
  a_graph_free(&g_back);
  std::string path = std::string("pic\\") + a_num_text(number, 2, 1) + ".tga";
  a_graph_load_tga(&g_back, path.c_str(), nullptr);
}

// The steps after the engine. False when one of them failed.
bool CompleteInstall() {
  setup_front_state& s = setup_front();
  std::string data = s.source_folder;
  // The last byte alone does not settle it: 0x5C can also be the second byte of a Big5 character,
  // so the separator lookup has to agree.
  if (EndsWithSeparator(data) && data.back() == '\\') data.pop_back();
  if (!a_file_copy_tree((data + "\\data").c_str(), s.install_folder.c_str())) return false;
  a_file f;
  a_file_init(&f);
  std::string dat = s.install_folder + "\\uninstall.dat";
  if (!a_file_open_write(&f, dat.c_str())) return false;
  // Writes the whole 40-byte field, including the zero bytes after the text, so the file has a
  // fixed size.
  bool ok = a_file_write(&f, g_header.uninstall_key, kDiscFieldSize) == 1;
  // The close stands first in the expression so that it also runs after a failed write; a failed
  // close counts as a failure too.
  ok = a_file_close(&f) == 1 && ok;
  if (!ok) return false;
  std::string programs;
  const char* url = B5("Talmora官方網頁.url");
  // This step is optional: without a programs folder or the link file it is skipped, but once both
  // are there a failed copy fails the installation.
  if (setup_get_programs_folder(nullptr, &programs) && a_file_exists(url)) {
    std::string to =
        programs + "\\" + setup_field_text(g_header.company) + "\\" + setup_field_text(g_header.product) + "\\" + url;
    if (!a_file_copy(url, to.c_str())) return false;
  }
  return true;
}

}  // namespace

setup_front_state& setup_front() {
  static setup_front_state s;
  return s;
}

// Has to run before setup_run, which frees and loads g_back without initializing it. The flag
// keeps a second setup_main in the same process from registering the exit handler again.
void setup_static_init() {
  if (g_static_done) return;
  g_static_done = true;
  a_graph_init(&g_back);
  std::atexit(setup_release_back_image);
}

const char* setup_progress_text(int p) {
  if (p < 2) return B5("準備安裝中,請稍後.....");
  // The number of dots follows the remainder, so the text moves as the percentage rises: 47 % 5 =
  // 2 shows two dots.
  switch (p % 5) {
    case 0: return B5("本遊戲安裝約需二十分鐘，請耐心等候安裝中    ");
    case 1: return B5("本遊戲安裝約需二十分鐘，請耐心等候安裝中.   ");
    case 2: return B5("本遊戲安裝約需二十分鐘，請耐心等候安裝中..  ");
    case 3: return B5("本遊戲安裝約需二十分鐘，請耐心等候安裝中... ");
    default: return B5("本遊戲安裝約需二十分鐘，請耐心等候安裝中....");
  }
}

int setup_main(const std::string& command_line) {
  if (command_line.empty()) return 0;
  if (command_line.size() > kPathMax) {
    std::fprintf(stderr, "setup: the command line is longer than %zu bytes\n", kPathMax);
    return 2;
  }
  setup_static_init();
  // Clears what an earlier run in the same process left behind, such as the install folder and the
  // picture count.
  setup_front() = setup_front_state{};
  setup_front().source_folder = command_line;
  return setup_run();
}

int setup_run() {
  setup_front_state& s = setup_front();
  const std::optional<long> cancel_after = plat::GetTestSettings().cancel_after;
  g_cancel_after = cancel_after ? static_cast<int>(*cancel_after) : -1;
  g_reports = 0;
  a_graph_free(&g_back);
  a_graph_load_tga(&g_back, "pic\\01.tga", nullptr);
  s.main = a_wingdi_create_window(0, 0, 100, 100, setup_main_wnd_proc, "setup", kStylePopup | kStyleMaximize, nullptr);
  // attempted tells a run that ended before the engine started (exit code 0) from an installation
  // that failed or was cancelled (exit code 1).
  bool attempted = false, ok = false;
  if (setup_choose_folder()) {
    attempted = true;
    plat::Rect client = plat::GetClientRect(s.main);
    // The size must be stored before the strip is created, because the strip's Init handler places
    // it from these two values.
    s.width = client.Width();
    s.height = client.Height();
    s.strip = plat::CreateModelessDialog(ProgressDialog(), s.main, setup_progress_dlg_proc);
    // The button fills the 40 pixels to the right of the strip. In an 800 by 600 window the strip
    // runs from x = 200 to 560 and the button from 560 to 600, both from y = 500 to 530.
    plat::AddChildButton(s.main, kMainCancelButton, B5("取消"),
                         {s.width / 4 + s.width / 2 - 40, s.height - 100, s.width / 4 + s.width / 2, s.height - 70});
    plat::InvalidateWindow(s.main, false);
    s.continue_flag = 1;
    setup_count_pictures();
    // The null disc callback leaves the engine's current one in place, which is
    // setup_ask_next_disc unless an earlier call replaced it.
    ok = setup_install(s.install_folder.c_str(), s.source_folder.c_str(), B5("解除安裝"), nullptr, setup_on_progress) ==
         1;
    // The engine rolls back its own failures, but after its success the journal is still open, so
    // a failure in the completion steps has to be rolled back here.
    if (ok && !CompleteInstall()) {
      setup_undo_rollback();
      ok = false;
    }
    plat::DestroyWindow(s.strip);
    s.strip = nullptr;
    // After a cancel continue_flag is 0 and no failure box appears, since the user asked for the
    // stop.
    if (!ok && s.continue_flag) plat::MessageBox(B5("安裝失敗 !!"), B5("請重新安裝"), plat::MsgButtons::Ok);
  }
  plat::DestroyWindow(s.main);
  s.main = nullptr;
  a_graph_free(&g_back);
  if (ok) {
    // The trip to a native path and back gives the same form that setup_register_uninstall stores
    // under "path".
    std::string folder = a_path_from_native(a_path_native(s.install_folder));
    plat::RegSetString(plat::RegRoot::LocalMachine, kGameKey, "INSTALLDIR", folder);
    plat::RegCreateKey(plat::RegRoot::LocalMachine, kGameVersionKey);
    // Ends the chance to roll back, so it has to stay behind every step that can still turn ok to
    // false.
    setup_undo_commit();
    char text[256];
    std::snprintf(text, sizeof text, B5("請點桌面上的 %s 捷徑進入遊戲"), setup_field_text(g_header.product).c_str());
    plat::MessageBox(B5("安裝成功 !!"), text, plat::MsgButtons::Ok);
  }
  return ok || !attempted ? 0 : 1;
}

int setup_choose_folder() {
  setup_front_state& s = setup_front();
  // This only reads the header; setup_install validates it later. setup_field_text stops at 40
  // bytes, so a field without a zero byte can still be shown here.
  if (!setup_read_header(s.source_folder.c_str(), &g_header)) return 0;
  std::string company = setup_field_text(g_header.company), product = setup_field_text(g_header.product);
  std::string base = plat::GetSpecialFolderPath(plat::SpecialFolder::ProgramFiles);
  s.install_folder = base.empty() ? "C:\\Program Files\\" + company + "\\" + product
                                  : CutBig5(a_path_from_native(base) + "/" + company + "/" + product, kPathMax);
  // The result is the value the dialog procedure gives to EndDialog: 1 to go on, 0 for cancel or
  // close.
  return plat::RunModalDialog(FolderDialog(), s.main, setup_folder_dlg_proc);
}

int setup_check_disk_space() {
  setup_front_state& s = setup_front();
  // The division rounds down, so a partly filled last unit does not count: the smallest amount
  // that passes is 4513 * 1024000 = 4621312000 bytes.
  return plat::DiskFreeBytes(a_path_native(s.install_folder)) / kMbBytes >= kNeededMb ? 1 : 0;
}

// Reads edit 1000 into the install folder: cut to the buffer, made absolute (the shortcuts and the
// registry need a full path). False for an empty folder or one with control characters.
static bool ReadFolderEdit(plat::Window* w) {
  setup_front_state& s = setup_front();
  std::string text = CutBig5(plat::GetItemText(w, kFolderEdit), kPathMax);
  if (text.empty() || HasControl(text)) return false;
  std::string native = a_path_native(text);
  std::error_code ec;
  if (!native.empty() && native[0] != '/') {
    std::string abs = std::filesystem::absolute(native, ec).string();
    if (ec) return false;
    // The absolute path can be longer than the typed one, so it is cut a second time;
    // setup_install refuses a folder above kPathMax.
    text = CutBig5(a_path_from_native(abs), kPathMax);
  }
  s.install_folder = text;
  return true;
}

bool setup_folder_dlg_proc(plat::Window* w, plat::WinMsg msg, int id, plat::Painter*) {
  setup_front_state& s = setup_front();
  switch (msg) {
    case plat::WinMsg::Init: plat::SetItemText(w, kFolderEdit, s.install_folder); return true;
    case plat::WinMsg::Close: plat::EndDialog(w, 0); return true;
    case plat::WinMsg::Command:
      if (id == kOkButton) {
        // A folder text that names no folder has no free space: the same message as a full disk.
        if (ReadFolderEdit(w) && setup_check_disk_space()) {
          plat::EndDialog(w, 1);
        } else {
          char text[128];
          std::snprintf(text, sizeof text, B5("需要 %dMb 的磁碟空間"), static_cast<int>(kNeededMb));
          // The dialog stays open after this message, so another folder can be entered.
          plat::MessageBox(B5("硬碟空間不足"), text, plat::MsgButtons::Ok);
        }
      } else if (id == kCancelButton) {
        plat::EndDialog(w, 0);
      } else if (id == kBrowseButton) {
        std::string folder = s.install_folder;
        // A native root ("/") is a single character: any non-empty result counts.
        if (a_file_browse_folder(w, &folder) && !folder.empty()) {
          // The separator follows the style of the chosen path: "C:\Games" is joined with "\" and
          // "/home/games" with "/". A root that already ends in one gets no second.
          if (!EndsWithSeparator(folder)) folder += folder.find('/') != std::string::npos ? "/" : "\\";
          folder += setup_field_text(g_header.product);
          s.install_folder = CutBig5(folder, kPathMax);
          plat::SetItemText(w, kFolderEdit, s.install_folder);
        }
      }
      return true;
    default: return false;
  }
}

void setup_count_pictures() {
  setup_front_state& s = setup_front();
  s.picture_count = 0;
  for (int n = 1; n <= 100; ++n) {
    std::string path = std::string("pic\\") + a_num_text(n, 2, 1) + ".tga";
    // The first gap ends the count: with 01, 02 and 04 present the result is 2. Stopping at 100
    // limits it to 99 pictures.
    if (n == 100 || !a_file_exists(path.c_str())) break;
    ++s.picture_count;
  }
}

int setup_on_progress(int percent) {
  setup_front_state& s = setup_front();
  // The command is posted, not called, so it arrives through the engine's message pump and asks
  // the same question as a real click.
  if (++g_reports == g_cancel_after) plat::PostCommand(s.main, kMainCancelButton);
  // An unchanged percentage needs no repaint, but the flag must still be returned or a cancel
  // would go unnoticed until the next change.
  if (percent == s.last_percent) return s.continue_flag;
  s.last_percent = percent;
  // In 64 bits: a header total below the discs' real sum gives percentages far above 100.
  int64_t index = static_cast<int64_t>(percent) * (s.picture_count + 1) / 100 - 1;
  // With 9 pictures, 50 percent gives 50 * 10 / 100 - 1 = 4 and so file number 5. At 100 percent
  // the index is 9, which is not below the count, and the last picture stays.
  if (index != s.shown_index && index < s.picture_count) {
    s.shown_index = static_cast<int>(index);
    LoadPicture(index + 1);
    plat::InvalidateWindow(s.main, false);
  }
  plat::InvalidateWindow(s.strip, true);
  return s.continue_flag;
}

bool setup_progress_dlg_proc(plat::Window* w, plat::WinMsg msg, int, plat::Painter* dc) {
  setup_front_state& s = setup_front();
  switch (msg) {
    case plat::WinMsg::Init:
      s.last_percent = 0;
      plat::MoveWindow(w, {s.width / 4, s.height - 100, s.width / 4 + s.width / 2 - 40, s.height - 70});
      return true;
    case plat::WinMsg::Paint: {
      plat::Rect r = dc->Client();
      // The bar needs a value from 0 to 100 to stay inside the strip, while the reported
      // percentage can be far higher. In a strip 210 wide, 25 percent fills 200 * 25 / 100 = 50
      // pixels.
      int p = s.last_percent < 0 ? 0 : s.last_percent > 100 ? 100 : s.last_percent;
      // The progress bar under the text (16-bit value 31: blue).
      dc->FillRect({r.left + 5, r.top + 3, r.left + 5 + (r.Width() - 10) * p / 100, r.bottom - 3}, 0x00FF0000);
      // Drawn after the bar so that the text lies on top of it.
      a_wingdi_draw_text(dc, setup_progress_text(s.last_percent), 12, r, 255, kNoFill,
                         kDtCenter | kDtVCenter | kDtSingleLine);
      return false;
    }
    default: return false;
  }
}

bool setup_main_wnd_proc(plat::Window*, plat::WinMsg msg, int id, plat::Painter* dc) {
  setup_front_state& s = setup_front();
  switch (msg) {
    case plat::WinMsg::Paint: {
      plat::Rect r = dc->Client();
      a_wingdi_draw_image(dc, 0, 0, r.right, r.bottom, &g_back);
      return true;
    }
    case plat::WinMsg::Close: return true;  // the user cannot close it
    case plat::WinMsg::Command:
      // A yes only clears the flag. The engine learns of it from the next progress report, then
      // closes its output and rolls back.
      if (id == kMainCancelButton &&
          plat::MessageBox("", B5("確定取消嗎 ?"), plat::MsgButtons::YesNo) == plat::MsgAnswer::Yes)
        s.continue_flag = 0;
      return true;
    default: return false;
  }
}
