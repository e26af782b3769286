// WMparts, the base of every control inside a window (one sprite, an id, an offset from the window,
// a hit size, flags, an optional tooltip), and WMpartsList, the 64 parts a window owns, created by
// type code and stepped, moved, hidden, relayered, enabled and redrawn together.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/spr.h"
#include "windows/win_sprite.h"
#include "windows/win_types.h"

struct WinPartSpec;

class WMparts {
 public:
  WMparts() = default;
  virtual ~WMparts();
  WMparts(const WMparts&) = delete;
  WMparts& operator=(const WMparts&) = delete;

  virtual int Main(WinInput& in);
  virtual int Move(int win_x, int win_y);
  virtual int SetPos(int x, int y);
  virtual int SetPriority(int layer);
  virtual int SetEnable(int flag);
  virtual int SetHidden(int flag);
  virtual int SetSize(int w, int h);
  virtual int RedrawText();

  int Init(int id, int x, int y, int32_t owner);
  // The class's construction after Init (sprite, default images); run by the parts list.
  virtual void Setup() {}
  // Takes what the class reads from a layout row: its size (w, h: the row's, or the class's own where
  // the row gives none) and, for the buttons, its images from the row's sheet `tex`. The base takes
  // the size.
  virtual void ApplyLayout(const WinPartSpec& spec, int32_t tex, int w, int h);
  int SetHideable(int flag);
  int SetRightClick(int flag);
  int GetId(int* id) const;
  int GetPos(int* x, int* y) const;
  int SetTip(int group, const char* text);
  int ShowTip(int flag);
  int SetTipAbove(int flag);

  int Id() const { return id_; }
  int X() const { return x_; }
  int Y() const { return y_; }
  int Width() const { return w_; }
  int Height() const { return h_; }
  int32_t Owner() const { return owner_; }
  bool Enabled() const { return enabled_ != 0; }
  bool Pressed() const { return pressed_ != 0; }
  const WinSprite& Sprite() const { return sprite_; }
  int32_t TipGroup() const { return tip_; }
  int32_t HitArea() const { return hit_; }

 protected:
  // The shared slot implementations.
  int MoveSprite(int win_x, int win_y);
  // A new position in the window: the sprite and the hit area (when there is one) follow at once.
  int PlaceSprite(int x, int y);
  int SetSpritePriority(int layer);
  int HideSprite(int flag);

  // The owner window's position and layer (0 when it does not exist).
  void OwnerPos(int* x, int* y) const;
  int OwnerDepth() const;
  // The owner window's picture sheet (0 when it does not exist or has none).
  int32_t OwnerTexture() const;
  // Creates the part's sprite at the owner's layer and position plus the offset.
  int CreateSprite(int pieces);
  // The mouse in the part's rectangle, at the window position of the input record.
  bool MouseIn(const WinInput& in) const;
  bool MouseIn(const WinInput& in, int dx, int dy, int w, int h) const;
  bool OwnerInFront(const WinInput& in) const { return in.front == owner_; }
  static void Report(WinInput& in, int32_t event, int32_t value, int32_t detail = 0) {
    in.event = event;
    in.value = value;
    in.detail = detail;
  }
  void UpdateHitArea(int win_x, int win_y);

  WinSprite sprite_;
  int id_ = 0;
  int32_t owner_ = 0;
  int x_ = 0, y_ = 0;
  int w_ = 0, h_ = 0;
  int hideable_ = 1;
  int right_click_ = 0;
  int pressed_ = 0;
  int enabled_ = 1;
  int shown_ = 1;
  int32_t tip_ = 0;
  int32_t hit_ = 0;
};

// The part types: each type code and the class that stands for it (null while not built; a type
// without a class is refused like an unknown code). A class enters its row as a window kind does
// (win_kinds.h): CV5_PART_FACTORY(Class) in the class's .cpp, and its row in wm_part_types.cpp
// turned from CV5_PART_UNBUILT to CV5_PART_BUILT, checked at link time.
using WMpartsFactory = std::unique_ptr<WMparts> (*)();
struct WMpartsTypeInfo {
  int type;
  const char* className;
  WMpartsFactory make;
};
std::span<const WMpartsTypeInfo> WMpartsTypes();
// Makes a part of a type code, or null for a code no class stands for.
WMpartsFactory WMpartsFactoryFor(int type);
// The class names of the types whose class is not built yet, in type order.
std::vector<const char*> WMpartsTypesUnbuilt();

#define CV5_PART_FACTORY(Class) \
  std::unique_ptr<WMparts> Class##_New() { return std::make_unique<Class>(); }

class WMpartsList {
 public:
  static constexpr int kMaxParts = 64;

  explicit WMpartsList(int32_t owner) : owner_(owner) {}
  ~WMpartsList() { DeleteAll(); }
  WMpartsList(const WMpartsList&) = delete;
  WMpartsList& operator=(const WMpartsList&) = delete;

  // 0, or 0xFFFF when 64 parts are held or the type is unknown.
  int AddPart(int id, int x, int y, int type);
  // The typed form: the new part, or null where AddPart would refuse.
  template <class T>
  T* Add(int id, int x, int y) {
    if (count_ >= kMaxParts) return nullptr;
    auto part = std::make_unique<T>();
    T* raw = part.get();
    Adopt(std::move(part), id, x, y);
    return raw;
  }
  int DeleteAll();
  int MainAll(WinInput& in);
  int MoveAll(int win_x, int win_y);
  int HideAll(int flag);
  int HideById(int id, int flag);
  int SetPriorityAll(int layer);
  int EnableAll(int flag);
  int FindPart(int id, WMparts** out) const;
  int GetPartPos(int id, int* x, int* y) const;
  int RedrawAll();

  template <class T>
  T* Find(int id) const {
    WMparts* p = nullptr;
    FindPart(id, &p);
    return dynamic_cast<T*>(p);
  }
  int Count() const { return count_; }
  WMparts* At(int i) const { return i >= 0 && i < count_ ? parts_[static_cast<size_t>(i)].get() : nullptr; }
  int32_t Owner() const { return owner_; }

 private:
  void Adopt(std::unique_ptr<WMparts> part, int id, int x, int y);

  int32_t owner_;
  int count_ = 0;
  std::array<std::unique_ptr<WMparts>, kMaxParts> parts_;
};
