// The build compiles only the project's own sources: nothing from a packaged documentation folder,
// which minimal installations leave out.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(BuildSources, NothingIsCompiledFromADocumentationFolder) {
  std::ifstream in(std::string(CV5_BUILD_DIR) + "/compile_commands.json");
  ASSERT_TRUE(in) << "the build writes compile_commands.json";
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  ASSERT_NE(text.find("platform/gui_renderer.cpp"), std::string::npos);
  size_t at = 0;
  while ((at = text.find("\"file\":", at)) != std::string::npos) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    EXPECT_EQ(line.find("/usr/share/doc/"), std::string::npos) << line;
    EXPECT_NE(line.find(CV5_SOURCE_DIR), std::string::npos) << line;
    at = end;
  }
}

}  // namespace
