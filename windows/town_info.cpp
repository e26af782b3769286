// The town information data: the two ".b" tables (a feature's text B may follow its text A after a
// blank or after a comma, as in the issue files), the feature rules over the work cells, the week
// count and the daughter's flags and values, and the list drawn into the "TownInfo" text texture.
#include "windows/town_info.h"

#include <cstdio>
#include <cstring>

#include "core/message.h"
#include "core/pad.h"
#include "core/pkgf.h"
#include "core/str.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "script/meve_sys.h"
#include "windows/win_daughter.h"

namespace {

// Turns two text tables into the magazine's clickable list and shows an entry's picture in its
// place. Build reads both tables, empties the feature slots that the game state rules out, then
// draws the remaining titles into the text texture and records their rectangles. Show points the
// view at that texture or at a loaded picture, Scroll picks the visible rows, and HitTest maps the
// mouse back through the same scroll offset. The recorded lines point into the entry tables, so
// reloading a table calls for a new layout.
constexpr TpxColor kBlackText{255, 0, 0, 0};

// Without the event system a cell reads as 0, the same as an unset one.
int Cell(int n) {
  int32_t v = 0;
  if (cMeveSys) cMeveSys->Peek(n, &v);
  return v;
}

bool Flag(int n) { return cMusume && cMusume->Flags().Get(n) != 0; }

// The last week a cell offers its feature: the cell holds (start week * 100 + weeks) * 100.
int Deadline(int cell) {
  // A feature that starts in week 30 for 2 weeks is stored as 300200: d is 3002 and the result 30
  // + 2 = 32. An empty cell gives 0, so a positive week is already past it.
  const int d = Cell(cell) / 100;
  return d / 100 + d % 100;
}

// One separator character, never past the end of the line.
const char* Skip1(const char* p) { return *p ? p + 1 : p; }

// The remainder lets the rules use short numbers: id 62 and feature 12 both give "tt12".
std::string FeatureKey(int id) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "tt%02d", id % 50);
  return buf;
}

std::string ArticleKey(int issue, int id) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "t%02d%02d", issue, id % 50);
  return buf;
}

}  // namespace

TownInfo::TownInfo() {
  if (text_.Alloc(512, 1024, "TownInfo") != 0) text_.Release();
}

TownInfo::~TownInfo() { ClearPicture(); }

void TownInfo::ClearPicture() {
  if (picture_) TPXrelease(picture_);
  picture_ = 0;
}

int TownInfo::IssueOf(int month_count) {
  // Month counts 1 and 2 give issue 1, and 3 to 5 give issue 2.
  const int issue = month_count / 3 + 1;
  return issue < 1 ? 1 : issue > kLastIssue ? kLastIssue : issue;
}

int TownInfo::LoadTable(const char* path, bool features, std::vector<TownInfoEntry>* out, const char* caption,
                        const std::string& missing) {
  out->clear();
  PkgfFile* f = PKGFfopen(path, "rt");
  if (!f) {
    ReportMessage(caption, missing.c_str());
    return 0xFFFF;
  }
  char line[512];
  // Comment and blank lines do not count towards the kMaxRead entries.
  while (static_cast<int>(out->size()) < kMaxRead && PKGFfgets(line, sizeof line, f)) {
    STRdecodeLine(line);
    const char* p = line + STRskipSpace(line);
    if (*p == ';' || *p == '\0' || *p == '\r' || *p == '\n') continue;
    TownInfoEntry e;
    p += STRgetInt(p, &e.id);
    // The order of these pointers is the column order of the table; moving one shifts the meaning
    // of the numbers after it.
    for (int* v : {&e.hot_x, &e.hot_y, &e.light_x, &e.light_y, &e.hot_w, &e.hot_h, &e.height}) {
      p = Skip1(p);
      p += STRgetInt(p, v);
    }
    char text[kTextBytes + 1];
    p = Skip1(p);
    p += STRgetQuoted(p, text, sizeof text);
    e.title = text;
    // Without a comma right after the title, the entry keeps date 0 and empty texts.
    if (*p == ',') {
      p += 1;
      p += STRgetInt(p, &e.date);
      p = Skip1(p);
      p += STRgetQuoted(p, text, sizeof text);
      e.text_a = text;
      // Text B: after one separator; in the feature table also straight after text A.
      const char* b = p + STRskipSpace(p);
      if (!features || *b == ',') p = Skip1(b);
      p += STRgetQuoted(p, text, sizeof text);
      e.text_b = text;
    }
    e.key = features ? FeatureKey(e.id) : ArticleKey(issue_, e.id);
    out->push_back(std::move(e));
  }
  PKGFclose(f);
  return 0;
}

