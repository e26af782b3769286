// The name macro table, the expansion walk and the texts each macro produces.
#include "core/text_macro.h"

#include <cstdio>
#include <cstring>

#include "model/musume.h"
#include "model/oya.h"
#include "platform/big5.h"

namespace {

struct MacroEntry {
  int id;
  const char* name;  // UTF-8 here; compared in Big5
};

constexpr MacroEntry kMacros[] = {
    {1, "女兒的名字"}, {2, "女兒的姓"},        {3, "身分"},       {4, "父親的名字"},
    {5, "父親的稱呼"}, {6, "父母的職業項目"},  {7, "父親的職位"}, {8, "父親的薪水"},
    {9, "父親的獎金"}, {10, "父親的基本薪水"}, {0, nullptr},
};

// Bytes of the character at p: 2 for a lead byte with its trail, 1 otherwise, 0 at the end (a lead
// byte followed by the end of the text ends it too).
size_t CharLen(const char* p) {
  if (!*p) return 0;
  if (!plat::StartsTextPair(*p)) return 1;
  return p[1] ? 2 : 0;
}

// Appends the whole characters of src that fit into dst (capacity cap, terminated); false when
// something had to be left out, after which nothing more should be appended.
bool AppendCut(char* dst, size_t* used, size_t cap, const char* src, size_t n) {
  size_t i = 0;
  bool whole = true;
  while (i < n) {
    size_t len = CharLen(src + i);
    if (len == 0 || i + len > n) break;
    if (*used + len + 1 > cap) {
      whole = false;
      break;
    }
    std::memcpy(dst + *used, src + i, len);
    *used += len;
    i += len;
  }
  dst[*used] = '\0';
  return whole;
}

void CopyCut(char* dst, size_t cap, const char* src) {
  size_t used = 0;
  AppendCut(dst, &used, cap, src, std::strlen(src));
}

}  // namespace

int SearchTextMacro(const char* name) {
  if (!name || !*name) return 0;
  for (const MacroEntry* e = kMacros; e->id != 0; ++e) {
    const char* entry = B5(e->name);
    if (std::strncmp(name, entry, std::strlen(entry)) == 0) return e->id;
  }
  return 0;
}

char* GetTextMacro(int id, char* output) {
  if (!output) return nullptr;
  output[0] = '\0';
  if (id < 1 || id > kTextMacroCount) return nullptr;
  char buf[Oya::kTitleBuffer + 8] = {};
  Musume* girl = cMusume;
  Oya* parent = cOya;
  switch (id) {
    case 1:
      if (girl) girl->GetGivenName(buf);
      break;
    case 2:
      if (girl) girl->GetFamilyName(buf);
      break;
    case 3:
      if (girl) {
        int stage = 0;
        girl->GetParamValue(mp::kSchoolStage, &stage, nullptr, nullptr);
        std::snprintf(buf, sizeof buf, "%s", B5(stage == 0 ? "小學生" : stage == 1 ? "國中生" : "高中生"));
      }
      break;
    case 4:
      if (parent) parent->GetGivenName(buf);
      break;
    case 5:
      if (parent) parent->GetTitleText(buf, sizeof buf);
      break;
    case 6:
      if (parent) std::snprintf(buf, sizeof buf, "%s", Oya::GetJobCategoryName(parent->GetJobCategory()));
      break;
    case 7:
      if (parent) parent->GetJobName(buf, sizeof buf);
      break;
    case 8:
      if (parent) std::snprintf(buf, sizeof buf, "%d", parent->GetKyuuyo());
      break;
    case 9:
      if (parent) std::snprintf(buf, sizeof buf, "%d", parent->GetBonus());
      break;
    case 10:
      if (parent) std::snprintf(buf, sizeof buf, "%d", parent->GetBaseKyuuyo());
      break;
  }
  buf[sizeof buf - 1] = '\0';
  CopyCut(output, kTextMacroSize, buf);
  return output;
}

int ExpandTextMacro(const char* text, char* output, size_t size) {
  if (!output || size == 0) return 0;
  size_t used = 0;
  output[0] = '\0';
  if (!text) return 0;
  bool inside = false, room = true;
  char name[kTextMacroSize] = {};
  size_t name_len = 0;
  bool name_room = true;
  for (const char* p = text; room; p += CharLen(p)) {
    const size_t len = CharLen(p);
    if (len == 0) break;
    const bool percent = len == 1 && *p == '%';
    if (!inside) {
      if (percent) {
        inside = true;
        name_len = 0;
        name[0] = '\0';
        name_room = true;
      } else {
        room = AppendCut(output, &used, size, p, len);
      }
      continue;
    }
    if (!percent) {
      if (name_room) name_room = AppendCut(name, &name_len, sizeof name, p, len);  // cut to 63 bytes
      continue;
    }
    inside = false;
    const int id = SearchTextMacro(name);
    char value[kTextMacroSize];
    if (id != 0 && GetTextMacro(id, value))
      room = AppendCut(output, &used, size, value, std::strlen(value));
    else
      room = AppendCut(output, &used, size, "%", 1);
  }
  return 0;  // an unclosed macro at the end is dropped
}
