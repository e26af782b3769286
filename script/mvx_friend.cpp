// The friend and prince commands: friendship and love, the met and lover flags, each friend's flags
// and free values, the friends with the highest and lowest values, birthdays, partners and break-ups,
// and the princes' relation values. Every id, flag number and value index is checked before use.
#include "core/message.h"
#include "model/chara_man.h"
#include "platform/big5.h"
#include "script/mvx_commands.h"

namespace {
// Both limits are inclusive: a number passes the checks below from 1 up to the array size minus
// one.
constexpr int kLastFlag = Tomodachi::kFlags - 1;    // flag 0 is not the scripts'
constexpr int kLastValue = Tomodachi::kValues - 1;  // nor is value 0

// Keeps the low 32 bits. Going through unsigned types makes an out-of-range value wrap round
// instead of overflowing a signed type.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
// Script integers are kept in hundredths, so a plain 7 is stored as 700. The product is formed in
// 64 bits before wrapping: 21474837 gives 2147483700, which wraps to -2147483596.
int32_t Scaled(int v) { return Wrap(int64_t{v} * 100); }

// The friend of a script's id, or null after the report under the command's name.
Tomodachi* FriendOf(Meve& m, const char* command, int id) {
  // Without a character manager the result is null and no box appears, so the calling command ends
  // quietly.
  if (!cCharaMan) return nullptr;
  Tomodachi* f = nullptr;
  // Both a zero status and a filled pointer are needed; either one missing leads to the report.
  if (cCharaMan->GetFriend(id, &f) == 0 && f) return f;
  MEVEerror(&m, command, FormatMessage(B5("朋友編號出現異常(%d)"), id));
  return nullptr;
}

// The friend and a flag number 1-63, or null after the report.
Tomodachi* FriendFlag(Meve& m, const char* command, int id, int n) {
  Tomodachi* f = FriendOf(m, command, id);
  // The range is tested only once the friend is found, so a bad id gives one report and not a
  // second one about the flag.
  if (f && (n < 1 || n > kLastFlag)) {
    MEVEerror(&m, command, FormatMessage(B5("旗標編號請設定在1-%d的範圍內(朋友=%d, %d)"), kLastFlag, id, n));
    return nullptr;
  }
  return f;
}

// Works as FriendFlag does, but for a value index from 1 to kLastValue. Callers can pass the index
// on without another check.
Tomodachi* FriendValue(Meve& m, const char* command, int id, int i) {
  Tomodachi* f = FriendOf(m, command, id);
  if (f && (i < 1 || i > kLastValue)) {
    MEVEerror(&m, command, FormatMessage(B5("參數編號請設定在1-%d的範圍內(朋友=%d, %d)"), kLastValue, id, i));
    return nullptr;
  }
  return f;
}

// A flag operation that the flag array refuses is reported with the flag number.
void CheckFlagResult(Meve& m, const char* command, int result, int n) {
  if (result != 0) MEVEerror(&m, command, FormatMessage(B5("旗標編號出現異常(%d)"), n));
}

// Follows the pattern of FriendOf for princes: an id that GetOuji refuses is reported, while a
// missing manager gives null silently.
Ouji* PrinceOf(Meve& m, const char* command, int id) {
  if (!cCharaMan) return nullptr;
  Ouji* p = nullptr;
  if (cCharaMan->GetOuji(id, &p) == 0 && p) return p;
  MEVEerror(&m, command, FormatMessage(B5("角色%d不是王子"), id));
  return nullptr;
}
}  // namespace

// ---- friendship and love ----

void MVX_cmd_TmGetYujo(Meve& m, MvxOps_TmGetYujo& ops) {
  // The result variable is tested before the friend is looked up, so a call lacking both gets just
  // the report about the variable.
  MvxIntRef var = ops.IntVar<1>();
  if (!var) {
    MEVEerror(&m, "TmGetYujo", B5("沒有指定接受友情值的變數"));
    return;
  }
  if (Tomodachi* f = FriendOf(m, "TmGetYujo", ops.Int<0>())) {
    int v = 0;
    f->GetYujo(&v);
    var.Store(Scaled(v));
  }
}

void MVX_cmd_TmSetYujo(Meve& m, MvxOps_TmSetYujo& ops) {
  // FriendOf serves as the check here, and the write itself goes through the manager by id. A
  // non-null friend also proves that cCharaMan is set.
  if (FriendOf(m, "TmSetYujo", ops.Int<0>())) cCharaMan->SetYujo(ops.Int<0>(), ops.Int<1>());
}

