// The window logic of the dialog stand-in: window records, the message queue, the modal loop with its
// CV5_DIALOG steps, painting into PaintOps, and the folder browser dialog.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>

#include "platform/big5.h"
#include "platform/dialog_internal.h"
#include "platform/paths.h"
#include "platform/test_settings.h"
#include "platform/text_trim.h"

namespace plat {
namespace {

using dialog_detail::ScreenBackend;

// One scripted act: with press set, a command with this id; otherwise text to be put into control
// id.
struct Action {
  bool press = false;
  int id = 0;
  std::string text;  // Big5
};
using Step = std::vector<Action>;

// The window logic's shared state. windows owns the records, while posted and each record's owner
// hold bare pointers into it, so DestroyWindow has to clear those before it frees a window.
struct State {
  std::vector<std::unique_ptr<Window>> windows;
  std::deque<std::pair<Window*, int>> posted;
  std::deque<Step> steps;
  bool script_set = false;
  bool script_given = false;  // steps came from CV5_DIALOG or SetDialogScript: dialogs follow them
  bool screen_tried = false;
  std::unique_ptr<ScreenBackend> screen;
};

State& S() {
  static State s;
  return s;
}

// Digits only, so a sign fails. The limit is tested before each multiplication: v is at most
// 100000 there, the largest result is 1000009, and int cannot overflow. *id is written only on
// success.
bool ParseId(std::string_view s, int* id) {
  s = Trim(s);
  if (s.empty()) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9' || v > 100000) return false;
    v = v * 10 + (c - '0');
  }
  *id = v;
  return true;
}

// Semicolons part steps and commas part actions, so a text can contain neither. "5=abc,press
// 1;press 2" gives two steps: set control 5 and press 1, then press 2. On an error the steps
// completed before it stay in *steps.
bool ParseScript(std::string_view script, std::deque<Step>* steps, std::string* error) {
  steps->clear();
  while (!script.empty()) {
    size_t semi = script.find(';');
    std::string_view step_text = script.substr(0, semi);
    script = semi == std::string_view::npos ? std::string_view{} : script.substr(semi + 1);
    Step step;
    while (!step_text.empty()) {
      size_t comma = step_text.find(',');
      std::string_view item = step_text.substr(0, comma);
      step_text = comma == std::string_view::npos ? std::string_view{} : step_text.substr(comma + 1);
      if (Trim(item).empty()) continue;
      Action a;
      size_t eq = item.find('=');
      std::string_view t = Trim(item);
      if (eq == std::string_view::npos && t.substr(0, 6) == "press ") {
        a.press = true;
        if (!ParseId(t.substr(6), &a.id)) {
          if (error) *error = "bad control id in '" + std::string(t) + "'";
          return false;
        }
      } else if (eq != std::string_view::npos && ParseId(item.substr(0, eq), &a.id)) {
        // The text is taken untrimmed, unlike the id: "5= a" keeps its blank, and "5=" empties the
        // control.
        a.text = Utf8ToBig5(item.substr(eq + 1));
      } else {
        if (error) *error = "unknown action '" + std::string(t) + "' (use ID=TEXT or press ID)";
        return false;
      }
      step.push_back(std::move(a));
    }
    // Blank steps are dropped, so "press 1;;press 2" does not use up a round of the modal loop on
    // nothing.
    if (!step.empty()) steps->push_back(std::move(step));
  }
  return true;
}

// Takes the environment's script at most once. SetDialogScript sets script_set too, so a script
// given in code is not overwritten here. A malformed script ends the process with exit code 2.
void LoadEnvScript() {
  State& s = S();
  if (s.script_set) return;
  s.script_set = true;
  const std::optional<std::string>& env = GetTestSettings().dialog;
  if (!env) return;
  s.script_given = true;
  std::string error;
  if (!ParseScript(*env, &s.steps, &error)) {
    std::fprintf(stderr, "CV5_DIALOG: %s\n", error.c_str());
    std::exit(2);
  }
}

bool Scripted() {
  LoadEnvScript();
  return IsHeadless() || S().script_given;
}

ScreenBackend* Screen() {
  State& s = S();
  if (!s.screen_tried) {
    // Marked before the attempt, so a failed opening is not repeated; from then on the null screen
    // means headless.
    s.screen_tried = true;
    if (!GetTestSettings().headless) {
      s.screen = dialog_detail::OpenScreen();
      if (!s.screen) std::fprintf(stderr, "dialog: no display, running without a window\n");
      // The screen closes before the window and GUI host it stands on, which were made after this
      // state and would otherwise be gone before its destructor runs.
      if (s.screen) std::atexit([] { S().screen.reset(); });
    }
  }
  return s.screen.get();
}

// The first control with the id wins. The pointer goes into the controls vector, so adding a
// control may invalidate it.
Control* FindControl(Window* w, int id) {
  for (Control& c : w->controls)
    if (c.id == id) return &c;
  return nullptr;
}

// The records are held by unique_ptr, so the returned pointer stays good while the list grows,
// until DestroyWindow.
Window* AddWindow(std::unique_ptr<Window> w) {
  Window* raw = w.get();
  S().windows.push_back(std::move(w));
  Screen();
  return raw;
}

// Builds the record, centred on the screen, without listing it or calling its procedure; AddWindow
// and the caller do that.
std::unique_ptr<Window> FromTemplate(const DialogTemplate& t, Window* owner, WindowProc proc, Window::Kind kind) {
  auto w = std::make_unique<Window>();
  w->kind = kind;
  w->id = t.id;
  w->title = t.title;
  w->caption = t.caption;
  w->owner = owner;
  w->proc = std::move(proc);
  Rect screen = ScreenRect();
  int width = t.width * kDialogUnitPixels, height = t.height * kDialogUnitPixels;
  w->rect.left = screen.left + (screen.Width() - width) / 2;
  w->rect.top = screen.top + (screen.Height() - height) / 2;
  w->rect.right = w->rect.left + width;
  w->rect.bottom = w->rect.top + height;
  for (Control c : t.controls) {
    // A template rectangle holds width and height in right and bottom. {7, 136, 50, 14} therefore
    // becomes left 7, top 136, right 57, bottom 150, each times kDialogUnitPixels.
    c.rect = {c.rect.left * kDialogUnitPixels, c.rect.top * kDialogUnitPixels,
              (c.rect.left + c.rect.right) * kDialogUnitPixels, (c.rect.top + c.rect.bottom) * kDialogUnitPixels};
    w->controls.push_back(std::move(c));
  }
  return w;
}

void Deliver(Window* only) {
  State& s = S();
  // Handles only as many commands as were waiting at the start, so one posted by a procedure waits
  // for the next round and cannot keep this loop going. The queue is tested as well, because a
  // procedure may destroy a window and so remove its commands.
  for (size_t n = s.posted.size(); n > 0 && !s.posted.empty(); --n) {
    auto [w, id] = s.posted.front();
    s.posted.pop_front();
    if (only && w != only) {
      // A command for another window goes to the back of the queue; the count above keeps it from
      // being met again in this pass.
      s.posted.emplace_back(w, id);
      continue;
    }
    if (w->proc) w->proc(w, WinMsg::Command, id, nullptr);
  }
}

void PaintAll() {
  // Index loop: a paint procedure may create or destroy windows.
  for (size_t i = 0; i < S().windows.size(); ++i) {
    Window* w = S().windows[i].get();
    if (w->invalid) dialog_detail::Paint(w);
  }
}

// A control of another kind counts as missing, as does a null window, so the list functions need
// no checks of their own for these.
Control* FindList(Window* w, int id) {
  Control* c = w ? FindControl(w, id) : nullptr;
  return c && c->kind == ControlKind::ComboList ? c : nullptr;
}

// What a scripted run shows of a dialog's lists and read-only texts, once it has filled them.
void LogLists(const Window* w) {
  for (const Control& c : w->controls) {
    if (c.kind == ControlKind::ReadOnlyText)
      std::fprintf(stderr, "dialog: %d text %d:\n%s\n", w->id, c.id, Big5ToUtf8(c.text).c_str());
    if (c.kind != ControlKind::ComboList) continue;
    std::string line =
        "dialog: " + std::to_string(w->id) + " list " + std::to_string(c.id) + ": " + Big5ToUtf8(c.text) + " [";
    for (size_t i = 0; i < c.items.size(); ++i) line += (i ? " | " : "") + Big5ToUtf8(c.items[i]);
    std::fprintf(stderr, "%s]\n", line.c_str());
  }
  std::fflush(stderr);
}

// Repeats the top bits at the bottom so that the full range is reached: 31 gives 248 | 7 = 255, 16
// gives 128 | 4 = 132, and 0 stays 0.
uint8_t Expand5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }

}  // namespace

