// The window kind table. See win_kinds.h for how a built class enters its row.
#include "windows/win_kinds.h"

#include <array>

#include "windows/base_win.h"

// A built row names the class's factory (declared here, defined by CV5_WIN_FACTORY in the class's
// file). The table sits in the global namespace so that the block-scope declaration names the global
// function.
// clang-format off
#define CV5_WIN_BUILT(Class, name, multi, fold) \
  WinKindInfo{WinKind::Class, #Class, name, multi, fold, \
              []() -> std::unique_ptr<BaseWin> { extern std::unique_ptr<BaseWin> Class##_New(); return Class##_New(); }}
// Keeps one constant row per window kind and answers lookups by number. WinKindFind scans the rows
// and is the validity check for the other functions that take a kind; WinKindFactory then prefers
// an override from g_test_factories over the row's own factory. Compile-time checks hold the table
// to the numbering. A row made with this macro has a null factory, which WinMan::Open turns into
// kWinBadKind unless an override is set.
#define CV5_WIN_UNBUILT(Class, name, multi, fold) WinKindInfo{WinKind::Class, #Class, name, multi, fold, nullptr}

constexpr bool kOnce = false, kMulti = true;
constexpr bool kNoFold = false, kFolds = true;

// The row order matters, as Ascending checks it. Kind and index part ways after 7, since 8 is
// skipped: kind 7 is at index 6 but kind 9 at index 7.
static constexpr std::array<WinKindInfo, 36> g_kinds{{
    CV5_WIN_BUILT(MsgWin, "文件", kOnce, kNoFold),
    CV5_WIN_BUILT(CstWin, "自訂狀態", kOnce, kFolds),
    CV5_WIN_BUILT(CalWin, "月曆", kOnce, kNoFold),
    CV5_WIN_BUILT(CmdBarWin, "指令按鈕", kOnce, kNoFold),
    CV5_WIN_BUILT(StsWin, "狀態", kOnce, kNoFold),
    CV5_WIN_BUILT(EduWin, "教育方針", kOnce, kNoFold),
    CV5_WIN_BUILT(SchWin, "一週行程表", kOnce, kNoFold),
    CV5_WIN_BUILT(Info1Win, "資訊１", kMulti, kNoFold),
    CV5_WIN_BUILT(Info2Win, "資訊２", kMulti, kNoFold),
    CV5_WIN_BUILT(TownInfoWin, "都市資訊", kOnce, kNoFold),
    CV5_WIN_BUILT(GntWin, "女兒記事本", kOnce, kNoFold),
    CV5_WIN_BUILT(ItemWin, "道具", kOnce, kNoFold),
    CV5_WIN_BUILT(KiseWin, "更換衣服", kOnce, kNoFold),
    CV5_WIN_BUILT(BalloonWin, "吹出", kOnce, kNoFold),
    CV5_WIN_BUILT(CmdMenuWin, "常用選擇（有標頭）", kMulti, kNoFold),
    CV5_WIN_BUILT(FaceWin, "臉孔", kMulti, kNoFold),
    CV5_WIN_BUILT(SelWin, "常用選擇（無標頭）", kMulti, kNoFold),
    CV5_WIN_BUILT(TeikiEventWin, "固定事件", kOnce, kNoFold),
    CV5_WIN_BUILT(DiscardWin, "丟棄數", kOnce, kNoFold),
    CV5_WIN_BUILT(ParaChangeWin, "能力參數棒", kOnce, kNoFold),
    CV5_WIN_BUILT(FileWin, "檔案", kOnce, kNoFold),
    CV5_WIN_BUILT(UitWin, "道具", kOnce, kNoFold),
    CV5_WIN_BUILT(MoneyWin, "養育費", kOnce, kNoFold),
    CV5_WIN_BUILT(BouStsWin, "冒險狀態", kOnce, kNoFold),
    CV5_WIN_BUILT(BtlParaWin, "戰鬥參數／戰鬥技能", kOnce, kNoFold),
    CV5_WIN_BUILT(StgWin, "選擇冒險舞台", kOnce, kNoFold),
    CV5_WIN_BUILT(BtlCmdWin, "戰鬥指令", kOnce, kNoFold),
    CV5_WIN_BUILT(ConfDispWin, "環境設定（顯示設定）", kOnce, kNoFold),
    CV5_WIN_BUILT(ConfSndWin, "環境設定（音樂設定）", kOnce, kNoFold),
    CV5_WIN_BUILT(BtlEnemyWin, "敵方狀態", kOnce, kNoFold),
    CV5_WIN_BUILT(FullWin, "全面結構", kOnce, kNoFold),
    CV5_WIN_BUILT(GalWin, "相本", kOnce, kNoFold),
    CV5_WIN_BUILT(BgmListWin, "ＢＧＭ選擇", kOnce, kNoFold),
    CV5_WIN_BUILT(BtlActWin, "戰鬥‧魔法‧技能‧道具選擇", kOnce, kNoFold),
    CV5_WIN_BUILT(BtlSubSelWin, "戰鬥時的選擇視窗小", kOnce, kNoFold),
    CV5_WIN_BUILT(PictWin, nullptr, kOnce, kNoFold),
}};
// clang-format on

namespace {

// A row left out would leave a zero-filled one at the end, whose kind 0 fails this test just as a
// duplicate does.
constexpr bool Ascending() {
  for (size_t i = 1; i < g_kinds.size(); ++i)
    if (WinKindNumber(g_kinds[i - 1].kind) >= WinKindNumber(g_kinds[i].kind)) return false;
  return true;
}
static_assert(Ascending(), "one row per kind, in kind order");
// With 36 strictly rising numbers from 1 to 37 just one is absent, the 8 that WinKind doesn't
// have.
static_assert(WinKindNumber(g_kinds.front().kind) == 1 && WinKindNumber(g_kinds.back().kind) == 37);

// One past the highest kind, so that a kind number indexes the overrides directly; entries 0 and 8
// stay null.
constexpr size_t kTableEnd = 38;
std::array<WinFactory, kTableEnd> g_test_factories{};

}  // namespace

std::span<const WinKindInfo> WinKinds() { return g_kinds; }

const WinKindInfo* WinKindFind(int kind) {
  for (const WinKindInfo& k : g_kinds)
    if (WinKindNumber(k.kind) == kind) return &k;
  return nullptr;
}

WinFactory WinKindFactory(int kind) {
  const WinKindInfo* k = WinKindFind(kind);
  // The index below is in range because only kinds with a row get past this test.
  if (!k) return nullptr;
  if (WinFactory f = g_test_factories[static_cast<size_t>(kind)]) return f;
  return k->factory;
}

std::vector<const char*> WinKindsUnbuilt() {
  std::vector<const char*> out;
  for (const WinKindInfo& k : g_kinds)
    if (!k.factory) out.push_back(k.className);
  return out;
}

WinFactory WinKindSetFactoryForTest(int kind, WinFactory factory) {
  if (!WinKindFind(kind)) return nullptr;
  // Read before the write, and through WinKindFactory, so the caller gets the override in force
  // or, without one, the table's factory.
  WinFactory old = WinKindFactory(kind);
  g_test_factories[static_cast<size_t>(kind)] = factory;
  return old;
}
