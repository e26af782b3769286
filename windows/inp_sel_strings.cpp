// The name entry: its three pages of characters, the tabs, backspace and OK, the grid and the name
// drawn into textures of its own, and the refused-word test.
#include "windows/inp_sel_strings.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/app.h"
#include "platform/big5.h"

namespace {

// Each page: six rows of 18 two-byte characters (UTF-8 here, Big5 at run time).
constexpr const char* kPages[InpSelStrings::kTabs][InpSelStrings::kRows] = {
    {"一丁七九人刀十三下上凡刃士大女子小工", "中五仁元六公化友天幻文月水火王世主冬",
     "古右司史巧玉生白立休仲企光冰吉名妃好", "字守安老艾行作克兵冷利君妙宏廷志李男",
     "秀育良芊亞依佳兒夜官宜明服林法牧玩社", "者神芳芙花芬金阿青信保俊冠南品姿娃客"},
    {"建律流紅紀約美計軍郎音飛食香修倫唐哲", "員姬家容師旅浪紋記訊偉健務動商強教啟",
     "敏梅清理莉術野雪傑凱勝博婷惠斯智森畫", "程華閑雅傲愛會業瑞經義資農遊雷電零嘉",
     "夢榮漁爾碧福維豪銘鳳儀劍樂潔衛賢輝學", "戰燕築融錢靜龍環總霞職藍醫騎藝麗護魔"},
    {"　ＡＢＣＤＥＦＧ　　ａｂｃｄｅｆｇ　", "　ＨＩＪＫＬＭＮ　　ｈｉｊｋｌｍｎ　",
     "　ＯＰＱＲＳＴＵ　　ｏｐｑｒｓｔｕ　", "　ＶＷＸＹＺ　　　　ｖｗｘｙｚ　　　",
     "　０１２３４５６７８９　　　　　　　", "　＠．！？＋－＊／＝㊣★☆＃＄％＆　"},
};

// Matched only against the start of a name, so a name with one of these words further in passes.
constexpr const char* kRefused[] = {"小鳥", "陰莖", "老二", "睪丸", "陰道", "陰戶", "小穴"};

constexpr TpxColor kInk{255, 85, 57, 57};
constexpr int kFont24 = 3;

// Screen rectangles.
constexpr int kTabX = 176, kTabY = 88, kTabW = 64, kTabH = 32;
// The cells start 40 right of and 72 below the grid sprite's corner (216 - 176 and 192 - 120).
// GridInput and DrawGrid write these offsets as plain numbers, so moving either origin means
// changing them too.
constexpr int kGridX = 176, kGridY = 120;
constexpr int kCellsX = 216, kCellsY = 192, kCell = 24;
constexpr int kBackX = 544, kOkX = 624, kButtonY = 88, kButtonW = 64, kButtonH = 32;

// Tab sprite pieces.
enum { kStrip, kIndicator, kTabHover, kTabLabels };
// Button sprite pieces.
enum { kBackButton, kOkButton, kButtonHover, kBackLabel, kOkLabel };
// Grid sprite pieces.
enum { kGridBack, kCursor, kGridChars };

}  // namespace

int InpSelStrings::CodeAt(int tab, int row, int column) {
  if (tab < 1 || tab > kTabs || row < 0 || row >= kRows || column < 0 || column >= kColumns) return 0;
  const char* text = B5(kPages[tab - 1][row]);
  // Each character takes two bytes, so column 5 starts at byte 10. The length test below keeps a
  // row that converts to fewer bytes from being read past its end.
  const size_t at = static_cast<size_t>(column) * 2;
  if (std::strlen(text) < at + 2) return 0;
  // The casts stop a byte above 0x7F from being sign-extended into the higher bits; bytes 0xA4 and
  // 0x40 give 0xA440.
  return static_cast<uint8_t>(text[at]) << 8 | static_cast<uint8_t>(text[at + 1]);
}

