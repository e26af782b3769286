// The debug status dialog (103): a modal dialog whose read-only text field shows the status report
// and the texture pool's listing, built once when it opens; OK or the close box ends it.
#include "core/dbg_status_dialog.h"

#include <memory>

#include "core/tpx_load.h"
#include "model/dbg_status.h"
#include "platform/big5.h"
#include "platform/dialog.h"

namespace {

constexpr int kDialogId = 103;
constexpr int kReportText = 1003;

plat::DialogTemplate StatusTemplate() {
  plat::DialogTemplate t;
  t.id = kDialogId;
  t.title = B5("對話框");
  t.width = 435;
  t.height = 375;
  t.controls = {
      {1, plat::ControlKind::DefaultButton, "OK", {378, 354, 50, 14}},
      {kReportText, plat::ControlKind::ReadOnlyText, "", {7, 7, 421, 340}},
  };
  return t;
}

bool DbgStatusDlgProc(plat::Window* w, plat::WinMsg msg, int id, plat::Painter*) {
  switch (msg) {
    case plat::WinMsg::Init: {
      auto buffer = std::make_unique<char[]>(kDbgReportSize);
      buffer[0] = '\0';
      DbgDumpStatus(buffer.get(), kDbgReportSize);
      TPXdumpInfo(buffer.get(), kDbgReportSize);
      DbgMarkCut(buffer.get(), kDbgReportSize);
      plat::SetItemText(w, kReportText, buffer.get());
      return true;
    }
    case plat::WinMsg::Command:
      if (id == 1 || id == 2) {
        plat::EndDialog(w, id);
        return true;
      }
      return false;
    default: return false;
  }
}

}  // namespace

int DbgStatusDialogRun() { return plat::RunModalDialog(StatusTemplate(), nullptr, DbgStatusDlgProc); }

void RunDebugStatusDialog() { DbgStatusDialogRun(); }
