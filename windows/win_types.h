// The records and codes every window and part shares: the open block, the per-frame input record,
// the result block, window states, manager status codes, part types and part events.
#pragma once
#include <array>
#include <cstdint>

constexpr int32_t kWinTag = 0x1A;  // window handle = 0x1A0000 | slot
constexpr int kWinSlots = 16;
constexpr int kWinMinKind = 1;
constexpr int kWinMaxKind = 37;
constexpr int kWinFirstDepth = 4;  // the front window's sprite layer; 0-3 stay above every window

// Status codes of the window manager.
constexpr int kWinOk = 0;
constexpr int kWinNoSlot = 0x11110001;  // no empty slot, no window of the kind, not in the order
constexpr int kWinBadKind = 0x11110002;
constexpr int kWinBadHandle = 0x11110003;
constexpr int kWinOrderFull = 0x11110004;
constexpr int kWinAlreadyOpen = 0x11110005;
constexpr int kWinNotFound = 0xFFFF;

// Window states (BaseWin::GetState).
constexpr int kWinOpening = 16;
constexpr int kWinOpening2 = 32;
constexpr int kWinOpening3 = 48;
constexpr int kWinActive = 0;
constexpr int kWinCloseAsked = 0x40;
constexpr int kWinClosing2 = 80;
constexpr int kWinClosing3 = 96;
constexpr int kWinFinished = 255;

// Result codes (word 0 of a result block).
constexpr int32_t kWinResDecided = 0xAA01;
constexpr int32_t kWinResCancelled = 0xAA02;
constexpr int32_t kWinResTab = 0xAA03;
constexpr int32_t kWinResExtra = 0xAA04;
constexpr int32_t kWinResHover = 0xAAAA;
constexpr int32_t kWinResPicked = 0xAAF1;
constexpr int32_t kWinResPickedUnmet = 0xAAF0;

// What a window leaves in the input record's event for the manager.
constexpr int32_t kWinEvFoldMe = 2;
constexpr int32_t kWinEvDeleteMe = 3;

// Part events written into the input record.
constexpr int32_t kPartEvClose = 1;
constexpr int32_t kPartEvFold = 2;
constexpr int32_t kPartEvClick = 16;
constexpr int32_t kPartEvScroll = 32;
constexpr int32_t kPartEvHover = 48;
constexpr int32_t kPartEvSkill = 64;
constexpr int32_t kPartEvParam = 68;
constexpr int32_t kPartEvCard = 0xAA08;
constexpr int32_t kPartEvRow = 0xAA09;
constexpr int32_t kPartEvFile = 0xAA0A;

// Part type codes of WMpartsList::AddPart.
enum WMpartType : int {
  kPartCloseButton = 1,
  kPartFoldButton = 2,
  kPartImageButton = 8,
  kPartParaGauge = 16,
  kPartSkillIcon = 17,
  kPartStaticText = 32,
  kPartSelector = 48,
  kPartSel1Button = 64,
  kPartTexButton = 66,
  kPartTandTButton = 68,
  kPartJLListCard = 80,
  kPartScrollBar = 96,
  kPartImageStrip = 112,
  kPartItemPanel = 128,
  kPartParaBar = 144,
  kPartMimePart = 160,
  kPartFilePanel = 176,
  kPartStagePanel = 192,
  kPartSlider = 208,
  kPartCalendarCell = 224,
};

// The open block: the opener clears it, sets the kind and the fields that kind reads. Fields 8 and 9
// carry pointers, so this is a record of typed fields in the block's order rather than 18 ints.
struct WinOpenParam {
  int32_t handle = 0;  // written by WinMan::Open before the window's Open runs
  int32_t kind = 0;
  int32_t mode = 0;
  int32_t variant = 0;
  int32_t x = 0, y = 0;
  int32_t width = 0, height = 0;
  const char* text = nullptr;     // Big5
  const char* picture = nullptr;  // a picture code text
  int32_t value = 0;
  std::array<int32_t, 4> reserved{};
  int32_t modal = 0;
  int32_t kind_value = 0;
  int32_t count = 0;
};

// The record each window's Main gets, refilled by the manager for every window every frame.
struct WinInput {
  int32_t mouse_x = 0, mouse_y = 0;
  int32_t win_x = 0, win_y = 0;  // the window's stored rectangle
  int32_t spare = 0;
  int32_t event = 0;  // parts write their event; the window leaves 2 (fold me) or 3 (delete me)
  int32_t value = 0;
  int32_t detail = 0;   // button 1 left, 2 right, or a sub-code
  int32_t detail2 = 0;  // not cleared by the manager
  int32_t spare2 = 0;
  int32_t front = 0;     // the front window's handle
  int32_t hovered = 0;   // the front-most window under the mouse
  int32_t drag_bar = 0;  // the hovered window when the mouse is also in its drag bar
};

// A window's result block: word 0 the code, word 1 the value, the rest per kind.
using WinResult = std::array<int32_t, 16>;

constexpr int32_t WinMakeHandle(int slot) { return kWinTag << 16 | slot; }
