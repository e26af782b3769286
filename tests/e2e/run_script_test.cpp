// The ./run script, played with stand-ins for cmake and the setup step: it builds only the two
// programs it runs (the game and cvtool), then lays out the game folder and starts the game there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace fs = std::filesystem;

namespace {

TEST(RunScript, BuildsOnlyTheGameAndCvtoolThenStartsTheGame) {
  TempDir t;
  fs::copy_file(fs::path(CV5_SOURCE_DIR) / "run", t / "run");
  // The stand-ins: setup does nothing; cmake logs its arguments and, when building, leaves programs
  // that log that they ran.
  t.Write("scripts/deps.sh", "#!/bin/sh\nexit 0\n");
  t.Write("bin/cmake",
          "#!/bin/sh\n"
          "echo \"cmake $*\" >> \"$LOG\"\n"
          "case \"$1\" in --build)\n"
          "  mkdir -p build\n"
          "  printf '#!/bin/sh\\necho CV5 ran in \"$(pwd)\" >> \"$LOG\"\\n' > build/CV5\n"
          "  printf '#!/bin/sh\\necho cvtool \"$*\" >> \"$LOG\"\\n' > build/cvtool\n"
          "  chmod +x build/CV5 build/cvtool ;;\n"
          "esac\n");
  for (const char* f : {"run", "scripts/deps.sh", "bin/cmake"})
    fs::permissions(t / f, fs::perms::owner_all, fs::perm_options::add);
  ToolRun r = RunCommand("cd " + t.path() + " && LOG=" + (t / "log") + " PATH=" + (t / "bin") + ":$PATH ./run");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::string log = t.Read("log");
  const std::string build =
      log.substr(log.find("cmake --build"), log.find('\n', log.find("cmake --build")) - log.find("cmake --build"));
  EXPECT_NE(build.find("--target CV5 cvtool"), std::string::npos) << build;
  EXPECT_EQ(build.find("--target CV5 cvtool"), build.size() - std::string("--target CV5 cvtool").size())
      << "nothing else is named: " << build;
  EXPECT_NE(log.find("CV5 ran in " + t.path() + "/build/game"), std::string::npos) << log;
}

}  // namespace
