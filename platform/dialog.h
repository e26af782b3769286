// The dialog and window stand-in (user32/GDI for the installer): top-level windows, modeless and modal
// dialogs described in code by their control ids, child buttons, and paint procedures that draw
// pictures and text into a Painter. Promises: a window procedure receives Init, Command, Paint and
// Close; painting happens only in PumpMessages (and in a modal loop), for windows that were invalidated;
// every modal dialog shown is logged to standard error as "dialog: ID TITLE" (UTF-8), followed by the
// text of its read-only text fields as "dialog: ID text CONTROL:" and the lines. Headless
// (CV5_HEADLESS=1) nothing is shown: modal dialogs follow the CV5_DIALOG steps, and with none left they
// are closed. With a display the same windows are drawn on SDL2 with Dear ImGui (dialog_screen.cpp).
// Texts are Big5; native paths are UTF-8.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// ComboList: a drop-down list with an editable text, its items kept sorted (letter case aside). Icon:
// the program's icon. ReadOnlyText: a multi-line, read-only, scrolling text field.
enum class ControlKind { Edit, Button, DefaultButton, Label, FolderList, ComboList, Icon, ReadOnlyText };

struct Control {
  int id = 0;
  ControlKind kind = ControlKind::Button;
  std::string text;                     // Big5
  Rect rect;                            // dialog units in a template; client pixels once the dialog exists
  int link = 0;                         // FolderList: the edit control that holds its folder
  std::vector<std::string> items = {};  // ComboList: the list, Big5, sorted
};

// One dialog unit is two pixels each way (a 8 x 16 base font).
constexpr int kDialogUnitPixels = 2;

struct DialogTemplate {
  int id = 0;
  std::string title;          // Big5
  int width = 0, height = 0;  // dialog units
  bool caption = true;
  std::vector<Control> controls;
};

enum class WinMsg { Init, Command, Paint, Close };

// Text layout flags of Painter::DrawText.
constexpr unsigned kTextCenter = 0x1, kTextVCenter = 0x4, kTextSingleLine = 0x20;

// One drawing step of a paint procedure, kept so the screen can draw it again and tests can read it.
struct PaintOp {
  enum class Kind { Image, Text, Fill } kind = Kind::Fill;
  Rect rect;
  int src_width = 0, src_height = 0;
  std::vector<uint8_t> rgba;  // Image: src_width x src_height, R, G, B, A
  std::string text;           // Text: Big5
  std::string face;           // Text: Big5 face name
  int height = 0;             // Text: character height in pixels
  uint32_t color = 0;         // 0x00BBGGRR
  unsigned format = 0;
};

// The device context of one paint.
class Painter {
 public:
  explicit Painter(Rect client) : client_(client) {}
  Rect Client() const { return client_; }
  // Draws the whole picture stretched into dst. Rows top-down, pitch bytes each; 32/24 bits are B, G, R(, A),
  // 16 bits 5-5-5, 8 bits grey (an 8-bit picture has no colour table here).
  void DrawImage(const Rect& dst, int width, int height, int bpp, int pitch, const uint8_t* pixels);
  void FillRect(const Rect& r, uint32_t color);
  void DrawText(std::string_view big5, std::string_view face_big5, int height, const Rect& r, uint32_t color,
                unsigned format);
  const std::vector<PaintOp>& Ops() const { return ops_; }
  std::vector<PaintOp> TakeOps() { return std::move(ops_); }

 private:
  Rect client_;
  std::vector<PaintOp> ops_;
};

class Window;
// Returns true when the message was handled. For Command, id is the control; Paint brings a Painter.
using WindowProc = std::function<bool(Window* w, WinMsg msg, int id, Painter* painter)>;

// A top-level pop-up covering the screen (the maximised window); shown at once.
Window* CreateMainWindow(std::string_view title, WindowProc proc);
// A modeless dialog owned by owner; its procedure gets Init before this returns.
Window* CreateModelessDialog(const DialogTemplate& tmpl, Window* owner, WindowProc proc);
// A modal dialog centred on the screen: runs until EndDialog and returns its result.
int RunModalDialog(const DialogTemplate& tmpl, Window* owner, WindowProc proc);
// A push button inside parent, at client pixels r; a click sends Command(id) to the parent.
void AddChildButton(Window* parent, int id, std::string_view text, const Rect& r);
void DestroyWindow(Window* w);

Rect ScreenRect();
Rect GetClientRect(const Window* w);  // (0, 0, width, height)
Rect GetWindowRect(const Window* w);  // screen pixels
void MoveWindow(Window* w, const Rect& screen_rect);
void InvalidateWindow(Window* w, bool erase);
// Queues a click on control id of w (as a user's click arrives).
void PostCommand(Window* w, int id);
// Delivers queued clicks and repaints invalidated windows; with a display also takes its input and
// draws a frame.
void PumpMessages();

std::string GetItemText(const Window* w, int id);
void SetItemText(Window* w, int id, std::string_view big5);

// The list of a ComboList control. Adding puts the item in its sorted place (ASCII letters compared
// without case, an equal item after the ones already there) and returns that index, -1 when w has no
// such list. Selecting an item makes it the control's text. A modal dialog's lists are logged after
// its Init as "dialog: ID list CONTROL: TEXT [ITEM | ITEM]" (UTF-8).
int ListAddItem(Window* w, int id, std::string_view big5);
bool ListSelectItem(Window* w, int id, int index);
int ListItemCount(const Window* w, int id);
std::string ListItemText(const Window* w, int id, int index);
void EndDialog(Window* w, int result);
int DialogId(const Window* w);

// What the last paint of w drew, and how many paints it had (for tests and the screen).
const std::vector<PaintOp>& LastPaint(const Window* w);
int PaintCount(const Window* w);

// The folder browser, a dialog of our own (id 9001) with Chinese buttons like every other text of the
// programs: starts at *native_path when it names a folder, else at the home folder. Returns true with
// the chosen folder.
constexpr int kFolderDialogId = 9001;
constexpr int kFolderEditId = 100;
constexpr int kFolderUpId = 103;
bool BrowseForFolder(Window* owner, std::string_view title, std::string* native_path);
// The browser's dialog: the folder edit, the list of its sub-folders, "up", OK and Cancel.
DialogTemplate FolderBrowserTemplate(std::string_view title);

// Replaces the CV5_DIALOG steps (tests). Returns false on a malformed script.
bool SetDialogScript(std::string_view script, std::string* error = nullptr);
// True when nothing is drawn (CV5_HEADLESS=1, or no display could be opened).
bool IsHeadless();

}  // namespace plat
