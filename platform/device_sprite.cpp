// The sprite interface: queues pieces between Begin and End and rasterises them at End.
#include "platform/device_sprite.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace plat {
namespace {

bool SamePiece(const raster::Piece& a, const raster::Piece& b) {
  // Scales and positions compare by bits: the rasteriser sees bits, and NaN equals itself here.
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  return a.texture == b.texture && a.src_x == b.src_x && a.src_y == b.src_y && a.width == b.width &&
         a.height == b.height && bits(a.scale_x) == bits(b.scale_x) && bits(a.scale_y) == bits(b.scale_y) &&
         bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && a.colour == b.colour && a.op == b.op;
}

// The target pixels a piece may touch (those MapAxis can cover), clipped; false when the bounds
// cannot be worked out.
bool PieceBounds(const raster::Piece& p, Rect* out) {
  auto axis = [](float pos, float scale, int len, int target, int* a, int* b) {
    if (!std::isfinite(pos) || !std::isfinite(scale)) return false;
    const double lo = std::min<double>(pos, pos + len * static_cast<double>(scale));
    const double hi = std::max<double>(pos, pos + len * static_cast<double>(scale));
    *a = static_cast<int>(std::clamp(std::floor(lo) - 2.0, 0.0, static_cast<double>(target)));
    *b = static_cast<int>(std::clamp(std::ceil(hi) + 2.0, 0.0, static_cast<double>(target)));
    return true;
  };
  return axis(p.x, p.scale_x, p.width, Device::kWidth, &out->left, &out->right) &&
         axis(p.y, p.scale_y, p.height, Device::kHeight, &out->top, &out->bottom);
}

// One row filled, then copied into the others (a copy of a row costs far less than a store a pixel).
void Fill(const Surface& s, const Rect& r, uint32_t colour) {
  if (r.left >= r.right || r.top >= r.bottom) return;
  uint32_t* first = s.pixels + static_cast<size_t>(r.top) * s.pitch + r.left;
  const size_t n = static_cast<size_t>(r.right - r.left);
  std::fill_n(first, n, colour);
  for (int y = r.top + 1; y < r.bottom; ++y)
    std::memcpy(s.pixels + static_cast<size_t>(y) * s.pitch + r.left, first, n * sizeof(uint32_t));
}

Rect Union(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Adds r to the areas, joining it with every area it overlaps or nearly touches; past a few areas
// everything becomes one.
void Join(std::vector<Rect>* areas, Rect r) {
  constexpr int kNear = 16;
  constexpr size_t kMost = 8;
  if (r.left >= r.right || r.top >= r.bottom) return;
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < areas->size(); ++i) {
      const Rect& a = (*areas)[i];
      if (a.left > r.right + kNear || r.left > a.right + kNear || a.top > r.bottom + kNear || r.top > a.bottom + kNear)
        continue;
      r = Union(r, a);
      areas->erase(areas->begin() + static_cast<std::ptrdiff_t>(i));
      joined = true;
      break;
    }
  }
  areas->push_back(r);
  if (areas->size() > kMost) {
    Rect all = areas->front();
    for (const Rect& a : *areas) all = Union(all, a);
    areas->assign(1, all);
  }
}

}  // namespace

std::unique_ptr<Sprite> Sprite::Create(Device* device, DeviceResult* result) {
  if (result) *result = device ? DeviceResult::Ok : DeviceResult::InvalidCall;
  if (!device) return nullptr;
  return std::unique_ptr<Sprite>(new Sprite(device));
}

Sprite::Sprite(Device* device) : device_(device) {
  device_->AddSpriteRef();
  pieces_.reserve(512);
}

Sprite::~Sprite() { device_->ReleaseSpriteRef(); }

DeviceResult Sprite::Begin() {
  if (begun_) return DeviceResult::InvalidCall;
  begun_ = true;
  pieces_.clear();
  return DeviceResult::Ok;
}

DeviceResult Sprite::Draw(const Texture* texture, const Rect& src, float scale_x, float scale_y, float x, float y,
                          uint32_t colour) {
  if (!begun_ || !texture) return DeviceResult::InvalidCall;
  raster::AlphaOp op =
      device_->States().alpha_op == TextureOp::Subtract ? raster::AlphaOp::Subtract : raster::AlphaOp::Modulate;
  pieces_.push_back(
      {texture, src.left, src.top, src.right - src.left, src.bottom - src.top, scale_x, scale_y, x, y, colour, op});
  return DeviceResult::Ok;
}

