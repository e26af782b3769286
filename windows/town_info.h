// TownInfo, the data of the town information magazine: the feature table "town\00.b" and the article
// table of the current issue, the rules that decide which features the game state offers, and the
// list laid out in its text texture (titles and the two headings' places), with the look-up by id.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "windows/win_sprite.h"
#include "windows/win_text_texture.h"

// One feature (id 50-99) or article (id 1-49).
struct TownInfoEntry {
  int id = 0;
  int date = 0;  // yyyymmdd of the event the entry announces; 0 none
  int hot_x = 0, hot_y = 0;
  int light_x = 0, light_y = 0;  // the spot's highlight in the window's sheet
  int hot_w = 0, hot_h = 0;
  int height = 0;  // of the entry's picture
  std::string key, title, text_a, text_b;
};

class TownInfo {
 public:
  static constexpr int kMaxRead = 24;
  static constexpr int kTextBytes = 126;
  static constexpr int kLastIssue = 32;
  static constexpr int kListX = 24, kLineH = 16;

  // A place in the list: the title's rectangle in the text texture and its entry.
  struct Line {
    int x, y, w, h;
    const TownInfoEntry* entry;
  };

  static constexpr int kViewW = 360, kViewH = 368, kViewY = 56;

  TownInfo();
  ~TownInfo();
  TownInfo(const TownInfo&) = delete;
  TownInfo& operator=(const TownInfo&) = delete;

  // The issue out in the given month count (April 2001 = 1): a new one every three months, at most 32.
  static int IssueOf(int month_count);

  // Reads both tables, removes the features the game state does not offer and lays the list out.
  // 0, or 0xFFFF when a table is missing (reported; the list stays empty).
  int Build(int issue, int win_x, int win_y, int32_t win_tex);
  int LoadTokusyuu();
  int LoadKiji(int issue);
  // Empties every feature whose key is that of feature n.
  int RemoveFeature(int n);
  // Offers feature 12 for two weeks when the daughter qualifies (once: its cell is set).
  int UpdateFeature12();
  // 0 with the entry of the id copied, or 0xFFFF with out cleared.
  int FindEntry(int id, TownInfoEntry* out) const;

  // Shows the list (id 0) or the entry's picture from its top; height: what the view can scroll.
  int Show(int id, int* height = nullptr);
  // Scrolls the view to 16 * position pixels.
  int Scroll(int position);
  // The mouse over the view at scroll position p: on the list, the id of a title released on (out: its
  // entry), highlighting the one under the mouse; on a picture, 0 when its spot is released on (or the
  // right button pressed, out untouched); -1 otherwise.
  int HitTest(int position, TownInfoEntry* out);
  int GetShownId() const { return shown_; }
  int SetLayer(int depth);
  int Redraw();
  const WinSprite& View() const { return view_; }
  int HoverIndex() const { return hover_; }

  const std::vector<TownInfoEntry>& Features() const { return features_; }  // empty slots have id 0
  const std::vector<TownInfoEntry>& Articles() const { return articles_; }
  const std::vector<Line>& Lines() const { return lines_; }
  int Heading2Y() const { return heading2_y_; }
  int Issue() const { return issue_; }
  int32_t TextTexture() const { return text_.Handle(); }

 private:
  int LoadTable(const char* path, bool features, std::vector<TownInfoEntry>* out, const char* caption,
                const std::string& missing);
  void RemoveByRules(int week);
  void Layout();
  void DrawTitles(int id, const TpxColor& colour);
  void ClearPicture();

  int win_x_ = 0, win_y_ = 0;
  int32_t win_tex_ = 0;
  WinTextTexture text_;
  WinSprite view_;
  int32_t picture_ = 0;
  std::vector<TownInfoEntry> articles_, features_;
  std::vector<Line> lines_;
  int heading2_y_ = 0;
  int hover_ = -1;
  int issue_ = 0;
  int shown_ = 0;
};