void MVX_cmd_TmGetLove(Meve& m, MvxOps_TmGetLove& ops) {
  MvxIntRef var = ops.IntVar<1>();
  if (!var) {
    MEVEerror(&m, "TmGetLove", B5("沒有指定接受愛情值的變數"));
    return;
  }
  if (Tomodachi* f = FriendOf(m, "TmGetLove", ops.Int<0>())) {
    int v = 0;
    f->GetLove(&v);
    var.Store(Scaled(v));
  }
}

void MVX_cmd_TmSetLove(Meve& m, MvxOps_TmSetLove& ops) {
  if (FriendOf(m, "TmSetLove", ops.Int<0>())) cCharaMan->SetLove(ops.Int<0>(), ops.Int<1>());
}

void MVX_cmd_TmAddYujo(Meve& m, MvxOps_TmAddYujo& ops) {
  // Unlike TmSetYujo, this changes the friend object directly instead of going through the
  // manager.
  if (Tomodachi* f = FriendOf(m, "TmAddYujo", ops.Int<0>())) f->AddYujo(ops.Int<1>());
}

void MVX_cmd_TmAddLove(Meve& m, MvxOps_TmAddLove& ops) {
  if (Tomodachi* f = FriendOf(m, "TmAddLove", ops.Int<0>())) f->AddLove(ops.Int<1>());
}

void MVX_cmd_TmDisLove(Meve& m, MvxOps_TmDisLove& ops) {
  if (Tomodachi* f = FriendOf(m, "TmDisLove", ops.Int<0>())) f->SetLoveBlock(ops.Int<1>());
}

// ---- names, met and lover flags ----

void MVX_cmd_TmGetName(Meve& m, MvxOps_TmGetName& ops) {
  // The lookup is written out because this command reports the id as four hex digits: 258 appears
  // as 0102h. After a failure both name variables keep their old text.
  if (!cCharaMan) return;
  const int id = ops.Int<0>();
  Tomodachi* f = nullptr;
  if (cCharaMan->GetFriend(id, &f) != 0 || !f) {
    MEVEerror(&m, "TmGetName", FormatMessage(B5("朋友編號%04Xh不存在"), static_cast<unsigned>(id)));
    return;
  }
  ops.StrVar<1>().Store(f->FamilyName());
  ops.StrVar<2>().Store(f->GivenName());
}

void MVX_cmd_TmHello(Meve& m, MvxOps_TmHello& ops) {
  if (Tomodachi* f = FriendOf(m, "TmHello", ops.Int<0>())) f->Hello();
}

void MVX_cmd_TmSetLf(Meve& m, MvxOps_TmSetLf& ops) {
  // Any nonzero second argument sets the flag; only 0 clears it.
  if (Tomodachi* f = FriendOf(m, "TmSetLf", ops.Int<0>())) ops.Int<1>() != 0 ? f->SetLf() : f->ClearLf();
}

void MVX_cmd_TmGetLf(Meve& m, MvxOps_TmGetLf& ops) {
  if (Tomodachi* f = FriendOf(m, "TmGetLf", ops.Int<0>())) ops.IntVar<1>().Store(Scaled(f->GetLf()));
}

// ---- flags and values ----

void MVX_cmd_TmSetFlg(Meve& m, MvxOps_TmSetFlg& ops) {
  const int n = ops.Int<1>();
  if (Tomodachi* f = FriendFlag(m, "TmSetFlg", ops.Int<0>(), n)) {
    FlagArray* flags = nullptr;
    f->GetFlags(&flags);
    // FriendFlag has tested n against the class constant, but the array can still refuse it; its
    // status decides whether a report follows.
    CheckFlagResult(m, "TmSetFlg", flags->Set(n), n);
  }
}

void MVX_cmd_TmClrFlg(Meve& m, MvxOps_TmClrFlg& ops) {
  const int n = ops.Int<1>();
  if (Tomodachi* f = FriendFlag(m, "TmClrFlg", ops.Int<0>(), n)) {
    FlagArray* flags = nullptr;
    f->GetFlags(&flags);
    CheckFlagResult(m, "TmClrFlg", flags->Reset(n), n);
  }
}

void MVX_cmd_TmGetFlg(Meve& m, MvxOps_TmGetFlg& ops) {
  const int n = ops.Int<1>();
  if (Tomodachi* f = FriendFlag(m, "TmGetFlg", ops.Int<0>(), n)) {
    // Get hands back the flag and no status, so the size is tested first. The 0xffff is simply a
    // nonzero result that makes CheckFlagResult report, and the variable stays unchanged.
    if (n >= f->Flags().Size()) {
      CheckFlagResult(m, "TmGetFlg", 0xffff, n);
      return;
    }
    ops.IntVar<2>().Store(f->Flags().Get(n) ? 100 : 0);
  }
}