int InpSelStrings::Create(int32_t panel_texture, int mode) {
  panel_tex_ = panel_texture;
  // Set before the pieces are made: the indicator's place and the page that CreateMojiWin draws
  // both depend on it.
  tab_ = 1;
  const int32_t t = panel_tex_;

  tabs_.Create(kLayer, kTabX, kTabY, 4);
  tabs_.Piece(kStrip) = {0, 0, t, 0, 704, 256, 32};
  tabs_.Piece(kIndicator) = {kTabW * (tab_ - 1), 0, t, 128, 800, kTabW, kTabH};
  tabs_.Piece(kTabHover) = {0, 0, t, 0, 800, 0, 0};
  tabs_.Piece(kTabLabels) = {0, 0, t, 0, 736, 256, 32};

  // This sprite sits at the screen's origin, so its pieces carry screen coordinates, while the tab
  // pieces are relative to the tab strip.
  buttons_.Create(kLayer, 0, 0, 5);
  buttons_.Piece(kBackButton) = {kBackX, kButtonY, t, 0, 768, kButtonW, kButtonH};
  buttons_.Piece(kOkButton) = {kOkX, kButtonY, t, 128, 768, kButtonW, kButtonH};
  buttons_.Piece(kButtonHover) = {0, 0, t, 0, 800, 0, 0};
  buttons_.Piece(kBackLabel) = {kBackX, kButtonY, t, 64, 768, kButtonW, kButtonH};
  buttons_.Piece(kOkLabel) = {kOkX, kButtonY, t, 192, 768, kButtonW, kButtonH};

  CreateMojiWin();
  CreateDispWin(mode);
  return 0;
}

void InpSelStrings::CreateMojiWin() {
  grid_tex_.Alloc(512, 256, "InpSelStrings::CreateMojiWin");
  grid_.Create(kLayer, kGridX, kGridY, 3);
  grid_.Piece(kGridBack) = {0, 0, panel_tex_, 296, 288, 512, 256};
  grid_.Piece(kCursor) = {0, 0, panel_tex_, 232, 192, 0, 0};
  grid_.Piece(kGridChars) = {0, 0, grid_tex_.Handle(), 0, 0, 512, 256};
  DrawGrid();
}

void InpSelStrings::CreateDispWin(int mode) {
  length_ = 0;
  name_tex_.Alloc(312, 56, "InpSelStrings::CreateDispWin");
  // Limits in bytes: 7 characters for a family or given name, 12 for the rest. Both are even and
  // leave room in name_ for the NUL, which AddChar relies on.
  max_ = mode == kFamilyName || mode == kGivenName ? 14 : 24;
  const int frame_y = mode == kFamilyName ? 544 : mode == kGivenName ? 600 : 656;
  name_sprite_.Create(kLayer, 216, 24, 2);
  name_sprite_.Piece(0) = {0, 0, panel_tex_, 296, frame_y, 312, 56};
  name_sprite_.Piece(1) = {0, 0, name_tex_.Handle(), 0, 0, 312, 56};
  DrawName();
}

int InpSelStrings::Main() {
  if (state_ == 0) {
    state_ = 1;
    return 0;
  }
  if (state_ == 2) return kInpSelDecided;
  // The textures are drawn again from tab_ and name_, which hold all that is needed for it. The
  // mouse is not looked at in this call.
  if (App.ScreenChanged) {
    if (tabs_.Exists()) tabs_.Piece(kIndicator).x = kTabW * (tab_ - 1);
    DrawGrid();
    DrawName();
    return 0;
  }
  GridInput();
  // The choice of OK is reported by the next call, through state_ 2; this one still returns 0.
  if (TabAndButtonInput()) state_ = 2;
  return 0;
}

void InpSelStrings::GridInput() {
  if (!grid_.Exists()) return;
  SprPart& cursor = grid_.Piece(kCursor);
  // Hidden first, so that the early returns below leave no cursor; the size is given back only at
  // the end, over a cell that can be chosen.
  Hide(cursor);
  if (!MouseIn(kCellsX, kCellsY, kColumns * kCell, kRows * kCell)) return;
  // The rectangle test above keeps both results inside the grid. A mouse at (270, 250) gives
  // column 54 / 24 = 2 and row 58 / 24 = 2, and the cursor goes to (88, 120) on the grid sprite.
  const int c = (Mouse().x - kCellsX) / kCell;
  const int r = (Mouse().y - kCellsY) / kCell;
  cursor.x = 40 + kCell * c;
  cursor.y = 72 + kCell * r;
  const int code = CodeAt(tab_, r, c);
  // This also catches the 0 that CodeAt gives where a page has no character.
  if (code <= 0x8140) return;
  cursor.src_x = Held() ? 264 : 232;
  cursor.src_y = 192;
  // The result is not needed: a click with the name full leaves the name as it was.
  if (Released()) AddChar(code);
  cursor.width = cursor.height = kCell;
}