int TownInfo::LoadTokusyuu() {
  return LoadTable("town\\00.b", true, &features_, "TownInfo::LoadTokusyuu", B5("檔案town\\00.b無法開啟"));
}

int TownInfo::LoadKiji(int issue) {
  char path[32];
  std::snprintf(path, sizeof path, "town\\%02d.b", issue);
  char text[96];
  std::snprintf(text, sizeof text, B5("檔案%s無法開啟"), path);
  const int saved = issue_;
  issue_ = issue;  // the articles' keys carry it
  const int r = LoadTable(path, false, &articles_, "TownInfo::LoadKiji", text);
  if (r != 0) issue_ = saved;
  return r;
}

// Resets the slot instead of erasing it: its id becomes 0, which Layout skips, and the other
// entries stay where they are in memory.
int TownInfo::RemoveFeature(int n) {
  const std::string key = FeatureKey(n);
  for (TownInfoEntry& e : features_)
    if (e.key.compare(0, 4, key) == 0) e = TownInfoEntry{};
  return 0;
}

int TownInfo::UpdateFeature12() {
  // A non-zero cell means the offer was already made, so a later call cannot restart its period.
  if (Cell(312) != 0 || !cCalendar) return 0;
  int term = 0, year = 0, month = 0, day = 0;
  cCalendar->GetTerm(&term);
  cCalendar->GetDate(&year, &month, &day);
  if (term < 4 || (term == 4 && month != 3) || !Flag(87) || !Flag(85)) return 0;
  const int week = cCalendar->GetWeekCount();
  // Cell 156 set with flag 169 clear is enough. Otherwise the first four values must keep pace
  // with the weeks: in week 40, w is 4000 and the limits are 8000, 7200, 6400 and 4800.
  if (!(Cell(156) > 0 && !Flag(169))) {
    const int w = week * 100;
    if (!(DaughterParamValue(0x106) >= w * 20 / 10 && DaughterParamValue(0x105) >= w * 18 / 10 &&
          DaughterParamValue(0x104) >= w * 16 / 10 && DaughterParamValue(0x101) >= w * 12 / 10 &&
          DaughterParamValue(0x300) >= 5000 && DaughterParamValue(0x301) >= 0))
      return 0;
  }
  // Week 40 stores 400200, which Deadline reads as 42, so the feature is still listed in week 42.
  if (cMeveSys) cMeveSys->Poke(312, (week * 100 + 2) * 100);
  return 0;
}

void TownInfo::RemoveByRules(int w) {
  const int issue = issue_;
  auto outside = [&](int lo, int hi) { return issue < lo || issue > hi; };
  // Show stores issue * 100 here when a feature is opened (id 62 goes to cell 460, n = 12). An
  // opened feature thus stays in that issue's list and is dropped from the others.
  for (int n = 1; n <= 19; ++n) {
    const int c = Cell(448 + n);
    if (c != 0 && c != issue * 100) RemoveFeature(n);
  }
  if (outside(1, 4)) RemoveFeature(1);
  if (outside(9, 12)) RemoveFeature(2), RemoveFeature(3);
  if (outside(13, 16)) RemoveFeature(4);
  if (outside(21, 24)) RemoveFeature(5);
  if (outside(29, 32)) RemoveFeature(6);
  // Features 7 to 11 form a chain over cells 308 to 311: once a later cell is set, the features
  // before it go, whatever their own deadline.
  if (outside(9, 12) || Cell(308) || Cell(309) || Cell(310) || Cell(311)) RemoveFeature(7);
  if (Cell(311) || Cell(310) || Cell(309) || w > Deadline(308)) RemoveFeature(8);
  if (Cell(311) || Cell(310) || w > Deadline(309)) RemoveFeature(9);
  if (Cell(311) || w > Deadline(310)) RemoveFeature(10);
  if (w > Deadline(311)) RemoveFeature(11);
  // Must come before the next test, because it may fill cell 312 in this same pass; with the cell
  // still 0 the feature would be removed.
  UpdateFeature12();
  if (w > Deadline(312) || Flag(86)) RemoveFeature(12);
  if (w > Deadline(313)) RemoveFeature(13);
  if (w > Deadline(339)) RemoveFeature(19);
  if (w > Deadline(314)) RemoveFeature(14);
  if (w > Deadline(315)) RemoveFeature(15);
  if (issue != 10) RemoveFeature(16);
  if (issue != 11) RemoveFeature(17);
  if (Cell(318) / 100 != issue) RemoveFeature(18);
}

