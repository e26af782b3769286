// The install engine's test workplace: XDG folders (a desktop named by the user-dirs file), a source
// folder of discs written record by record, and an install folder, all below one temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "installer/a_install/setup_disc.h"
#include "installer/a_install/setup_lib.h"
#include "installer/a_install/setup_undo.h"
#include "installer/test_util.h"

namespace insttest {

// In-process dialogs run without a display whatever the test runner's environment says.
inline const int kEngineHeadless = setenv("CV5_HEADLESS", "1", 1);

// A record path payload: the text and its zero byte.
inline std::string Path(const std::string& s) { return s + std::string(1, '\0'); }

class Engine : public ::testing::Test {
 protected:
  Engine()
      : cfg_("XDG_CONFIG_HOME", t_ / "cfg"),
        data_("XDG_DATA_HOME", t_ / "data"),
        home_("HOME", t_.path().string()),
        cwd_(t_.path()) {
    unsetenv("XDG_DESKTOP_DIR");  // only the user-dirs file below names the desktop
    WriteFile(t_.path() / "cfg/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/desk\"\n");
    fs::create_directories(t_.path() / "desk");
  }

  // The discs of one set; count < 0 writes the number of discs given.
  void WriteDiscs(const std::vector<std::string>& discs, uint32_t total, int64_t count = -1) {
    setup_disc_header h;
    std::strcpy(h.company, "MORVEL");
    std::strcpy(h.product, "Corvanta5");
    std::strcpy(h.uninstall_key, "CV5KEY");
    std::snprintf(h.program, sizeof h.program, "%s", program_.c_str());
    h.disc_count = count < 0 ? static_cast<uint32_t>(discs.size()) : static_cast<uint32_t>(count);
    h.total = total;
    uint8_t head[kDiscHeaderSize];
    setup_header_to_bytes(h, head);
    for (size_t i = 0; i < discs.size(); ++i) {
      std::string bytes = i == 0 ? std::string(reinterpret_cast<char*>(head), kDiscHeaderSize) : std::string();
      WriteFile(t_.path() / "src" / ("cd" + std::to_string(i + 1)), bytes + discs[i]);
    }
  }

  // Installs and keeps the result.
  int Install(setup_disc_callback disc = nullptr) {
    int r = InstallOpen(disc);
    if (r) setup_undo_commit();
    return r;
  }
  // Installs and leaves the journal open on success (the front end's steps would follow).
  int InstallOpen(setup_disc_callback disc = nullptr) {
    return setup_install(install_.c_str(), (t_ / "src").c_str(), "Uninstall", disc, progress_);
  }

  TempDir t_;
  ScopedEnv cfg_, data_, home_;
  ScopedCwd cwd_;
  std::string install_ = t_ / "inst/Game";
  std::string program_ = "CV5";
  setup_progress_callback progress_ = [](int p) {
    percents().push_back(p);
    return 1;
  };
  static std::vector<int>& percents() {
    static std::vector<int> p;
    return p;
  }
  void SetUp() override { percents().clear(); }
};

}  // namespace insttest
