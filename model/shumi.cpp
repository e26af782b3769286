// Shumi: the interests record, its names and save block.
#include "model/shumi.h"

#include <algorithm>
#include <cstdio>

#include "core/save_transfer.h"
#include "platform/big5.h"

void Shumi::Reset() { *this = Shumi(); }

int Shumi::GetList(int* count, int* updates_left, int* codes) const {
  // A count loaded out of range never reads past the 20 codes.
  const int n = std::clamp<int>(count_, 0, kMax);
  if (count) *count = n;
  if (updates_left) *updates_left = updates_left_;
  if (codes)
    for (int i = 0; i < n; ++i) codes[i] = codes_[i];
  return 0;
}

int Shumi::GetName(int code, char* buffer, size_t cap) {
  static const char* const kNames[19] = {"與大自然接觸的事情",
                                         "跟科學有關的事情",
                                         "能夠使用頭腦的事情",
                                         "接觸音樂",
                                         "享受藝能。運動的事情",
                                         "跟御宅有關的事情",
                                         "跟製作東西有關的事情",
                                         "幻想跟架空的世界有關的事情",
                                         "跟機械有關的事情",
                                         "運動身體",
                                         "比賽",
                                         "互相溝通",
                                         "獲得資訊",
                                         "不可思議的事情",
                                         "被注目",
                                         "與世界互動的相關事情",
                                         "跟金錢有關的事情",
                                         "跟政治或社會有關的事情",
                                         "跟色情有關的事情"};
  const bool ok = code >= 1 && code <= 19;
  if (buffer && cap) std::snprintf(buffer, cap, "%s", ok ? B5(kNames[code - 1]) : "");
  return ok ? 0 : 0xffff;
}

int Shumi::SetDebug(const int* codes, int n) {
  count_ = 0;
  for (int i = 0; i < n && i < 4; ++i)
    if (codes[i] > 0) codes_[count_++] = codes[i];
  for (int i = count_; i < kMax; ++i) codes_[i] = 0;
  return 0;
}

template <class Self, class IO>
int Shumi::Transfer(Self& s, IO& io) {
  io.Field(s.updates_left_);
  io.Field(s.count_);
  io.Field(s.codes_);
  io.Field(s.counters_);
  return io.Ok() ? 0 : 0xffff;
}

int Shumi::Save(ByteWriter& w) const { return SaveBlock(*this, w); }

int Shumi::Load(ByteReader& r) { return LoadBlock(*this, r, 0xffff); }
