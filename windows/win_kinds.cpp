// The window kind table. Kinds get their class here as their windows are built.
#include "windows/win_kinds.h"

#include <array>

#include "windows/base_win.h"

namespace {

// {kind, name, multi, class}. Factories stay null until a kind's window class exists.
std::array<WinKindInfo, 36> g_kinds{{
    {1, "文件", false, nullptr},
    {2, "自訂狀態", false, nullptr},
    {3, "月曆", false, nullptr},
    {4, "指令按鈕", false, nullptr},
    {5, "狀態", false, nullptr},
    {6, "教育方針", false, nullptr},
    {7, "一週行程表", false, nullptr},
    {9, "資訊１", true, nullptr},
    {10, "資訊２", true, nullptr},
    {11, "都市資訊", false, nullptr},
    {12, "女兒記事本", false, nullptr},
    {13, "道具", false, nullptr},
    {14, "更換衣服", false, nullptr},
    {15, "吹出", false, nullptr},
    {16, "常用選擇（有標頭）", true, nullptr},
    {17, "臉孔", true, nullptr},
    {18, "常用選擇（無標頭）", true, nullptr},
    {19, "固定事件", false, nullptr},
    {20, "丟棄數", false, nullptr},
    {21, "能力參數棒", false, nullptr},
    {22, "檔案", false, nullptr},
    {23, "道具", false, nullptr},
    {24, "養育費", false, nullptr},
    {25, "冒險狀態", false, nullptr},
    {26, "戰鬥參數／戰鬥技能", false, nullptr},
    {27, "選擇冒險舞台", false, nullptr},
    {28, "戰鬥指令", false, nullptr},
    {29, "環境設定（顯示設定）", false, nullptr},
    {30, "環境設定（音樂設定）", false, nullptr},
    {31, "敵方狀態", false, nullptr},
    {32, "全面結構", false, nullptr},
    {33, "相本", false, nullptr},
    {34, "ＢＧＭ選擇", false, nullptr},
    {35, "戰鬥‧魔法‧技能‧道具選擇", false, nullptr},
    {36, "戰鬥時的選擇視窗小", false, nullptr},
    {37, nullptr, false, nullptr},
}};

std::array<WinFactory, 38> g_test_factories{};

}  // namespace

const WinKindInfo* WinKindFind(int kind) {
  for (const WinKindInfo& k : g_kinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

WinFactory WinKindFactory(int kind) {
  const WinKindInfo* k = WinKindFind(kind);
  if (!k) return nullptr;
  if (g_test_factories[static_cast<size_t>(kind)]) return g_test_factories[static_cast<size_t>(kind)];
  return k->factory;
}

WinFactory WinKindSetFactoryForTest(int kind, WinFactory factory) {
  if (!WinKindFind(kind)) return nullptr;
  WinFactory old = WinKindFactory(kind);
  g_test_factories[static_cast<size_t>(kind)] = factory;
  return old;
}
