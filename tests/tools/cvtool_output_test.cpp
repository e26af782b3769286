// cvtool's outputs and its ways of refusing: a write that fails part way leaves the earlier file (or
// none) and no partial one, with the system's reason; a smaller disc run removes the earlier run's extra
// discs; wrong arguments have one form and exit code 2; every command's help explains its arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/image.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace fs = std::filesystem;

namespace {

// Quotes a path or argument for the shell that RunCommand starts. The string itself must hold no
// single quote, which would end the quoting early.
std::string Q(const std::string& s) { return "'" + s + "'"; }

// The fixed seed gives the same bytes on each run, and random bytes barely compress, so an output
// that packs them stays about as large as n.
std::string Noise(size_t n) {
  std::mt19937 rng(7);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// Names in the folder (recursively) that are cvtool's temporary files.
std::vector<std::string> Temporaries(const std::string& folder) {
  // The error_code forms don't throw: a folder that can't be opened gives an end iterator and so
  // an empty list, and an error part way ends the walk with what was found so far.
  std::vector<std::string> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->path().filename().string().rfind(".cvtool-", 0) == 0) found.push_back(it->path().string());
  return found;
}

// Each command runs under a file size limit too small for its output, over a file that already
// holds "earlier"; afterwards that file must be unchanged and no temporary left.
TEST(CvtoolOutput, AWriteThatFailsLeavesTheEarlierFileAndSaysWhy) {
  TempDir t;
  t.Write("stage/data/big.bin", Noise(64 * 1024));
  plat::Image img;
  img.width = img.height = 256;
  // The product wraps at 32 bits, which scatters the colours so that the picture has no long runs
  // to pack: i = 1 gives 0x9E3779B1, shifted to 0x9E3779, and the pixel is 0xFF9E3779.
  for (int i = 0; i < 256 * 256; ++i) img.pixels.push_back(0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8));
  std::vector<uint8_t> png;
  ASSERT_TRUE(plat::EncodePng(img, &png));
  t.Write("in.png", png);
  struct Case {
    const char* what;
    std::string args;
    // Relative to t. Where the command writes a whole folder (disc, sample), this is one of the
    // files in it.
    std::string output;  // a file that holds "earlier" before the run
  };
  // Each output must outgrow the limit. The wav, for one, is 44100 frames x 2 s x 4 bytes = 352800
  // bytes, against 16 x 512 = 8192 for a POSIX shell's blocks.
  const Case cases[] = {
      {"wav", "wav " + Q(t / "out.wav") + " --tone 440 --ms 2000", "out.wav"},
      {"movie", "movie " + Q(t / "out.mpg") + " --seconds 3", "out.mpg"},
      {"pic", "pic " + Q(t / "in.png") + " " + Q(t / "out.bm"), "out.bm"},
      {"pkg", "pkg " + Q(t / "stage") + " " + Q(t / "out.pak"), "out.pak"},
      {"disc", "disc " + Q(t / "stage") + " " + Q(t / "discs") + " --company C --product P --key K --program X",
       "discs/cd1"},
      {"sample", "sample " + Q(std::string(CV5_SOURCE_DIR) + "/sample") + " " + Q(t / "game"), "game/icon.bm"},
  };
  // The limit and the ignored signal belong to the shell started for one run and pass to cvtool
  // from there, so the test's own writes are not bound by them.
  for (const Case& c : cases) {
    t.Write(c.output, "earlier");
    // Files may grow to 16 blocks; the signal is ignored so that the write fails with its error instead.
    ToolRun r = RunCommand("trap '' XFSZ; ulimit -f 16; { " + std::string(CV5_BUILD_DIR) + "/cvtool " + c.args +
                           " 2>&1 1>&3; } 3>/dev/null");
    EXPECT_EQ(r.code, 1) << c.what << ": " << r.out;
    EXPECT_EQ(r.out.rfind(std::string("cvtool ") + c.what + ": ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(": File too large"), std::string::npos) << c.what << ": " << r.out;
    EXPECT_EQ(t.Read(c.output), "earlier") << c.what;
    // The search covers all of t, so a temporary is found whichever output folder it was left in.
    EXPECT_EQ(Temporaries(t.path()), std::vector<std::string>{}) << c.what;
  }
}

TEST(CvtoolOutput, ASmallerDiscRunRemovesTheEarlierRunsExtraDiscs) {
  TempDir t;
  t.Write("stage/data/big.bin", Noise(64 * 1024));
  // Two names that start like a disc's but are not "cd" and a number alone; the cleanup must leave
  // both.
  t.Write("discs/cd10.txt", "notes");
  t.Write("discs/cdrom", "not a disc");
  // Ends with the option's name and a space, so each run appends just its disc count.
  const std::string disc =
      "disc " + Q(t / "stage") + " " + Q(t / "discs") + " --company C --product P --key K --program X --discs ";
  ASSERT_EQ(Cvtool(disc + "3").code, 0);
  for (const char* name : {"cd1", "cd2", "cd3"}) EXPECT_TRUE(fs::exists(t / ("discs/" + std::string(name)))) << name;
  // Kept now because the second run overwrites cd1; its size is compared below.
  const std::string three = t.Read("discs/cd1");
  ASSERT_EQ(Cvtool(disc + "1").code, 0);
  EXPECT_TRUE(fs::exists(t / "discs/cd1"));
  EXPECT_GT(t.Read("discs/cd1").size(), three.size()) << "one disc holds everything";
  EXPECT_FALSE(fs::exists(t / "discs/cd2"));
  EXPECT_FALSE(fs::exists(t / "discs/cd3"));
  EXPECT_EQ(t.Read("discs/cd10.txt"), "notes");
  EXPECT_EQ(t.Read("discs/cdrom"), "not a disc");
  EXPECT_EQ(Temporaries(t.path()), std::vector<std::string>{});
}

// The commands that cvtool --help lists.
std::vector<std::string> CommandNames() {
  ToolRun list = Cvtool("--help");
  std::vector<std::string> names;
  std::istringstream in(list.out);
  std::string line;
  // A command's line has exactly two leading spaces, and its name ends at the next space: for "
  // pic ..." that space is at 5, so 5 - 2 = 3 characters are taken. Lines indented deeper are
  // passed over.
  while (std::getline(in, line))
    if (line.rfind("  ", 0) == 0 && line.size() > 2 && line[2] != ' ')
      names.push_back(line.substr(2, line.find(' ', 2) - 2));
  return names;
}

TEST(CvtoolOutput, WrongArgumentsHaveOneFormAndExitCode2) {
  const std::vector<std::string> names = CommandNames();
  // Without this floor, a changed list layout could yield no names and the loop below would check
  // nothing.
  ASSERT_GE(names.size(), 14u);
  for (const std::string& name : names) EXPECT_TRUE(IsUsageError(name, "")) << name;
  EXPECT_TRUE(IsUsageError("pic", "a b c"));
  EXPECT_TRUE(IsUsageError("mev", "onlyone"));
  EXPECT_TRUE(IsUsageError("mm", "onlyone"));
  // No valid command name here, so IsUsageError's "cvtool COMMAND: " form can't be applied and the
  // parts are checked by hand.
  for (const char* args : {"", "nosuch"}) {
    ToolRun all = Cvtool(args), err = CvtoolStderr(args);
    EXPECT_EQ(all.code, 2) << args;
    EXPECT_EQ(all.out, err.out) << "all of it on standard error: " << args;
    EXPECT_NE(err.out.find("cvtool"), std::string::npos) << args;
  }
  // Help that was asked for is a success and goes to standard output, unlike the usage text of a
  // refusal.
  ToolRun help = Cvtool("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(CvtoolStderr("--help").out.empty());
}

TEST(CvtoolOutput, EveryCommandsHelpExplainsEachArgumentAndOption) {
  for (const std::string& name : CommandNames()) {
    ToolRun r = Cvtool(name + " --help");
    ASSERT_EQ(r.code, 0) << name;
    const std::string usage_head = "usage: cvtool " + name + " ";
    ASSERT_EQ(r.out.rfind(usage_head, 0), 0u) << r.out;
    // Just the rest of the first line, after the command's name; the explanations follow on later
    // lines.
    const std::string usage = r.out.substr(usage_head.size(), r.out.find('\n') - usage_head.size());
    std::istringstream words(usage);
    std::string word;
    bool after_option = false;
    int explained = 0;
    while (words >> word) {
      // Brackets go before the dots are tested, so that "[FILE...]" becomes "FILE..." and then
      // "FILE".
      std::erase_if(word, [](char c) { return c == '[' || c == ']'; });
      if (word.ends_with("...")) word.resize(word.size() - 3);
      if (word.empty() || word == "|") continue;
      const bool option = word.rfind("--", 0) == 0;
      // A capitalised word right after an option is that option's value and needs no line of its
      // own: in "--ms N OUT", N is skipped and OUT must be explained.
      const bool value = !option && after_option && std::isupper(static_cast<unsigned char>(word[0]));
      after_option = option;
      if (value || !(option || std::isupper(static_cast<unsigned char>(word[0])))) continue;
      // The newline and two spaces tie the match to the start of a line, and the space after the
      // word keeps a longer option with the same beginning from counting.
      EXPECT_NE(r.out.find("\n  " + word + " "), std::string::npos) << name << ": " << word << " is not explained\n"
                                                                    << r.out;
      ++explained;
    }
    EXPECT_GT(explained, 0) << name;
  }
}

}  // namespace
