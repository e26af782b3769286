// The unlock registry: reading "et\11.b", unlocking by picture name and the album's queries.
#include "core/gallery_man.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/byte_stream.h"
#include "core/pkgf.h"
#include "core/str.h"
#include "platform/big5.h"

// Holds the table of collectable pictures and answers which of them are unlocked. The constructor
// fills entries_ through ReadTable, and an entry's position is also its index in flags_. An id
// carries the category in its thousands and the picture number in the rest; first_ and count_ mark
// each category's run, so the range queries rely on a category's entries standing together.
// Neighbouring entries may share an id as two names of one picture, which IsOpen, GetEntry and
// CountOpen allow for. Save and Load move only the flags, not the table.
GalleryMan* cGalleryMan = nullptr;

namespace {

constexpr int kLineSize = 512;

int16_t SizeClass(char letter) {
  switch (letter) {
    case 'L':
    case 'l': return 3;
    case 'M':
    case 'm': return 2;
    case 'S':
    case 's': return 1;
    default: return 0;
  }
}

}  // namespace

GalleryMan::GalleryMan() {
  // Sized for the largest table before reading, so each entry that ReadTable can add has a flag.
  flags_.Create(kMaxEntries);
  for (int c = 0; c < 3; ++c) {
    first_[c] = -1;
    count_[c] = 0;
  }
  ReadTable();
}

GalleryMan::~GalleryMan() { flags_.Free(); }

void GalleryMan::ReadTable() {
  PkgfFile* file = PKGFfopen("et\\11.b", "rt");
  if (!file) return;
  char line[kLineSize];
  while (!PKGFfeof(file) && total_ < kMaxEntries) {
    if (!PKGFfgets(line, sizeof line, file)) break;
    STRdecodeLine(line);
    std::vector<std::string> fields = StrSplitFields(line);
    int id = 0;
    STRgetInt(fields[0].c_str(), &id);
    // An id of 2015 is picture 15 of category 2.
    const int category = id / 1000;
    if (category < 1 || category > 3) break;  // a blank or malformed line ends the table
    Entry& e = entries_[total_];
    std::memset(&e, 0, sizeof e);
    if (fields.size() > 1) STRgetQuoted(fields[1].c_str(), e.name, kNameSize);
    // Zeroed so that a line without a third field gets size class 0.
    char letter[8] = {};
    if (fields.size() > 2) STRgetQuoted(fields[2].c_str(), letter, sizeof letter);
    e.flag_index = static_cast<int16_t>(total_);
    e.id = static_cast<int16_t>(id);
    e.size_class = SizeClass(letter[0]);
    // -1 means that no entry of the category has been seen; only its first one sets the start of
    // the run.
    if (first_[category - 1] < 0) first_[category - 1] = total_;
    ++count_[category - 1];
    ++total_;
  }
  PKGFclose(file);
}

int GalleryMan::FindFirst(int id) const {
  for (int i = 0; i < total_; ++i)
    if (entries_[i].id == id) return i;
  return -1;
}

int GalleryMan::Unlock(const char* name) {
  if (!name) return kNotFound;
  for (int i = 0; i < total_; ++i) {
    if (STRicmp(entries_[i].name, name) != 0) continue;
    // 0 is returned only by the call that turns the flag from locked to unlocked, so a caller can
    // tell a new unlock from a repeated one.
    if (flags_.Get(i)) return kNotFound;
    flags_.Set(i);
    return 0;
  }
  return kNotFound;
}

// The second name is considered only for picture numbers below the category's entry count less
// one: with 10 entries in category 1, numbers up to 8 qualify and 1009 answers with its first flag
// alone.
int GalleryMan::IsOpen(int id) const {
  const int i = FindFirst(id);
  if (i < 0) return 0;
  // A locked first name of a category-1 picture that has a second name answers with the second one.
  if (!flags_.Get(i) && id / 1000 == 1 && id % 1000 < count_[0] - 1 && i + 1 < total_ && entries_[i + 1].id == id)
    return flags_.Get(i + 1);
  return flags_.Get(i);
}

int GalleryMan::GetEntry(int id, char* name, int* size_class, int* flag) const {
  if (name) name[0] = '\0';
  if (size_class) *size_class = 0;
  if (flag) *flag = 0;
  int i = FindFirst(id);
  if (i < 0) return kNotFound;
  // Unlike IsOpen, this moves on in every category and does not ask whether the second entry is
  // unlocked: when both are locked, the name and size class are those of the second.
  if (!flags_.Get(i) && i + 1 < total_ && entries_[i + 1].id == id) ++i;
  if (name) std::memcpy(name, entries_[i].name, kNameSize);
  if (size_class) *size_class = entries_[i].size_class;
  if (flag) *flag = flags_.Get(i);
  return 0;
}

int GalleryMan::IndexOf(int id) const {
  const int c = id / 1000;
  if (c < 1 || c > 3 || first_[c - 1] < 0) return -1;
  for (int i = first_[c - 1]; i < first_[c - 1] + count_[c - 1]; ++i)
    if (entries_[i].id == id) return i;
  return -1;
}

int GalleryMan::NextOpen(int id, int step) const {
  const int c = id / 1000;
  if (c < 1 || c > 3 || count_[c - 1] == 0) return 0;
  // The number of the run's last entry is taken as the highest, which holds while the table lists
  // a category in rising order.
  const int max = entries_[first_[c - 1] + count_[c - 1] - 1].id % 1000;
  if (max <= 0) return 0;
  int n = id % 1000 + step;
  // One pass over every number of the category: with nothing unlocked there is no answer.
  for (int tries = 0; tries <= max; ++tries, ++n) {
    // Wraps at both ends: with max 40, a step of -1 from picture 1 gives 0 and becomes 40, and a
    // step of 1 from 40 gives 41 and becomes 1.
    if (n <= 0) n = max;
    if (n > max) n = 1;
    const int candidate = c * 1000 + n;
    if (IndexOf(candidate) >= 0 && IsOpen(candidate)) return candidate;
  }
  return 0;
}

int GalleryMan::GetLastIds(int* last1, int* last2, int* last3) const {
  int* out[3] = {last1, last2, last3};
  for (int c = 0; c < 3; ++c) {
    if (!out[c]) continue;
    *out[c] = count_[c] > 0 ? entries_[first_[c] + count_[c] - 1].id % 1000 : 0;
  }
  return 0;
}

int GalleryMan::CountOpen(int* open1, int* open2, int* open3) const {
  int* out[3] = {open1, open2, open3};
  for (int c = 0; c < 3; ++c) {
    if (!out[c]) continue;
    int open = 0;
    int previous_id = -1;
    bool previous_open = false;
    // Ids 1001, 1001, 1002 with flags 0, 1, 1 count 2: the locked first name lets the second be
    // looked at. With flags 1, 1, 1 the second name is passed over and the count is 2 again.
    for (int i = first_[c]; count_[c] > 0 && i < first_[c] + count_[c]; ++i) {
      // Entries sharing an id are one picture: it counts once, when any of its names is unlocked.
      if (entries_[i].id != previous_id || !previous_open) {
        previous_open = flags_.Get(i) != 0;
        if (previous_open) ++open;
      }
      previous_id = entries_[i].id;
    }
    *out[c] = open;
  }
  return 0;
}

int GalleryMan::Save(ByteWriter& w) const { return flags_.Save(w); }

// Flags belong to table positions, not to ids, so inserting or moving a line in the table changes
// which pictures an existing settings file unlocks.
int GalleryMan::Load(ByteReader& r) { return flags_.Load(r); }
