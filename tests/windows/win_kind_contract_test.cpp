// The contract every built window kind keeps: it opens through the manager (once, unless its kind is
// multi-open), steps to active, hands a result out once, folds only where its kind's row allows, and
// closes through its closing to state 255, after which the manager deletes it.
// A kind joins with one line in KindCases once its class is built: BuiltKind<WinKind::MsgWin>, or a
// case of its own deriving from BuiltKind where the kind needs fields in its open block or a way to
// make it report a result.
#include "win_fixture.h"

namespace {

// A kind through its own class: an open block of the kind over a rectangle and nothing else; the
// window is not made to report (its result must still be cleared once read).
template <WinKind K>
struct BuiltKind {
  static constexpr WinKind kKind = K;
  static constexpr WinFactory kStandIn = nullptr;
  static constexpr bool kReports = false;
  static void Fill(WinOpenParam&) {}
  template <class Fixture>
  static void Provoke(Fixture&, BaseWin&) {}
};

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

using KindCases = ::testing::Types<TestWinAs<WinKind::CstWin>, TestWinAs<WinKind::GntWin>, TestWinAs<WinKind::SelWin>,
                                   BuiltKind<WinKind::CalWin>>;

template <class Case>
class WinKindContract : public WinTest {
 public:
  void ClickAt(int x, int y) { Click(x, y); }

 protected:
  static constexpr int kKind = WinKindNumber(Case::kKind);

  void SetUp() override {
    WinTest::SetUp();
    WinKindSetFactoryForTest(kKind, Case::kStandIn);  // null: the kind's own class, not the fixture's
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
  EXPECT_EQ(cWinMan->IsFolded(h), row->canFold ? 1 : 0);
  EXPECT_EQ(cWinMan->ToggleFold(h), 0);
  EXPECT_EQ(cWinMan->IsFolded(h), 0);

  // Close: the closing runs to state 255, where the window asks to be deleted; the manager's next
  // step deletes it and the handle goes bad.
  EXPECT_EQ(cWinMan->Close(h), 0);
  WinInput in{};
  for (int i = 0; i < 300 && in.event != kWinEvDeleteMe; ++i) {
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