bool InpSelStrings::TabAndButtonInput() {
  if (tabs_.Exists()) {
    SprPart& hover = tabs_.Piece(kTabHover);
    Hide(hover);
    for (int k = 1; k <= kTabs; ++k) {
      if (!MouseIn(kTabX + kTabW * (k - 1), kTabY, kTabW, kTabH)) continue;
      hover = {kTabW * (k - 1), 0, panel_tex_, 0, 800, kTabW, kTabH};
      // A click on the open tab draws nothing again. After a switch, GridInput picks from the new
      // page because it reads tab_ too.
      if (Released() && k != tab_) {
        tab_ = k;
        tabs_.Piece(kIndicator).x = kTabW * (k - 1);
        DrawGrid();
      }
      break;
    }
  }
  bool ok = false;
  // Stands in for the hover piece when there is no sprite, so backspace and OK still react.
  SprPart dummy{};
  SprPart& hover = buttons_.Exists() ? buttons_.Piece(kButtonHover) : dummy;
  Hide(hover);
  if (MouseIn(kBackX, kButtonY, kButtonW, kButtonH)) {
    hover = {kBackX, kButtonY, panel_tex_, 0, 800, kButtonW, kButtonH};
    if (Released()) DeleteChar();
  }
  if (MouseIn(kOkX, kButtonY, kButtonW, kButtonH)) {
    hover = {kOkX, kButtonY, panel_tex_, 0, 800, kButtonW, kButtonH};
    // OK is ignored while the name is empty, so a decided entry holds at least one character.
    if (Released() && length_ > 0) ok = true;
  }
  return ok;
}

int InpSelStrings::GetText(char* buffer) const {
  if (!buffer) return 0;
  const size_t n = std::min<size_t>(static_cast<size_t>(length_), 24);
  std::memcpy(buffer, name_.data(), n);
  buffer[n] = 0;
  return 0;
}

int InpSelStrings::AddChar(int code) {
  // Length and limit are both even, so one free byte means two. At 22 of 24 the character fills
  // bytes 22 and 23 and the NUL goes to byte 24. Before Create the limit is 0 and every character
  // is refused.
  if (length_ >= max_) return kFull;
  name_[static_cast<size_t>(length_)] = static_cast<char>(code >> 8 & 0xFF);
  name_[static_cast<size_t>(length_) + 1] = static_cast<char>(code & 0xFF);
  name_[static_cast<size_t>(length_) + 2] = 0;
  length_ += 2;
  DrawName();
  return 0;
}

int InpSelStrings::DeleteChar() {
  if (length_ < 1) return kFull;
  length_ -= 2;
  // Both bytes of the last character are cleared, since half of one would leave a broken code at
  // the end. Removing from length 6 clears bytes 4 and 5.
  name_[static_cast<size_t>(length_)] = name_[static_cast<size_t>(length_) + 1] = 0;
  DrawName();
  return 0;
}

int InpSelStrings::DrawGrid() {
  // Cleared first so that the characters of the former page do not show through. A tab_ of 0, its
  // value before Create, falls back to the first page.
  grid_tex_.Clear();
  for (int r = 0; r < kRows; ++r)
    grid_tex_.Draw(40, 72 + kCell * r, B5(kPages[tab_ >= 1 ? tab_ - 1 : 0][r]), kFont24, &kInk);
  return 0;
}

int InpSelStrings::DrawName() {
  name_tex_.Clear();
  if (length_ > 0) name_tex_.Draw(12, 16, name_.data(), kFont24, &kInk);
  return 0;
}

// Compares byte by byte and counts a match only when the whole word has been walked. A two-byte
// name stops at its NUL with i = 2, short of a four-byte word, and is not refused. Null gives 0.
int InpSelIsReservedName(const char* name) {
  if (!name) return 0;
  for (const char* word : kRefused) {
    const std::string w = B5(word);
    size_t i = 0;
    while (i < w.size() && name[i] && static_cast<uint8_t>(name[i]) == static_cast<uint8_t>(w[i])) ++i;
    if (i == w.size()) return 1;
  }
  return 0;
}