void TownInfo::Layout() {
  lines_.clear();
  text_.Clear();
  const TpxColor black{255, 0, 0, 0};
  int y = 24;
  auto add = [&](const TownInfoEntry& e) {
    // The width counts 8 pixels for each byte of the title, so a two-byte Big5 character takes 16.
    // The line keeps a pointer to the entry, not a copy.
    lines_.push_back({kListX, y, 8 * static_cast<int>(e.title.size()), kLineH, &e});
    text_.Draw(kListX, y, e.title.c_str(), 0, &black);
    y += kLineH;
  };
  for (const TownInfoEntry& e : features_)
    if (e.id != 0) add(e);
  // The second heading is 24 pixels high and starts 16 below the features, hence the step of 40:
  // three features end at y 72, the heading sits at 88 and the articles start at 112.
  heading2_y_ = y + 16;
  y += 40;
  for (const TownInfoEntry& e : articles_) add(e);
}

int TownInfo::Build(int issue, int win_x, int win_y, int32_t win_tex) {
  win_tex_ = win_tex;
  // Set before loading and filtering, since the article keys and the issue rules read it.
  issue_ = issue;
  if (LoadTokusyuu() != 0 || LoadKiji(issue) != 0) {
    features_.clear();
    articles_.clear();
    lines_.clear();
    return 0xFFFF;
  }
  win_x_ = win_x;
  win_y_ = win_y;
  // Filtering comes before the layout, which skips the emptied slots.
  RemoveByRules(cCalendar ? cCalendar->GetWeekCount() : 0);
  Layout();
  hover_ = -1;
  shown_ = 0;
  return 0;
}

int TownInfo::FindEntry(int id, TownInfoEntry* out) const {
  const bool feature = id >= 50;
  const std::string key = feature ? FeatureKey(id) : ArticleKey(issue_, id);
  const size_t n = feature ? 4 : 5;
  for (const TownInfoEntry& e : feature ? features_ : articles_)
    if (e.key.size() >= n && e.key.compare(0, n, key, 0, n) == 0) {
      if (out) *out = e;
      return 0;
    }
  if (out) *out = TownInfoEntry{};
  return 0xFFFF;
}

int TownInfo::Show(int id, int* height) {
  if (!view_.Exists()) view_.Create(4, win_x_, win_y_ + kViewY, 4);
  if (height) *height = 768;
  int32_t tex = text_.Handle();
  if (id != 0) {
    // Releases the previous picture before its handle is overwritten by the load.
    ClearPicture();
    char name[32];
    if (id >= 50) {
      std::snprintf(name, sizeof name, "town\\tt%02d", id % 50);
      if (cMeveSys) cMeveSys->Poke(id + 398, issue_ * 100);
    } else {
      std::snprintf(name, sizeof name, "town\\t%02d%02d", issue_, id);
    }
    if (TPXload(&picture_, name) != 0) picture_ = 0;  // the pool has reported it
    tex = picture_;
    if (height) {
      *height = 512;
      TownInfoEntry e;
      if (FindEntry(id, &e) == 0) *height = e.height;
    }
  }
  // Pieces 0 and 1 carry the list or picture. Pieces 2 and 3 start empty: the list uses them for
  // its headings, a picture uses piece 2 for the highlight of its spot.
  view_.Piece(0) = {0, 0, tex, 0, 0, kViewW, kViewH};
  view_.Piece(1) = {0, 0, tex, 0, 0, kViewW, 0};
  view_.Piece(2) = {0, 0, win_tex_, 0, 0, 0, 0};
  view_.Piece(3) = {0, 0, win_tex_, 0, 0, 0, 0};
  shown_ = id;
  hover_ = -1;
  return Scroll(0);
}