DeviceResult Sprite::End() {
  if (!begun_) return DeviceResult::InvalidCall;
  begun_ = false;
  have_last_ = false;
  if (device_->TestCooperativeLevel() == DeviceResult::Ok) {
    uint32_t clear = 0;
    const bool cleared = device_->TakeWholeClear(&clear);
    const uint64_t tag = device_->BackTag();
    const Drawn* base = nullptr;
    for (const Drawn& d : drawn_)
      if (cleared && tag != 0 && d.tag == tag && d.clear == clear) base = &d;
    Surface back = device_->BackBufferKeepingTag();
    if (base && ChangedAreas(*base, &areas_)) {
      // The back buffer holds the base frame: only the changed areas are drawn again.
      for (const Rect& area : areas_) {
        Fill(back, area, clear);
        rasterizer_.Draw(back, pieces_, raster::ActivePath(), area);
      }
    } else {
      if (cleared) Fill(back, Rect{0, 0, back.width, back.height}, clear);
      rasterizer_.Draw(back, pieces_, raster::ActivePath());
    }
    drawn_[0] = std::move(drawn_[1]);
    drawn_[1] = Drawn{};
    if (cleared) {
      static uint64_t next_tag = 0;  // unique across sprite interfaces, so no stale tag can match
      drawn_[1].tag = ++next_tag;
      drawn_[1].clear = clear;
      drawn_[1].pieces = pieces_;
      for (const raster::Piece& p : pieces_) drawn_[1].ids.push_back(p.texture->ContentId());
      if (drawn_[0].tag == tag) drawn_[0] = Drawn{};  // that frame is drawn over now
    }
    device_->SetBackTag(drawn_[1].tag);
    last_ids_.clear();
    for (const raster::Piece& p : pieces_) last_ids_.push_back(p.texture->ContentId());
    std::swap(last_pieces_, pieces_);
    have_last_ = true;
  }
  pieces_.clear();
  return DeviceResult::Ok;
}

DeviceResult Sprite::Discard() {
  if (!begun_) return DeviceResult::InvalidCall;
  begun_ = false;
  pieces_.clear();
  return DeviceResult::Ok;
}

bool Sprite::ChangedAreas(const Drawn& old, std::vector<Rect>* areas) const {
  areas->clear();
  for (const raster::Piece& p : pieces_)
    if (p.texture->Locked()) return false;
  auto same = [&](size_t now, size_t was) {
    return SamePiece(pieces_[now], old.pieces[was]) && pieces_[now].texture->ContentId() == old.ids[was];
  };
  auto add = [&](const raster::Piece& p) {
    Rect r{};
    if (!PieceBounds(p, &r)) return false;
    Join(areas, r);
    return true;
  };
  const size_t n = pieces_.size(), m = old.pieces.size();
  if (n == m) {
    // Piece by piece: a pixel no differing piece touches is drawn by the same pieces in the same
    // order in both frames.
    for (size_t i = 0; i < n; ++i)
      if (!same(i, i) && (!add(pieces_[i]) || !add(old.pieces[i]))) return false;
    return true;
  }
  // Pieces came or went: the common start and end stay, everything between them is redrawn.
  size_t head = 0, tail = 0;
  while (head < n && head < m && same(head, head)) ++head;
  while (tail < n - head && tail < m - head && same(n - 1 - tail, m - 1 - tail)) ++tail;
  for (size_t i = head; i < n - tail; ++i)
    if (!add(pieces_[i])) return false;
  for (size_t i = head; i < m - tail; ++i)
    if (!add(old.pieces[i])) return false;
  return true;
}

bool Sprite::QueueUnchanged() const {
  if (!have_last_ || pieces_.size() != last_pieces_.size()) return false;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const raster::Piece& p = pieces_[i];
    if (!SamePiece(p, last_pieces_[i]) || p.texture->Locked() || p.texture->ContentId() != last_ids_[i]) return false;
  }
  return true;
}

}  // namespace plat
