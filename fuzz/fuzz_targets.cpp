// The fuzz entry points. Readers that take a file name get the bytes through a scratch folder of the
// process; boxes the readers raise are answered silently (a damaged file is expected to raise them).
#include "fuzz/fuzz_targets.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/byte_stream.h"
#include "core/env.h"
#include "core/gallery_man.h"
#include "core/game_folder.h"
#include "core/mime_format.h"
#include "core/pkgf.h"
#include "core/save_game.h"
#include "core/snd_wav.h"
#include "core/str.h"
#include "core/tpx_load_format.h"
#include "installer/a_install/setup_lib.h"
#include "installer/a_install/setup_undo.h"
#include "installer/a_lib/a_graph.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/musume.h"
#include "model/oya.h"
#include "platform/image.h"
#include "platform/msgbox.h"
#include "platform/random.h"
#include "script/mev_asm.h"
#include "script/meve.h"
#include "script/meve_hooks.h"
#include "script/meve_sys.h"

namespace fs = std::filesystem;

namespace fuzz {
namespace {

// A folder of this process for the readers that open files, removed at exit; the installer's
// registry and menu folders point into it.
const fs::path& Scratch() {
  static const fs::path dir = [] {
    std::string templ = (fs::temp_directory_path() / "cv5fuzz.XXXXXX").string();
    fs::path made = mkdtemp(templ.data()) ? fs::path(templ) : fs::temp_directory_path();
    for (const char* sub : {"cfg", "data", "desk", "game/et", "setup/src", "setup/pic"})
      fs::create_directories(made / sub);
    setenv("XDG_CONFIG_HOME", (made / "cfg").c_str(), 1);
    setenv("XDG_DATA_HOME", (made / "data").c_str(), 1);
    setenv("XDG_DESKTOP_DIR", (made / "desk").c_str(), 1);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Scratch(), ec);
    });
    return made;
  }();
  return dir;
}

void WriteFile(const fs::path& path, std::span<const uint8_t> data) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// Boxes answered with their default button and not logged, for the time of one run.
class QuietBoxes {
 public:
  QuietBoxes()
      : previous_(plat::SetMsgBoxHandler(
            [](std::string_view, std::string_view, plat::MsgButtons b) { return plat::DefaultAnswer(b); })) {}
  ~QuietBoxes() { plat::SetMsgBoxHandler(previous_); }

 private:
  plat::MsgBoxHandler previous_;
};

// The game folder in loose-file mode over the scratch folder's game/.
class LooseGameFolder {
 public:
  LooseGameFolder() {
    std::snprintf(GameFolder, kGameFolderSize, "%s/", (Scratch() / "game").c_str());
    PKGFinit();
    PKGFmount(nullptr);
  }
  ~LooseGameFolder() {
    PKGFterm();
    GameFolder[0] = '\0';
  }
};

// Text tables: lines read through the package layer, decoded, and their fields parsed.
bool RunTable(std::span<const uint8_t> data) {
  QuietBoxes quiet;
  WriteFile(Scratch() / "game/et/t.b", data);
  LooseGameFolder folder;
  PkgfFile* f = PKGFfopen("et\\t.b", "rt");
  if (!f) return false;
  char line[512];
  int lines = 0;
  while (!PKGFfeof(f) && PKGFfgets(line, sizeof line, f)) {
    ++lines;
    STRdecodeLine(line);
    int pos = 0, v = 0;
    double d = 0;
    char text[64];
    const int n = static_cast<int>(std::strlen(line));
    while (pos < n) {
      const int before = pos;
      pos += STRgetInt(line + pos, &v);
      pos += STRgetHex(line + pos, &v);
      pos += STRgetReal(line + pos, &d);
      pos += STRgetQuoted(line + pos, text, sizeof text);
      if (pos == before) ++pos;
    }
  }
  PKGFclose(f);
  return lines > 0;
}

