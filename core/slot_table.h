// SlotTable: a fixed number of owned objects reached by handles "tag << 16 | slot", the form every
// manager hands out. A handle is good when its upper 16 bits are the tag and its slot is in range;
// lookups also need the slot to hold an object. Forward passes one call through to the object.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

template <class T, int Slots, uint32_t Tag>
class SlotTable {
  static_assert(Slots > 0 && Slots <= 0x10000, "a slot must fit in the low 16 bits of a handle");
  static_assert(Tag > 0 && Tag < 0x8000, "the tag keeps handles positive and never 0");

 public:
  static constexpr int kSlots = Slots;
  static constexpr uint32_t kTag = Tag;

  static constexpr int32_t HandleOf(int slot) { return static_cast<int32_t>(Tag << 16 | static_cast<uint32_t>(slot)); }
  // The slot of a well-formed handle (tag and range checked, the slot may be empty), else -1.
  static constexpr int SlotOf(uint32_t handle) {
    return (handle >> 16) == Tag && (handle & 0xFFFF) < static_cast<uint32_t>(Slots) ? static_cast<int>(handle & 0xFFFF)
                                                                                     : -1;
  }
  static constexpr int SlotOf(int32_t handle) { return SlotOf(static_cast<uint32_t>(handle)); }
  static constexpr bool Valid(int32_t handle) { return SlotOf(handle) >= 0; }

  // The object behind a handle; null for a malformed handle or an empty slot.
  T* Get(int32_t handle) const { return At(SlotOf(handle)); }
  T* Get(uint32_t handle) const { return At(SlotOf(handle)); }
  // The object in a slot; null when empty or out of range.
  T* At(int slot) const { return slot >= 0 && slot < Slots ? slots_[static_cast<size_t>(slot)].get() : nullptr; }

  // The lowest empty slot, or -1 when every slot holds an object.
  int FirstFree() const {
    for (int i = 0; i < Slots; ++i)
      if (!slots_[static_cast<size_t>(i)]) return i;
    return -1;
  }
  // The lowest slot whose object satisfies pred(T&), or -1.
  template <class Pred>
  int FindSlot(Pred pred) const {
    for (int i = 0; i < Slots; ++i)
      if (T* o = At(i); o && pred(*o)) return i;
    return -1;
  }

  // Puts an object into a slot (replacing what it held) and returns the slot's handle.
  int32_t Put(int slot, std::unique_ptr<T> object) {
    slots_[static_cast<size_t>(slot)] = std::move(object);
    return HandleOf(slot);
  }
  // Takes the object out of a slot, leaving it empty; the caller destroys it (a destructor that
  // looks the table up then no longer finds it).
  std::unique_ptr<T> Take(int slot) {
    if (slot < 0 || slot >= Slots) return nullptr;
    return std::move(slots_[static_cast<size_t>(slot)]);
  }
  // Empties the slot of a handle; false for a malformed handle or an empty slot.
  bool Free(int32_t handle) { return Take(SlotOf(handle)) != nullptr; }
  // Empties every slot, lowest first, each slot cleared before its object goes.
  void Clear() {
    for (int i = 0; i < Slots; ++i) Take(i).reset();
  }

  // Calls f(slot, T&) for every held object, lowest slot first.
  template <class F>
  void ForEach(F f) const {
    for (int i = 0; i < Slots; ++i)
      if (T* o = At(i)) f(i, *o);
  }

  // A pass-through call: f (a member function or a callable taking T&) with the arguments on the
  // object behind the handle, giving its answer; `bad` for a bad handle or an empty slot.
  template <class R, class F, class... Args>
  R Forward(int32_t handle, R bad, F&& f, Args&&... args) const {
    T* o = Get(handle);
    if (!o) return bad;
    return static_cast<R>(std::invoke(std::forward<F>(f), *o, std::forward<Args>(args)...));
  }
  // The same for calls whose answer the caller drops: `done` once the call ran, `bad` as above.
  template <class R, class F, class... Args>
  R ForwardDone(int32_t handle, R done, R bad, F&& f, Args&&... args) const {
    T* o = Get(handle);
    if (!o) return bad;
    std::invoke(std::forward<F>(f), *o, std::forward<Args>(args)...);
    return done;
  }

 private:
  std::array<std::unique_ptr<T>, Slots> slots_;
};