namespace dialog_detail {
const std::vector<std::unique_ptr<Window>>& Windows() { return S().windows; }

void Paint(Window* w) {
  // Cleared before the procedure runs, so an invalidation made while painting survives and brings
  // another paint later.
  w->invalid = false;
  Painter p(GetClientRect(w));
  if (w->proc) w->proc(w, WinMsg::Paint, 0, &p);
  w->ops = p.TakeOps();
  ++w->paints;
}
}  // namespace dialog_detail

// Records the image as its own RGBA copy, so the caller's pixels are not needed after the call. An
// unsupported depth, an empty size or null pixels records nothing.
void Painter::DrawImage(const Rect& dst, int width, int height, int bpp, int pitch, const uint8_t* pixels) {
  if (!pixels || width <= 0 || height <= 0 || (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)) return;
  PaintOp op;
  op.kind = PaintOp::Kind::Image;
  op.rect = dst;
  op.src_width = width;
  op.src_height = height;
  op.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  uint8_t* out = op.rgba.data();
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    for (int x = 0; x < width; ++x, out += 4) {
      switch (bpp) {
        // The byte is used directly as a grey level; no palette is looked up.
        case 8: out[0] = out[1] = out[2] = row[x]; break;
        case 16: {
          // Two bytes, low one first, with five bits per channel and the top bit ignored: 0x7C00
          // gives pure red, 255, 0, 0.
          unsigned v = row[x * 2] | (row[x * 2 + 1] << 8);
          out[0] = Expand5((v >> 10) & 31);
          out[1] = Expand5((v >> 5) & 31);
          out[2] = Expand5(v & 31);
          break;
        }
        default: {
          // Source bytes run blue, green, red. A fourth byte at 32 bits is skipped, and the result
          // is opaque whatever it held.
          const uint8_t* px = row + x * (bpp / 8);
          out[0] = px[2];
          out[1] = px[1];
          out[2] = px[0];
        }
      }
      out[3] = 255;
    }
  }
  ops_.push_back(std::move(op));
}

