// The GUI host: one Dear ImGui context drawing over the main window (window.h) through its
// SDL_Renderer, for everything the window system drew in the original: message boxes, dialogs, the
// menu bar and the installer's panels. The game and the installer each create one, configured at
// creation (HostConfig): the face, whether a menu strip exists, what is drawn under the GUI.
//
// What it promises:
// - Text is UTF-8 (convert Big5 with Big5ToUtf8 first). The face is the configured family (the game's
//   Kai face "AR PL UKai TW", the installer's Ming face "AR PL UMing TW"), found with fontconfig; its
//   atlas holds only the glyphs of the texts registered with UseText, and is rebuilt when a text brings
//   new ones. Register every text before the frame that draws it.
// - Coordinates are the renderer's logical pixels (window_sdl.h): the client area (the game's 800 x 600
//   or the installer's screen-covering window) with, windowed, the menu bar's strip above it, so the
//   client area starts ClientTop() rows down.
// - RunModal is the nested modal loop: it keeps pumping the window's events and redrawing the last
//   presented frame with the GUI over it until the step says it is done. The program does not advance
//   meanwhile; the window's own events (activation, paint, a raise by a second start) are still handled
//   or queued, and input goes to the GUI only. It redraws at 60 frames a second while events arrive,
//   and four times a second while nothing happens. The system arrow shows while it runs and is put back
//   as it was after.
// - Without an open window, Init fails and nothing is drawn.
// What it never does: call into the program, or keep state of the program's (beyond its hooks).
#pragma once
#include <functional>
#include <string>
#include <string_view>

struct ImFont;

namespace plat::gui {

inline constexpr char kKaiFace[] = "AR PL UKai TW";
inline constexpr char kMingFace[] = "AR PL UMing TW";

struct HostConfig {
  std::string face = kKaiFace;
  // The window's menu-bar strip (DrawStrip) exists: the game's windowed menu bar.
  bool menu_strip = true;
  // The classic colours (the installer's panels) instead of the dark ones.
  bool classic_style = false;
  // The GUI takes every input event, also outside the modal loop (a program that is only GUI), and a
  // close request of the window calls on_close instead of becoming a message.
  bool owns_input = false;
  std::function<void()> on_close;
  // Renderer drawing under the GUI layer on every present (pictures of the program's windows).
  std::function<void()> underlay;
  // GUI drawn at the start of every modal frame, under the box (the program's windows, inert).
  std::function<void()> modal_base;
  // Called once the screen is composed, before it is shown (screen shots).
  std::function<void()> on_composed;
};

// Creates the ImGui context on the open window's renderer (idempotent: a host already made keeps its
// configuration). False when no window is open. Without a configuration: the game's host.
bool Init();
bool Init(const HostConfig& config);
// Destroys the context (before the window closes; CloseWindow callers do this first).
void Shutdown();
bool Ready();

// Registers texts that will be drawn (UTF-8). New glyphs rebuild the atlas before the next frame.
void UseText(std::string_view utf8);
// The face at its standard size (a 16-pixel em); null before Init.
ImFont* Face();
// The family of the face loaded (the configured one, or ImGui's own font when it is missing).
const std::string& FontFamily();

// One GUI frame over the last presented game frame: draw() issues ImGui calls between the frame's
// begin and end; the result is shown at once.
void DrawFrame(const std::function<void()>& draw);

// The height of a row of framed widgets (a menu bar) with the face, in whole pixels; 0 before Init.
int FrameHeightPx();

// The window's menu-bar strip (window.h SetWindowMenuBar): one GUI frame from draw() rendered into a
// layer of its own, height rows, which the window shows above the client area on every windowed
// present from then on. Drawing it again replaces it. False when the host is not ready or has no strip.
bool DrawStrip(int height, const std::function<void()>& draw);
// Takes the strip away (the window shrinks back to the client area).
void RemoveStrip();

// The nested modal loop: calls step() once per GUI frame (between begin and end of that frame) until it
// returns true. Returns false without running when the host is not ready.
bool RunModal(const std::function<bool()>& step);

// Keys pressed since the previous GUI frame (SDL scan codes). A press and release that arrive between
// two frames still count, which ImGui's own key state would miss.
bool KeyPressedThisFrame(int sdl_scancode);

// Test hook: called once per modal frame after the step, with the frame number from 0, so that a test
// can push events or read pixels while a box is up. Empty: none.
void SetModalFrameHook(std::function<void(int frame)> hook);

}  // namespace plat::gui