// Packages: mounted from the game folder, every listed name loaded and read line by line.
bool RunPackage(std::span<const uint8_t> data) {
  QuietBoxes quiet;
  WriteFile(Scratch() / "game/m.pak", data);
  std::snprintf(GameFolder, kGameFolderSize, "%s/", (Scratch() / "game").c_str());
  PKGFinit();
  const bool mounted = PKGFmount("m.pak") == 1;
  if (mounted) {
    for (const char* path : {"et\\a.b", "sys\\b.bm", "c", "MEV\\MAIN.BBN"}) {
      uint8_t* block = nullptr;
      int32_t size = 0;
      if (PKGFload(path, &block, &size) == 0) PKGFfree(block);
      if (PkgfFile* f = PKGFfopen(path, "rt")) {
        char line[64];
        while (!PKGFfeof(f) && PKGFfgets(line, sizeof line, f)) {
        }
        PKGFclose(f);
      }
    }
  }
  PKGFterm();
  GameFolder[0] = '\0';
  return mounted;
}

bool RunPicture(std::span<const uint8_t> data) {
  plat::Image img;
  return plat::DecodeImage(data, &img);
}

// ".bm" pictures: the disguised header undone first, as the texture loader does for that name.
bool RunBm(std::span<const uint8_t> data) {
  std::vector<uint8_t> copy(data.begin(), data.end());
  plat::Image img;
  return TpxDecodePicture("x.bm", copy.data(), copy.size(), &img);
}

bool RunAnimation(std::span<const uint8_t> data) {
  MmFile file;
  if (!MmParse(data, &file)) return false;
  MmWrite(file);
  return !file.truncated;
}

bool RunWav(std::span<const uint8_t> data) {
  SndWav wav;
  return SndParseWav(data, &wav) && wav.format.Valid() && !wav.data.empty();
}

bool RunSettings(std::span<const uint8_t> data) {
  ByteReader r(data);
  EnvSettingsBlock block;
  return EnvDecode(r, &block);
}

// The album's unlock list "et\11.b", then the unlock flags, as start-up reads them.
bool RunUnlock(std::span<const uint8_t> data) {
  QuietBoxes quiet;
  WriteFile(Scratch() / "game/et/11.b", data);
  LooseGameFolder folder;
  GalleryMan gallery;
  ByteReader r(data);
  gallery.Load(r);
  char name[GalleryMan::kNameSize];
  int size_class = 0, flag = 0, a = 0, b = 0, c = 0;
  for (int id = -1; id < 200; id += 7) {
    gallery.GetEntry(id, name, &size_class, &flag);
    gallery.IsOpen(id);
    gallery.NextOpen(id, 1);
    gallery.NextOpen(id, -1);
  }
  gallery.Unlock(name);
  gallery.GetLastIds(&a, &b, &c);
  gallery.CountOpen(&a, &b, &c);
  return gallery.Total() > 0;
}

// The save blocks of the model, each read from the data in every save version.
bool RunSave(std::span<const uint8_t> data) {
  QuietBoxes quiet;
  bool any = false;
  for (int version = 0; version <= 3; ++version) {
    Calendar calendar;
    Musume musume;
    Oya oya;
    ByteReader rc(data, version), rm(data, version), ro(data, version);
    any |= calendar.Load(rc) == 0;
    any |= musume.Load(rm) == 0;
    any |= oya.Load(ro) == 0;
    // What a loaded parent does next month.
    cCalendar = &calendar;
    cMusume = &musume;
    oya.ApplyPolicy();
    oya.PayKyuuyo();
    oya.PayBonus();
    oya.PayAllowance();
    int v = 0;
    oya.GetRecordState(&v, nullptr, nullptr);
    musume.GetAge(&v);
    cCalendar = nullptr;
    cMusume = nullptr;
  }
  return any;
}