void Painter::FillRect(const Rect& r, uint32_t color) {
  PaintOp op;
  op.kind = PaintOp::Kind::Fill;
  op.rect = r;
  op.color = color;
  ops_.push_back(std::move(op));
}

void Painter::DrawText(std::string_view big5, std::string_view face, int height, const Rect& r, uint32_t color,
                       unsigned format) {
  PaintOp op;
  op.kind = PaintOp::Kind::Text;
  op.rect = r;
  op.text = std::string(big5);
  op.face = std::string(face);
  op.height = height;
  op.color = color;
  op.format = format;
  ops_.push_back(std::move(op));
}

// The first call may open the screen, since the answer depends on whether that works and not on
// the setting alone.
bool IsHeadless() { return Screen() == nullptr; }

Rect ScreenRect() {
  if (ScreenBackend* s = Screen()) return s->Screen();
  return {0, 0, 1024, 768};
}

Window* CreateMainWindow(std::string_view title, WindowProc proc) {
  auto w = std::make_unique<Window>();
  w->kind = Window::Kind::Main;
  w->title = std::string(title);
  w->caption = false;
  w->rect = ScreenRect();
  w->proc = std::move(proc);
  Window* raw = AddWindow(std::move(w));
  // The window is already listed when Init arrives, so the procedure can use the window functions
  // on it; painting comes after, and shows what Init set up.
  if (raw->proc) raw->proc(raw, WinMsg::Init, 0, nullptr);
  dialog_detail::Paint(raw);  // shown and updated
  return raw;
}

Window* CreateModelessDialog(const DialogTemplate& tmpl, Window* owner, WindowProc proc) {
  Window* raw = AddWindow(FromTemplate(tmpl, owner, std::move(proc), Window::Kind::Modeless));
  if (raw->proc) raw->proc(raw, WinMsg::Init, 0, nullptr);
  return raw;
}