int TownInfo::Scroll(int position) {
  if (!view_.Exists()) return 0;
  const int s = 16 * position;
  SprPart& p0 = view_.Piece(0);
  SprPart& p1 = view_.Piece(1);
  if (shown_ == 0) {
    // The two headings, clipped to the rows the view shows.
    auto heading = [&](SprPart& piece, int top, int src_y) {
      const int from = top > s ? top : s;
      // With top 0 and s 16, rows 16 to 24 remain: the piece sits at y 0, is 8 high and reads its
      // source 16 rows lower.
      const int to = top + 24 < s + kViewH ? top + 24 : s + kViewH;
      if (to <= from) {
        piece = {0, 0, win_tex_, 400, src_y, 0, 0};
        return;
      }
      piece = {0, from - s, win_tex_, 400, src_y + (from - top), 344, to - from};
    };
    heading(view_.Piece(2), 0, 104);
    heading(view_.Piece(3), heading2_y_, 64);
    p0.src_y = s;
    p0.height = kViewH;
    p1.height = 0;
    return 0;
  }
  p1.y = 0;
  p1.src_x = 360;
  p1.src_y = 0;
  p1.height = 0;
  p0.src_x = 0;
  // A tall picture is stored as two columns side by side, rows from 512 on starting at x 360. Up
  // to s = 144 the 368 visible rows fit in the left one. At s = 320, piece 0 shows its last 192
  // rows and piece 1 the first 176 of the right one, placed at y 192.
  if (s < 144) {
    p0.src_y = s;
    p0.height = kViewH;
  } else if (s < 512) {
    p0.src_y = s;
    p0.height = 512 - s;
    p1.y = 512 - s;
    p1.height = s - 144;
  } else {
    p0.src_x = 360;
    p0.src_y = s - 512;
    p0.height = kViewH;
  }
  return 0;
}

void TownInfo::DrawTitles(int id, const TpxColor& colour) {
  for (const Line& l : lines_)
    if (l.entry->id == id) text_.Draw(l.x, l.y, l.entry->title.c_str(), 0, &colour);
}

int TownInfo::HitTest(int position, TownInfoEntry* out) {
  const int s = 16 * position;
  // The last highlighted title goes back to black first, so it is also clean when the list is
  // shown again after a pick.
  if (hover_ >= 0 && hover_ < static_cast<int>(lines_.size()))
    DrawTitles(lines_[static_cast<size_t>(hover_)].entry->id, kBlackText);
  hover_ = -1;
  const PadMouse& m = *PADgetMouse();
  if (shown_ != 0) {
    if (m.pressed & kPadMouseRight) return 0;
    // Hides the last highlight; it is set again below if the mouse is still on a spot.
    if (view_.Exists()) view_.Piece(2).width = view_.Piece(2).height = 0;
  }
  const int mx = m.x - win_x_;
  int my = m.y - win_y_ - kViewY;
  if (mx < 0 || mx >= kViewW || my < 0 || my >= kViewH) return -1;
  // From here on my is a row of the whole list or picture, the space in which the rectangles are
  // stored.
  my += s;
  if (shown_ == 0) {
    for (size_t i = 0; i < lines_.size(); ++i) {
      const Line& l = lines_[i];
      if (mx < l.x || mx >= l.x + l.w || my < l.y || my >= l.y + l.h) continue;
      if (m.drag_state == 3) {
        if (out) *out = *l.entry;
        return l.entry->id;
      }
      hover_ = static_cast<int>(i);
    }
    if (hover_ >= 0) DrawTitles(lines_[static_cast<size_t>(hover_)].entry->id, {255, 255, 0, 0});
    return -1;
  }
  auto spots = [&](const std::vector<TownInfoEntry>& list) -> int {
    // Several entries may share the shown id, each with its own spot on the same picture.
    for (const TownInfoEntry& e : list) {
      if (e.id != shown_ || mx < e.hot_x || mx >= e.hot_x + e.hot_w || my < e.hot_y || my >= e.hot_y + e.hot_h)
        continue;
      // The highlight, clipped to the view's rows.
      int y = e.hot_y - s, h = e.hot_h, sy = e.light_y;
      // A spot at row 100 with s = 112 starts at y -12: 12 rows come off its height and its source
      // moves down by 12.
      if (y < 0) {
        h += y;
        sy -= y;
        y = 0;
      }
      if (y + h > kViewH) h = kViewH - y;
      if (view_.Exists()) view_.Piece(2) = {e.hot_x, y, win_tex_, e.light_x, sy, e.hot_w, h > 0 ? h : 0};
      if (m.drag_state == 3) {
        if (out) *out = e;
        return 0;
      }
    }
    return -1;
  };
  return spots(shown_ >= 50 ? features_ : articles_);
}

int TownInfo::SetLayer(int depth) {
  if (view_.Exists()) view_.SetLayer(depth);
  return 0;
}

// Repaints just the titles, in black; the headings come from the window's sheet.
int TownInfo::Redraw() {
  for (const Line& l : lines_) text_.Draw(l.x, l.y, l.entry->title.c_str(), 0, &kBlackText);
  return 0;
}