// Whole save files loaded into a game of the calendar, the characters and the script work area; a
// file taken is saved again, a refused one must leave the game as it was.
bool RunSaveFile(std::span<const uint8_t> data) {
  QuietBoxes quiet;
  WriteFile(Scratch() / "game/CVX01.SAV", data);
  LooseGameFolder folder;
  Calendar calendar;
  cCalendar = &calendar;
  auto chara = std::make_unique<CharaMan>();
  cCharaMan = chara.get();
  MEVEinit();
  const std::vector<uint8_t> before = SaveGameBytes();
  const bool taken = LoadGame(1) == 0;
  const std::vector<uint8_t> after = SaveGameBytes();
  if (!taken && after != before) std::abort();  // a refused file changed the game
  MEVEterm();
  cCharaMan = nullptr;
  chara.reset();
  cCalendar = nullptr;
  return taken;
}

// Compiled script banks: loaded, run for some frames, and listed.
bool RunScript(std::span<const uint8_t> data) {
  QuietBoxes quiet;
  const std::vector<uint8_t> bank(data.begin(), data.end());
  uint32_t now = 1000;
  mev::LoadHook prev_load = mev::SetLoadHook([&bank](const char* path, std::vector<uint8_t>& out) {
    if (std::strcmp(path, "MEV\\t\\main.BBN") != 0) return false;
    out = bank;
    return true;
  });
  mev::ClockHook prev_clock = mev::SetClockHook([&now] { return now; });
  mev::TraceSink prev_trace = mev::SetTraceSink([](std::string_view) {});
  plat::SeedRand(12345);
  MEVEinit();
  const bool loaded = cMeveSys->Load(0, "t\\main") == 0;
  if (loaded) {
    cMeveSys->Run(0);
    for (int frame = 0; frame < 8 && cMeveSys->IsRunning(); ++frame) {
      cMeveSys->Exec();
      now += 100;
    }
  }
  MEVEterm();
  mev::SetLoadHook(prev_load);
  mev::SetClockHook(prev_clock);
  mev::SetTraceSink(prev_trace);
  std::string listing, error;
  mev::Disassemble(bank, &listing, &error);
  return loaded;
}

// Disc files: the data as "cd1" of a source folder, installed into the scratch folder and undone.
bool RunDisc(std::span<const uint8_t> data) {
  QuietBoxes quiet;
  const fs::path setup = Scratch() / "setup";
  WriteFile(setup / "src/cd1", data);
  const std::string install = (setup / "inst").string(), source = (setup / "src").string();
  const bool installed =
      setup_install(
          install.c_str(), source.c_str(), "Uninstall", [](int) { return 0; }, [](int) { return 1; }) == 1;
  if (installed) setup_undo_rollback();
  std::error_code ec;
  fs::remove_all(setup / "inst", ec);
  return installed;
}

// The installer's pictures (the slideshow and its background), read from a TGA file.
bool RunSetupPicture(std::span<const uint8_t> data) {
  QuietBoxes quiet;
  const fs::path file = Scratch() / "setup/pic/01.tga";
  WriteFile(file, data);
  a_graph g;
  uint8_t palette[1024];
  const bool loaded = a_graph_load_tga(&g, file.c_str(), palette) == 1;
  a_graph_free(&g);
  return loaded;
}

const Target kTargets[] = {
    {"table", RunTable},
    {"package", RunPackage},
    {"picture", RunPicture},
    {"bm", RunBm},
    {"animation", RunAnimation},
    {"wav", RunWav},
    {"settings", RunSettings},
    {"unlock", RunUnlock},
    {"save", RunSave},
    {"save_file", RunSaveFile},
    {"script", RunScript},
    {"disc", RunDisc},
    {"setup_picture", RunSetupPicture},
};

}  // namespace

std::span<const Target> Targets() { return kTargets; }

const Target* FindTarget(const char* name) {
  for (const Target& t : kTargets)
    if (std::strcmp(t.name, name) == 0) return &t;
  return nullptr;
}

}  // namespace fuzz