// Runs the dialog until something calls EndDialog, then destroys it and returns the result. With a
// screen, each round paints, lets the backend run a frame and delivers commands; a scripted run
// plays one step per round instead.
int RunModalDialog(const DialogTemplate& tmpl, Window* owner, WindowProc proc) {
  Window* w = AddWindow(FromTemplate(tmpl, owner, std::move(proc), Window::Kind::Modal));
  std::fprintf(stderr, "dialog: %d %s\n", tmpl.id, Big5ToUtf8(tmpl.title).c_str());
  std::fflush(stderr);
  if (w->proc) w->proc(w, WinMsg::Init, 0, nullptr);
  LogLists(w);
  // Asked after Init, so a script set there still counts, and then fixed for this dialog. False
  // also means that a screen exists, which the Frame call below relies on.
  bool scripted = Scripted();
  while (!w->ended) {
    PaintAll();
    if (!scripted) {
      Screen()->Frame(w);
      Deliver(nullptr);
      continue;
    }
    // Commands posted earlier run before the next step, so the step acts on their outcome and is
    // not used up if they end the dialog.
    Deliver(nullptr);
    if (w->ended) break;
    State& s = S();
    // With no steps left the dialog is closed as if by the user. Should the procedure not end it,
    // result 0 is forced, so a scripted run cannot hang here.
    if (s.steps.empty()) {
      if (w->proc) w->proc(w, WinMsg::Close, 0, nullptr);
      if (!w->ended) EndDialog(w, 0);
      break;
    }
    // Taken off the queue before it is played: a press may open a nested modal dialog, which
    // continues with the steps that follow.
    Step step = std::move(s.steps.front());
    s.steps.pop_front();
    for (const Action& a : step) {
      if (w->ended) break;
      if (!a.press) {
        SetItemText(w, a.id, a.text);
      } else if (w->proc) {
        w->proc(w, WinMsg::Command, a.id, nullptr);
        // A press ends its step, so in "press 1,5=x" the text is not set. Whatever the press
        // posted is delivered before the next step.
        break;
      }
    }
  }
  // Read first, because DestroyWindow frees the record.
  int result = w->result;
  DestroyWindow(w);
  return result;
}

// The rectangle is stored as given, in the same units as the window's own; the dialog unit scaling
// of templates is not applied.
void AddChildButton(Window* parent, int id, std::string_view text, const Rect& r) {
  if (!parent) return;
  Control c;
  c.id = id;
  c.kind = ControlKind::Button;
  c.text = std::string(text);
  c.rect = r;
  parent->controls.push_back(std::move(c));
}

// Drops the window's waiting commands, clears it as owner of others and has the backend forget it,
// all before the record is freed. The procedure gets no message about it.
void DestroyWindow(Window* w) {
  if (!w) return;
  State& s = S();
  std::erase_if(s.posted, [w](const auto& p) { return p.first == w; });
  for (auto& other : s.windows)
    if (other->owner == w) other->owner = nullptr;
  if (s.screen) s.screen->Forget(w);
  std::erase_if(s.windows, [w](const std::unique_ptr<Window>& p) { return p.get() == w; });
}

// The client area is the whole window moved to the origin: {100, 50, 540, 370} gives {0, 0, 440,
// 320}.
Rect GetClientRect(const Window* w) { return w ? Rect{0, 0, w->rect.Width(), w->rect.Height()} : Rect{}; }
Rect GetWindowRect(const Window* w) { return w ? w->rect : Rect{}; }

void MoveWindow(Window* w, const Rect& r) {
  if (!w) return;
  w->rect = r;
  w->invalid = true;
}

void InvalidateWindow(Window* w, bool erase) {
  if (!w) return;
  w->invalid = true;
  // An erase request sticks: a later call without it does not cancel it.
  w->erase = w->erase || erase;
}

void PostCommand(Window* w, int id) {
  if (w) S().posted.emplace_back(w, id);
}

// One round for callers outside a modal loop. Painting comes last, so what the commands changed is
// painted in the same call.
void PumpMessages() {
  if (ScreenBackend* s = Screen()) s->Frame(nullptr);
  Deliver(nullptr);
  PaintAll();
}

std::string GetItemText(const Window* w, int id) {
  if (!w) return {};
  for (const Control& c : w->controls)
    if (c.id == id) return c.text;
  return {};
}

void SetItemText(Window* w, int id, std::string_view big5) {
  if (!w) return;
  if (Control* c = FindControl(w, id)) {
    c->text = std::string(big5);
    w->invalid = true;
  }
}

int ListAddItem(Window* w, int id, std::string_view big5) {
  Control* c = FindList(w, id);
  if (!c) return -1;
  const std::string key = FoldBig5Case(big5);
  // Keeps the items sorted without regard to case, which needs them sorted so beforehand. An equal
  // item goes after those present: "b" added to "a", "B" gets index 2. Later insertions may shift
  // a returned index.
  auto at = std::upper_bound(c->items.begin(), c->items.end(), key,
                             [](const std::string& k, const std::string& item) { return k < FoldBig5Case(item); });
  const int index = static_cast<int>(at - c->items.begin());
  c->items.insert(at, std::string(big5));
  w->invalid = true;
  return index;
}

bool ListSelectItem(Window* w, int id, int index) {
  Control* c = FindList(w, id);
  if (!c || index < 0 || static_cast<size_t>(index) >= c->items.size()) return false;
  // The selection is kept as a copy of the text, not as an index, so items added later do not
  // change it. The procedure is not notified.
  c->text = c->items[static_cast<size_t>(index)];
  w->invalid = true;
  return true;
}