// The value is kept in hundredths as the script gives it.
void MVX_cmd_TmSetParam(Meve& m, MvxOps_TmSetParam& ops) {
  const int i = ops.Int<1>();
  if (Tomodachi* f = FriendValue(m, "TmSetParam", ops.Int<0>(), i)) f->SetParam(i, ops.Value<2>());
}

void MVX_cmd_TmGetParam(Meve& m, MvxOps_TmGetParam& ops) {
  const int i = ops.Int<1>();
  if (Tomodachi* f = FriendValue(m, "TmGetParam", ops.Int<0>(), i)) {
    int v = 0;
    // The stored number is already in hundredths, so it goes out without Scaled: 2.50 set as 250
    // comes back as 250, where scaling would give 25000. If GetParam fails, the variable is left
    // alone.
    if (f->GetParam(i, &v) == 0) ops.IntVar<2>().Store(v);
  }
}

// ---- questions over all friends ----

void MVX_cmd_TmGetMaxYujo(Meve&, MvxOps_TmGetMaxYujo& ops) {
  // The manager's answer is scaled like other integers, and without a manager the script reads 0.
  // The three commands below follow the same rule.
  ops.IntVar<0>().Store(cCharaMan ? Scaled(cCharaMan->GetMaxYujoFriend()) : 0);
}
void MVX_cmd_TmGetMinYujo(Meve&, MvxOps_TmGetMinYujo& ops) {
  ops.IntVar<0>().Store(cCharaMan ? Scaled(cCharaMan->GetMinYujoFriend()) : 0);
}
void MVX_cmd_TmGetMaxLove(Meve&, MvxOps_TmGetMaxLove& ops) {
  ops.IntVar<0>().Store(cCharaMan ? Scaled(cCharaMan->GetMaxLoveFriend()) : 0);
}
void MVX_cmd_TmGetMinLove(Meve&, MvxOps_TmGetMinLove& ops) {
  ops.IntVar<0>().Store(cCharaMan ? Scaled(cCharaMan->GetMinLoveFriend()) : 0);
}

void MVX_cmd_TmGetBirthday(Meve&, MvxOps_TmGetBirthday& ops) {
  // The zeros are what the script receives in all three variables when there is no manager.
  int today = 0, tomorrow = 0, yesterday = 0;
  if (cCharaMan) cCharaMan->GetBirthdayFriends(&today, &tomorrow, &yesterday);
  ops.IntVar<0>().Store(Scaled(today));
  ops.IntVar<1>().Store(Scaled(tomorrow));
  ops.IntVar<2>().Store(Scaled(yesterday));
}

void MVX_cmd_TmChoosePartner(Meve& m, MvxOps_TmChoosePartner& ops) {
  const int id = ops.Int<0>();
  // This check reports a bad id and also guarantees that cCharaMan is set for the call below.
  if (!FriendOf(m, "TmChoosePartner", id)) return;
  int partner = 0;
  cCharaMan->ChooseFriendPartner(id, &partner);
  ops.IntVar<1>().Store(Scaled(partner));
}

// ---- break-ups ----

void MVX_cmd_TmOffSitto(Meve& m, MvxOps_TmOffSitto& ops) {
  if (Tomodachi* f = FriendOf(m, "TmOffSitto", ops.Int<0>())) {
    f->BreakUp();
    // The cooldown is read after BreakUp, so a change made there is included. It is scaled because
    // SetParam keeps hundredths, as in TmSetParam: a cooldown of 5 is stored as 500.
    f->SetParam(Tomodachi::kCooldownLeft, Scaled(f->GetCooldown()));
  }
}

void MVX_cmd_TmClrSitto(Meve& m, MvxOps_TmClrSitto& ops) {
  // Makes the same break-up as TmOffSitto but leaves the kCooldownLeft value untouched.
  if (Tomodachi* f = FriendOf(m, "TmClrSitto", ops.Int<0>())) f->BreakUp();
}

// ---- princes ----

void MVX_cmd_PrnSetKankei(Meve& m, MvxOps_PrnSetKankei& ops) {
  // The cast makes the compiler look SetLove up in Profile; without it, a function of that name
  // declared in Ouji would be found first.
  if (Ouji* p = PrinceOf(m, "PrnSetKankei", ops.Int<0>())) static_cast<Profile*>(p)->SetLove(ops.Int<1>());
}

void MVX_cmd_PrnGetKankei(Meve& m, MvxOps_PrnGetKankei& ops) {
  if (Ouji* p = PrinceOf(m, "PrnGetKankei", ops.Int<0>())) {
    int v = 0;
    p->GetLove(&v);
    // Scaled turns the plain relation value into hundredths, the reverse of PrnSetKankei, which
    // takes its argument as a whole number.
    ops.IntVar<1>().Store(Scaled(v));
  }
}
