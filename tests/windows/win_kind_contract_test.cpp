// The contract every built window kind keeps: it opens through the manager (once, unless its kind is
// multi-open), steps to active, hands a result out once, folds only where its kind's row allows (a
// kind whose fold call hides it says so), and closes through its closing to state 255, after which the
// manager deletes it. The frame clock moves 1/60 s a frame, so that timed openings and closings end.
// A kind joins with one line in KindCases once its class is built: BuiltKind<WinKind::MsgWin>, or a
// case of its own deriving from BuiltKind where the kind needs fields in its open block or a way to
// make it report a result.
#include <filesystem>
#include <fstream>

#include "core/mime_ctrl.h"
#include "core/mime_format.h"
#include "support/test_clock.h"
#include "win_fixture.h"
#include "windows/file_win.h"
#include "windows/sel_win.h"

namespace {

// A kind through its own class: an open block of the kind over a rectangle and nothing else; the
// window is not made to report (its result must still be cleared once read).
template <WinKind K>
struct BuiltKind {
  static constexpr WinKind kKind = K;
  static constexpr WinFactory kStandIn = nullptr;
  static constexpr bool kReports = false;
  static constexpr bool kFoldsByCall = false;  // its ToggleFold hides it although it cannot fold by button
  static void Fill(WinOpenParam&) {}
  template <class Fixture>
  static void Provoke(Fixture&, BaseWin&) {}
  // What the kind needs around it, set up after the game folder is mounted and taken down at the end.
  static void Prepare() {}
  static void Finish() {}
};

// A click at (dx, dy) from the window's top left corner.
template <class Fixture>
void ClickInside(Fixture& f, BaseWin& w, int dx, int dy) {
  int x = 0, y = 0;
  w.GetRect(&x, &y, nullptr, nullptr);
  f.ClickAt(x + dx, y + dy);
}

// The tests' window as its kind's row describes it (folding only where the row allows).
class RowTestWin : public TestWin {
 public:
  int Open(WinOpenParam& p) override {
    const int r = TestWin::Open(p);
    const WinKindInfo* row = WinKindFind(p.kind);
    can_fold_ = row && row->canFold ? 1 : 0;
    return r;
  }
};
std::unique_ptr<BaseWin> MakeRowTestWin() { return std::make_unique<RowTestWin>(); }

// The tests' window standing in for a real kind; its close button leaves a cancel result.
template <WinKind K>
struct TestWinAs : BuiltKind<K> {
  static constexpr WinFactory kStandIn = &MakeRowTestWin;
  static constexpr bool kReports = true;
  template <class Fixture>
  static void Provoke(Fixture& f, BaseWin& w) {
    int x = 0, y = 0, width = 0;
    w.GetRect(&x, &y, &width, nullptr);
    f.ClickAt(x + width - 32 + 5, y + 5);
  }
};

// A talk window reports the click that lets the story go on.
template <WinKind K>
struct TalkKind : BuiltKind<K> {
  static constexpr bool kReports = true;
  template <class Fixture>
  static void Provoke(Fixture& f, BaseWin& w) {
    ClickInside(f, w, 50, 50);
  }
};

struct FaceKind : BuiltKind<WinKind::FaceWin> {
  static constexpr bool kFoldsByCall = true;
};

// The choice window with one choice, clicked.
struct SelKind : BuiltKind<WinKind::SelWin> {
  static constexpr bool kReports = true;
  static void Fill(WinOpenParam& p) { p.count = 2; }
  template <class Fixture>
  static void Provoke(Fixture& f, BaseWin& w) {
    auto& sel = dynamic_cast<SelWin&>(w);
    EXPECT_EQ(sel.AddChoice(1, "a"), 0);
    f.Step(0, 599);
    ClickInside(f, w, 16 + 5, 16 + 5);
  }
};

// The command menu, cancelled by its close button.
struct CmdMenuKind : BuiltKind<WinKind::CmdMenuWin> {
  static constexpr bool kReports = true;
  static void Fill(WinOpenParam& p) { p.count = 2; }
  template <class Fixture>
  static void Provoke(Fixture& f, BaseWin& w) {
    ClickInside(f, w, 5, 5);
  }
};

// The command bar, brought out by the mouse on its strip, its third command clicked.
struct CmdBarKind : BuiltKind<WinKind::CmdBarWin> {
  static constexpr bool kReports = true;
  template <class Fixture>
  static void Provoke(Fixture& f, BaseWin&) {
    for (int i = 0; i < 10; ++i) f.Step(785, 100);
    f.ClickAt(785, 16 + 32 * 2 + 5);
  }
};

// The weekly planner, cancelled by its close button in its top left corner.
struct SchKind : BuiltKind<WinKind::SchWin> {
  static constexpr bool kReports = true;
  template <class Fixture>
  static void Provoke(Fixture& f, BaseWin& w) {
    ClickInside(f, w, 10, 10);
  }
};

// The status window, cancelled by a right-button press.
struct StsKind : BuiltKind<WinKind::StsWin> {
  static constexpr bool kReports = true;
  template <class Fixture>
  static void Provoke(Fixture& f, BaseWin&) {
    f.PressRight(200, 300);
  }
};

// A kind cancelled by a right-button press anywhere.
template <WinKind K>
struct RightCancelKind : BuiltKind<K> {
  static constexpr bool kReports = true;
  template <class Fixture>
  static void Provoke(Fixture& f, BaseWin&) {
    f.PressRight(300, 300);
  }
};

// The weekday event picture needs its motions in the game folder and the animation owner.
struct TeikiEventKind : BuiltKind<WinKind::TeikiEventWin> {
  static inline std::unique_ptr<MimeCtrl> mime;
  static void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path p = std::filesystem::path(GameFolder) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static void Prepare() {
    MmChunk bank;
    bank.frames = {MmFrame{}};
    bank.frames[0].time = 0;
    bank.frame_count = 1;
    MmFile file;
    file.chunks = {bank, bank, bank};
    for (const char* name : {"ht/mm/c000.mm", "ht/stamp.mm"}) Write(name, MmWrite(file));
    for (const char* name : {"ht/bg/c00bg.bm", "ht/tex/c000.bm", "ht/stamp.bm"})
      Write(name, TpxWriteBm(TexelImage(16, 16)));
    mime = std::make_unique<MimeCtrl>();
    cMimeCtrl = mime.get();
  }
  static void Finish() {
    cMimeCtrl = nullptr;
    mime.reset();
  }
  static void Fill(WinOpenParam& p) { p.text = "c00"; }
};

// The item list windows, cancelled by the close button in their top left corner.
template <WinKind K>
struct ItemListKind : BuiltKind<K> {
  static constexpr bool kReports = true;
  template <class Fixture>
  static void Provoke(Fixture& f, BaseWin& w) {
    ClickInside(f, w, 10, 10);
  }
};

// The save file window, activated by its owner, its first slot chosen.
struct FileKind : BuiltKind<WinKind::FileWin> {
  static constexpr bool kReports = true;
  template <class Fixture>
  static void Provoke(Fixture& f, BaseWin& w) {
    dynamic_cast<FileWin&>(w).Activate();
    f.Step(0, 599);
    ClickInside(f, w, 20, 104 + 20);
  }
};

// The town information window, cancelled by a right-button press on its list.
struct TownInfoKind : BuiltKind<WinKind::TownInfoWin> {
  static constexpr bool kReports = true;
  template <class Fixture>
  static void Provoke(Fixture& f, BaseWin&) {
    f.PressRight(300, 200);
  }
};

// The battle command window, activated as a turn starts, its first command clicked.
struct BtlCmdKind : BuiltKind<WinKind::BtlCmdWin> {
  static constexpr bool kReports = true;
  template <class Fixture>
  static void Provoke(Fixture& f, BaseWin& w) {
    w.SetActive(1);
    f.Step(0, 599);
    ClickInside(f, w, 28 + 5, 164 + 5);
  }
};

// The adventure status panel, its parameters button clicked.
struct BouStsKind : BuiltKind<WinKind::BouStsWin> {
  static constexpr bool kReports = true;
  template <class Fixture>
  static void Provoke(Fixture& f, BaseWin& w) {
    ClickInside(f, w, 124 + 10, 120 + 10);
  }
};

using KindCases =
    ::testing::Types<BuiltKind<WinKind::CstWin>, RightCancelKind<WinKind::GntWin>, TalkKind<WinKind::MsgWin>,
                     TalkKind<WinKind::BalloonWin>, FaceKind, BuiltKind<WinKind::Info1Win>,
                     BuiltKind<WinKind::Info2Win>, SelKind, CmdMenuKind, CmdBarKind, BuiltKind<WinKind::CalWin>,
                     SchKind, BuiltKind<WinKind::MoneyWin>, BuiltKind<WinKind::ConfSndWin>,
                     BuiltKind<WinKind::ConfDispWin>, BuiltKind<WinKind::EduWin>, BuiltKind<WinKind::ParaChangeWin>,
                     StsKind, RightCancelKind<WinKind::GalWin>, RightCancelKind<WinKind::BgmListWin>,
                     BuiltKind<WinKind::FullWin>, RightCancelKind<WinKind::PictWin>, TeikiEventKind,
                     ItemListKind<WinKind::ItemWin>, ItemListKind<WinKind::KiseWin>, ItemListKind<WinKind::UitWin>,
                     BuiltKind<WinKind::DiscardWin>, FileKind, TownInfoKind, RightCancelKind<WinKind::StgWin>,
                     BouStsKind, RightCancelKind<WinKind::BtlParaWin>, BtlCmdKind, BuiltKind<WinKind::BtlEnemyWin>,
                     RightCancelKind<WinKind::BtlActWin>, RightCancelKind<WinKind::BtlSubSelWin>>;

template <class Case>
class WinKindContract : public WinTest {
 public:
  void ClickAt(int x, int y) { Click(x, y); }
  void PressRight(int x, int y) {
    WinTest::Step(x, y, kPadMouseRight);
    WinTest::Step(x, y, 0);
  }
  // One frame of 1/60 s of the frame clock.
  void Step(int x, int y) {
    clock_->Advance(16);
    WinTest::Step(x, y);
  }