int ListItemCount(const Window* w, int id) {
  const Control* c = FindList(const_cast<Window*>(w), id);
  return c ? static_cast<int>(c->items.size()) : 0;
}

std::string ListItemText(const Window* w, int id, int index) {
  const Control* c = FindList(const_cast<Window*>(w), id);
  if (!c || index < 0 || static_cast<size_t>(index) >= c->items.size()) return {};
  return c->items[static_cast<size_t>(index)];
}

// Only marks the window; RunModalDialog destroys it once the handler has returned, so the handler
// may go on using it. A second call replaces the result.
void EndDialog(Window* w, int result) {
  if (!w) return;
  w->ended = true;
  w->result = result;
}

int DialogId(const Window* w) { return w ? w->id : 0; }

const std::vector<PaintOp>& LastPaint(const Window* w) {
  // Static, so that the reference returned for a null window stays valid.
  static const std::vector<PaintOp> none;
  return w ? w->ops : none;
}
int PaintCount(const Window* w) { return w ? w->paints : 0; }

// Replaces the steps still waiting and shuts out the environment's script. Dialogs count as
// scripted from here on, even with an empty script, which makes each one close at once.
bool SetDialogScript(std::string_view script, std::string* error) {
  State& s = S();
  s.script_set = true;
  s.script_given = true;
  return ParseScript(script, &s.steps, error);
}

DialogTemplate FolderBrowserTemplate(std::string_view title) {
  DialogTemplate t;
  t.id = kFolderDialogId;
  t.title = std::string(title);
  t.width = 220;
  t.height = 160;
  // Rectangles are left, top, width, height in dialog units. The cancel button ends at 163 + 50 =
  // 213, level with the edit field's 7 + 206.
  t.controls = {
      {kFolderEditId, ControlKind::Edit, "", {7, 7, 206, 14}},
      {101, ControlKind::FolderList, "", {7, 26, 206, 100}, kFolderEditId},
      {kFolderUpId, ControlKind::Button, B5("上一層"), {7, 136, 50, 14}},
      {1, ControlKind::DefaultButton, B5("確定"), {109, 136, 50, 14}},
      {2, ControlKind::Button, B5("取消"), {163, 136, 50, 14}},
  };
  return t;
}

// Returns true only when an existing folder was confirmed; otherwise *native_path is left alone.
// Paths are UTF-8 here and Big5 inside the controls, hence the conversions at each crossing.
bool BrowseForFolder(Window* owner, std::string_view title, std::string* native_path) {
  namespace fs = std::filesystem;
  DialogTemplate t = FolderBrowserTemplate(title);
  std::error_code ec;
  std::string start = native_path ? *native_path : std::string();
  // A start that is empty or no folder falls back to HOME, then to the root. With ec a file system
  // error counts as no folder instead of throwing.
  if (start.empty() || !fs::is_directory(start, ec)) {
    const char* home = std::getenv("HOME");
    start = home ? home : "/";
  }
  std::string chosen;
  // Capturing locals by reference works because the window and its procedure are gone before
  // RunModalDialog returns.
  int r = RunModalDialog(t, owner, [&](Window* w, WinMsg msg, int id, Painter*) {
    switch (msg) {
      case WinMsg::Init: SetItemText(w, kFolderEditId, Utf8ToBig5(start)); return true;
      case WinMsg::Command:
        if (id == 1) {
          std::string path = Big5ToUtf8(GetItemText(w, kFolderEditId));
          // A path that is not a folder leaves the dialog open for another try.
          if (!path.empty() && fs::is_directory(path, ec)) {
            chosen = path;
            EndDialog(w, 1);
          }
        } else if (id == 2) {
          EndDialog(w, 0);
        } else if (id == kFolderUpId) {
          fs::path p = fs::path(Big5ToUtf8(GetItemText(w, kFolderEditId))).lexically_normal();
          // The parent of "/a/b/" is just "/a/b", so a trailing slash is removed first and one
          // press goes up to "/a". The root has no relative part and stays "/".
          if (p.has_relative_path() && p.filename().empty()) p = p.parent_path();
          SetItemText(w, kFolderEditId, Utf8ToBig5(p.parent_path().string()));
        }
        return true;
      case WinMsg::Close: EndDialog(w, 0); return true;
      default: return false;
    }
  });
  if (r != 1) return false;
  if (native_path) *native_path = chosen;
  return true;
}

}  // namespace plat
