// The fixture of the battle windows' tests: the kinds' fixture plus the battle sheet "win_btl" (every
// texel its position and a bit of its own) lent by a stand-in for the battle scene, the daughter, an
// item catalogue with battle items, the script work area and the tooltips.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kind_fixture.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/skill.h"
#include "platform/big5.h"
#include "script/meve_sys.h"
#include "support/table_fixture.h"
#include "support/tips_mount.h"
#include "windows/adv_textures.h"
#include "windows/win_owned_sheet.h"

inline uint32_t BtlTexel(int x, int y) { return PartsTexel(x, y) | 0x200u; }

// The battle scene as far as the windows see it: it holds "win_btl" and lends it out.
class TestBattleSheet : public AdvSceneTextures {
 public:
  TestBattleSheet() {
    sheet_.Load("win_btl");
    previous_ = GetAdvSceneTextures();
    SetAdvSceneTextures(this);
  }
  ~TestBattleSheet() override { SetAdvSceneTextures(previous_); }
  TestBattleSheet(const TestBattleSheet&) = delete;
  TestBattleSheet& operator=(const TestBattleSheet&) = delete;
  int32_t BoukenTexture() const override { return 0; }
  int32_t BattleTexture() const override { return sheet_; }

 private:
  WinOwnedSheet sheet_;
  AdvSceneTextures* previous_ = nullptr;
};

// Item ids of the catalogue: six battle items (flag A) and one that is not for battles.
constexpr int kFirstBattleItem = 5102, kBattleItems = 6, kPlainItem = 5001;
// Forty more battle items, more than a list holds.
constexpr int kFirstManyItem = 5300, kManyItems = 40;

inline const char* const kBattleItemNames[kBattleItems] = {"回復藥草", "聖水", "煙霧彈", "力之種", "魔法水", "護身符"};
// The Big5 name of battle item i.
inline std::string BattleItemName(int i) { return B5(kBattleItemNames[i]); }

class BtlWinTest : public KindTest {
 protected:
  static void SetUpTestSuite() {
    KindTest::SetUpTestSuite();
    folder->Write("win_btl.bm", TpxWriteBm(TexelImage(512, 512, BtlTexel)));
    std::vector<std::string> lines{
        R"("id","name","text1","text2",price,group,type,"own","equip","dress","t4","t5",A,B,C,season)"};
    auto item = [](int id, const std::string& name, int flag) {
      char line[256];
      std::snprintf(line, sizeof line, R"("I%04d","%s","text",,100,1,18,,,,,,%s,,,18)", id, name.c_str(),
                    flag ? "\"1\"" : "");
      return std::string(line);
    };
    for (int i = 0; i < kBattleItems; ++i) lines.push_back(item(kFirstBattleItem + i, kBattleItemNames[i], 1));
    lines.push_back(item(kPlainItem, "麵包", 0));
    lines.push_back(item(5200, "XABCDEFGHIJKLMNOP", 1));  // 17 single-byte characters
    lines.push_back(item(5201, "X一二三四五六七八", 1));  // a two-byte character over byte 16
    for (int i = 0; i < kManyItems; ++i) lines.push_back(item(kFirstManyItem + i, "藥" + std::to_string(i), 1));
    WriteTable(*folder, "et/20.b", lines);
  }
  void SetUp() override {
    KindTest::SetUp();
    sheet = std::make_unique<TestBattleSheet>();
    cMusume = &musume;
    musume.SetGivenName(B5("小華"));
    musume.SetParam(mp::kIntelligence, 99900);  // room for MP
    items = std::make_unique<ItemMan>();
    cItemMan = items.get();
    cMeveSys = &meve;
  }
  void TearDown() override {
    delete cWinMan;
    cWinMan = nullptr;
    cMeveSys = nullptr;
    cItemMan = nullptr;
    items.reset();
    cMusume = nullptr;
    sheet.reset();
    KindTest::TearDown();
  }

  int32_t Sheet() const { return sheet ? sheet->BattleTexture() : 0; }
  void SetSkill(int code, int level) {
    Skill* s = nullptr;
    musume.GetSkillObj(&s);
    s->Set(code, level, 0);
  }
  // Sign 7 (born on 1 October): spells 0x4D1E (magic level 1, 10 MP), 0x4D20 (3, 30), 0x4D1F (6, 60)
  // and 0x4D21 (8, 80).
  void MakeMage(int magic_level, int mp) {
    musume.SetBirthday(10, 1);
    SetSkill(mp::kMagic, magic_level);
    musume.SetParam(mp::kMp, mp);
  }
  void OwnBattleItems(int n, int count = 1) {
    for (int i = 0; i < n; ++i) items->AddItem(kFirstBattleItem + i, count + i);
  }
  template <class W>
  W* Open(WinKind kind, int mode = 0, const char* text = nullptr, int modal = 0) {
    WinOpenParam p = Block(kind, 100, 100);
    p.mode = mode;
    p.text = text;
    p.modal = modal;
    return OpenKind<W>(p, &handle);
  }
  static int SpriteX(const WMparts* p) { return p ? p->Sprite().X() : -1; }
  static int SpriteY(const WMparts* p) { return p ? p->Sprite().Y() : -1; }
  static WinResult Block3(int32_t code, int32_t v1 = 0, int32_t v2 = 0) {
    WinResult r{};
    r[0] = code;
    r[1] = v1;
    r[2] = v2;
    return r;
  }

  std::unique_ptr<TestBattleSheet> sheet;
  Musume musume;
  std::unique_ptr<ItemMan> items;
  MeveSys meve;
  int32_t handle = 0;
};
