// The table of the effect codes and a task factory for each: one line per code gives its play, default
// sound, animation number, picture and timings (in milliseconds).
#include <algorithm>
#include <new>

#include "core/task_registry.h"
#include "scenes/tsks_ef.h"

namespace {
using enum EffectPlay;
// Picture names shared by the rows below. The sound-with-animation and held plays pass nullptr
// instead, while the pulse and flash plays each name a picture.
constexpr const char* kBg1 = "bou\\ef\\efectbg1";
constexpr const char* kBg2 = "bou\\ef\\efectbg2";
constexpr const char* kBg3 = "bou\\ef\\efectbg3";
constexpr const char* kBg4 = "bou\\ef\\efectbg4";
constexpr const char* kBg5 = "bou\\ef\\efectbg5";
constexpr const char* kBg6 = "bou\\ef\\efectbg6";
constexpr const char* kWhite = "ev\\whiteb";
}  // namespace

// X(code in hex, play, default sound, animation, picture, layer, delay, waits for the last fade, fades...)
// clang-format off
#define CV5_EFFECTS(X)                                                                   \
  X(1100, kSoundAnim,    "se300",   0, nullptr,  0,    0, false)                          \
  X(1101, kSoundAnim,    "se301",   1, nullptr,  0,    0, false)                          \
  X(110a, kSoundAnim,    "se302",  10, nullptr,  0,    0, false)                          \
  X(110b, kPulse,        "se303",  11, kBg1,     0,    0, false, 400, 400)                \
  X(110c, kSoundAnim,    "se304",  12, nullptr,  0,    0, false)                          \
  X(110d, kPulse,        "se305",  13, kBg6,    98,    0, false, 1500, 200)               \
  X(1114, kSoundAnim,    "se306",  20, nullptr,  0,    0, false)                          \
  X(1115, kSoundAnim,    "se307",  21, nullptr,  0,    0, false)                          \
  X(1116, kSoundAnim,    "se308",  22, nullptr,  0,    0, false)                          \
  X(1117, kSoundAnim,    "se309",  23, nullptr,  0,    0, false)                          \
  X(1118, kSoundAnim,    "se310",  24, nullptr,  0,    0, false)                          \
  X(111e, kSoundAnim,    "se311",  30, nullptr,  0,    0, false)                          \
  X(111f, kSoundAnim,    "se312",  31, nullptr,  0,    0, false)                          \
  X(1120, kSoundAnim,    "se313",  32, nullptr,  0,    0, false)                          \
  X(1121, kSoundAnim,    "se314",  33, nullptr,  0,    0, false)                          \
  X(1122, kDelayedPulse, "se315",  34, kBg6,     0, 1000, false, 1500, 200)               \
  X(1128, kSoundAnim,    "se316",  40, nullptr,  0,    0, false)                          \
  X(1129, kDelayedPulse, "se317",  41, kBg5,     0, 1000, false, 400, 400)                \
  X(112a, kSoundAnim,    "se318",  42, nullptr,  0,    0, false)                          \
  X(112b, kDelayedPulse, "se319",  43, kBg5,     0, 1000, false, 400, 400)                \
  X(1132, kPulse,        "se320",  50, kBg5,     0,    0, false, 400, 400)                \
  X(1133, kDelayedPulse, "se321",  51, kBg5,     0, 1000, false, 400, 400)                \
  X(1134, kPulse,        "se322",  52, kBg6,     0,    0, false, 1500, 200)               \
  X(113c, kHeld,         nullptr,  60, nullptr,  0,    0, false)                          \
  X(113d, kHeld,         nullptr,  61, nullptr,  0,    0, false)                          \
  X(1146, kSoundAnim,    "se323",  70, nullptr,  0,    0, false)                          \
  X(1147, kSoundAnim,    "se324",  71, nullptr,  0,    0, false)                          \
  X(1148, kSoundAnim,    "se325",  72, nullptr,  0,    0, false)                          \
  X(1164, kSoundPulse,   "se353",  -1, kBg1,     0,    0, false, 400, 400)                \
  X(1165, kSoundPulse,   "se359",  -1, kBg2,     0,    0, false, 400, 400)                \
  X(1166, kSoundPulse,   "se359",  -1, kBg3,     0,    0, false, 400, 400)                \
  X(1167, kDelayedPulse, "se359", 103, kBg6,     0, 2000, false, 400, 400)                \
  X(1168, kSoundPulse,   "se342",  -1, kBg4,     0,    0, false, 400, 400)                \
  X(1169, kPulse,        "se358", 105, kBg5,     0,    0, false, 400, 400)                \
  X(116a, kPulse,        "se349", 106, kBg6,     0,    0, false, 100, 100)                \
  X(116b, kFlash,        nullptr,  -1, kWhite,   0,    0, false, 10, 10)                  \
  X(116c, kFlash,        "se315",  -1, kWhite,   0,    0, true,  10, 10, 10, 10, 1000, 1000)
// clang-format on

namespace {
// Counts its template arguments at compile time, so a row's fade count follows its list and cannot
// drift from it: kCount<400, 400> is 2, the six fades of 116c give 6, and a row that ends after
// its waits flag gives kCount<> = 0.
template <int... Fades>
constexpr int kCount = sizeof...(Fades);

// Turns one table line into an initializer. The code is written without 0x because the same token
// also becomes part of a factory name further down; here 0x is pasted on, so 110a becomes 0x110a.
// The values are positional and must keep the order of EffectRow's members. The comma at the end
// separates one row from the next.
#define CV5_EFFECT_ROW(hex, play, sound, animation, picture, layer, delay, waits, ...) \
  EffectRow{0x##hex, play, sound, animation, picture, layer, delay, waits, {__VA_ARGS__}, kCount<__VA_ARGS__>},
// The rows have static storage and are constant, so pointers and spans into them stay valid for
// the whole run.
constexpr EffectRow kRows[] = {CV5_EFFECTS(CV5_EFFECT_ROW)};
#undef CV5_EFFECT_ROW

// FindEffectRow searches by halves and needs ascending codes, so a line put in the wrong place
// stops the build. Equal neighbours would pass this check, but a code listed twice would also
// define its factory twice, which does not compile.
static_assert(std::ranges::is_sorted(kRows, {}, &EffectRow::code));
}  // namespace

// A read-only view of the table in code order; the caller owns nothing.
std::span<const EffectRow> EffectRows() { return kRows; }

// Binary search for the first row whose code is not below the one asked for, then a check that it
// is the very code. 0x1102 lands on the row of 0x110a and gives nullptr; 0x110a lands on the same
// row and returns it.
const EffectRow* FindEffectRow(int code) {
  const auto* it = std::ranges::lower_bound(kRows, code, {}, &EffectRow::code);
  // The end test must come first: a code above the last one, such as 0x116d, leaves the iterator
  // past the table, where it may not be read.
  return it != std::end(kRows) && it->code == code ? it : nullptr;
}

// Tsks_ef_1100_New() ... Tsks_ef_116c_New(), the factories the registry's rows name.
#define CV5_EFFECT_FACTORY(hex, ...) \
  Tsks_task* Tsks_ef_##hex##_New() { return new (std::nothrow) Tsks_ef(*FindEffectRow(0x##hex)); }
// The lookup result is dereferenced without a test because each code comes from the same list that
// filled kRows. Adding a line to the list therefore adds both row and factory. When memory runs
// out the factory returns nullptr instead of throwing.
CV5_EFFECTS(CV5_EFFECT_FACTORY)
#undef CV5_EFFECT_FACTORY
