// The debug status dialog: OK and the close box end it with their ids; the Home key's hook opens it.
#include "core/dbg_status_dialog.h"

#include <gtest/gtest.h>

#include "core/owner_hooks.h"
#include "platform/dialog.h"

TEST(DbgStatusDialog, OkAndTheCloseBoxEndIt) {
  EXPECT_EQ(gOwnerHooks.debug_dialog, &RunDebugStatusDialog);
  for (int id : {1, 2}) {
    ASSERT_TRUE(plat::SetDialogScript("press " + std::to_string(id)));
    EXPECT_EQ(DbgStatusDialogRun(), id);
  }
  ASSERT_TRUE(plat::SetDialogScript("press 1003;press 1"));  // the text field is no button
  EXPECT_EQ(DbgStatusDialogRun(), 1);
}