 protected:
  static constexpr int kKind = WinKindNumber(Case::kKind);

  void SetUp() override {
    WinTest::SetUp();
    WinKindSetFactoryForTest(kKind, Case::kStandIn);  // null: the kind's own class, not the fixture's
    clock_ = std::make_unique<TestClock>();
    Case::Prepare();
  }
  void TearDown() override {
    delete cWinMan;
    cWinMan = nullptr;
    Case::Finish();
    clock_.reset();
    WinTest::TearDown();
  }

  // Opens a window of the kind at (100, 100); 0 when it did not open.
  int32_t OpenKind(int* status = nullptr) {
    WinOpenParam p = WinOpenBlock(kKind, 100, 100, 200, 120);
    Case::Fill(p);
    int32_t h = 0;
    const int r = cWinMan->Open(&h, &p);
    if (status) *status = r;
    if (r == 0) {
      EXPECT_EQ(p.handle, h);
    }
    return h;
  }
  std::unique_ptr<TestClock> clock_;

  BaseWin* Window(int32_t h) {
    BaseWin* w = nullptr;
    cWinMan->GetWindow(h, &w);
    return w;
  }
};

TYPED_TEST_SUITE(WinKindContract, KindCases);

TYPED_TEST(WinKindContract, OpensStepsReportsFoldsAndCloses) {
  const WinKindInfo* row = WinKindFind(this->kKind);
  ASSERT_NE(row, nullptr);
  ASSERT_NE(WinKindFactory(this->kKind), nullptr) << row->className << " is not built";

  // Open: the kind's window in a slot, its kind reported back; a second one only for multi kinds.
  int status = -1;
  const int32_t h = this->OpenKind(&status);
  ASSERT_EQ(status, 0);
  BaseWin* w = this->Window(h);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(cWinMan->GetKind(h), this->kKind);
  EXPECT_EQ(w->GetHandle(), h);
  const int32_t second = this->OpenKind(&status);
  EXPECT_EQ(status, row->multi ? 0 : kWinAlreadyOpen);
  if (second) cWinMan->Delete(second);

  // Step: the opening ends within a few seconds of frames and the window stays open and active.
  for (int i = 0; i < 300 && w->GetState() != kWinActive; ++i) this->Step(0, 599);
  EXPECT_EQ(w->GetState(), kWinActive);
  EXPECT_EQ(cWinMan->IsBusy(), 0);
  this->Rest(0, 599);
  EXPECT_EQ(this->Window(h), w);

  // Result: taken once, cleared in the window by the read.
  TypeParam::Provoke(*this, *w);
  WinResult r{};
  EXPECT_EQ(cWinMan->GetResult(h, &r), 0);
  if (TypeParam::kReports) {
    EXPECT_NE(r, WinResult{});
  }
  EXPECT_EQ(cWinMan->GetResult(h, &r), 0);
  EXPECT_EQ(r, WinResult{});
  EXPECT_EQ(w->PeekResult(), WinResult{});

  // Fold: only a kind whose row allows it folds; a second toggle unfolds.
  EXPECT_EQ(cWinMan->CanFold(h), row->canFold ? 1 : 0);
  EXPECT_EQ(cWinMan->ToggleFold(h), 0);
  EXPECT_EQ(cWinMan->IsFolded(h), row->canFold || TypeParam::kFoldsByCall ? 1 : 0);
  EXPECT_EQ(cWinMan->ToggleFold(h), 0);
  EXPECT_EQ(cWinMan->IsFolded(h), 0);

  // Close: the closing runs to state 255, where the window asks to be deleted; the manager's next
  // step deletes it and the handle goes bad.
  EXPECT_EQ(cWinMan->Close(h), 0);
  WinInput in{};
  for (int i = 0; i < 300 && in.event != kWinEvDeleteMe; ++i) {
    this->clock_->Advance(16);
    in = WinInput{};
    in.mouse_y = 599;
    in.front = in.hovered = h;
    w->Main(in);
  }
  EXPECT_EQ(in.event, kWinEvDeleteMe);
  EXPECT_EQ(w->GetState(), kWinFinished);
  this->Step(0, 599);
  EXPECT_EQ(cWinMan->GetWindow(h, nullptr), kWinBadHandle);
  EXPECT_EQ(cWinMan->FindKind(this->kKind, nullptr), kWinNoSlot);
  EXPECT_EQ(cWinMan->Front(), 0);
}

}  // namespace
