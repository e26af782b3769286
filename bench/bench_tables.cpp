// Table loading: a ".b" table of a few thousand lines, written at set-up with the table tool's writer
// as a loose file and inside a "C4" package in a temporary game folder, read through the file layer
// line by line, decoded and parsed field by field as the owners of tables do.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "core/game_folder.h"
#include "core/pkgf.h"
#include "core/pkgf_format.h"
#include "core/str.h"
#include "tools/table_text.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 4000;
const char kLoosePath[] = "et\\10.b";    // only as a loose file
const char kPackedPath[] = "pk\\10.b";   // only inside the package
const char kPackageName[] = "DATA.PAK";  // in the game folder

// One parsed row: int, quoted Big5 text, hexadecimal, real, int.
struct Row {
  int id = 0, flags = 0, count = 0;
  double rate = 0;
  char name[64] = {};
};

// The table's text: names with Big5 characters of varying length, numbers of varying width.
std::string TableText() {
  std::string text;
  const char* words[] = {"角色", "道具名稱", "劇本", "背景音樂", "女兒", "功能表"};
  for (int i = 0; i < kLines; ++i) {
    char line[256];
    std::snprintf(line, sizeof line, "%s%d, \"%s%d號\", 0x%04X,\t%d.%02d, %d\n", i % 7 ? "" : "  ", i * 13,
                  words[i % 6], i, (i * 2654435761u) & 0xFFFF, i % 200 - 100, i % 100, -(i % 50));
    text += line;
  }
  return text;
}

// Parses one decoded line into a row; returns the characters used.
int ParseRow(const char* line, Row* row) {
  int pos = STRskipSpace(line);
  pos += STRgetInt(line + pos, &row->id) + 1;
  pos += STRgetQuoted(line + pos, row->name, sizeof row->name) + 1;
  pos += STRgetHex(line + pos, &row->flags) + 1;
  pos += STRgetReal(line + pos, &row->rate) + 1;
  pos += STRgetInt(line + pos, &row->count);
  return pos;
}

int64_t RowSum(const Row& r) { return int64_t(r.id) + r.flags + r.count + int64_t(r.rate * 100) + STRlen(r.name); }

// The stored lines of a table, each with its CR LF.
std::vector<std::string> StoredLines(const std::string& table) {
  std::vector<std::string> stored;
  for (size_t start = 0; start < table.size();) {
    size_t end = table.find('\n', start);
    end = end == std::string::npos ? table.size() : end + 1;
    stored.push_back(table.substr(start, end - start));
    start = end;
  }
  return stored;
}

// Decodes and parses every stored line in memory; the rows' checksum.
int64_t ParseStored(const std::vector<std::string>& stored) {
  char line[512];
  int64_t sum = 0;
  for (const std::string& s : stored) {
    STRncpy(s.c_str(), line, sizeof line - 1);
    STRdecodeLine(line);
    Row row;
    ParseRow(line, &row);
    sum += RowSum(row);
  }
  return sum;
}

// The temporary game folder with both copies of the table, removed at exit.
struct GameData {
  bench::TempFolder temp;
  fs::path dir = temp.Path();
  std::string error;
  size_t table_bytes = 0;
  int64_t checksum = 0;  // of the rows, parsed in memory

  GameData() {
    if (!temp.Made()) {
      error = "cannot make a temporary folder";
      return;
    }
    std::string table, why;
    if (!cvtool::TableFromText(TableText(), &table, &why)) {
      error = "table: " + why;
      return;
    }
    table_bytes = table.size();
    checksum = ParseStored(StoredLines(table));
    fs::create_directories(dir / "et");
    std::ofstream(dir / "et" / "10.b", std::ios::binary) << table;
    std::vector<uint8_t> package;
    if (!PkgfBuild({{kPackedPath, std::vector<uint8_t>(table.begin(), table.end())}}, &package, &why)) {
      error = "package: " + why;
      return;
    }
    std::ofstream(dir / "data.pak", std::ios::binary)
        .write(reinterpret_cast<const char*>(package.data()), std::streamsize(package.size()));
    std::snprintf(GameFolder, sizeof GameFolder, "%s/", dir.c_str());
  }
  ~GameData() { GameFolder[0] = '\0'; }
};

GameData& Data() {
  static GameData data;
  return data;
}

// Opens, reads, decodes and parses the whole table; the rows' checksum, or -1 when it cannot open.
int64_t ReadTable(const char* path, int* lines) {
  PkgfFile* f = PKGFfopen(path, "rt");
  if (!f) return -1;
  char line[512];
  int64_t sum = 0;
  *lines = 0;
  while (!PKGFfeof(f) && PKGFfgets(line, sizeof line, f)) {
    STRdecodeLine(line);
    Row row;
    ParseRow(line, &row);
    sum += RowSum(row);
    ++*lines;
  }
  PKGFclose(f);
  return sum;
}

// Loose-file mode or the package, mounted for the benchmark's lifetime.
struct Mount {
  explicit Mount(bool package) {
    PKGFinit();
    ok = PKGFmount(package ? kPackageName : nullptr) == 1;
  }
  ~Mount() { PKGFterm(); }
  bool ok;
};

const char* SourceName(bool package) { return package ? "from the package" : "loose file"; }

// Open, every line read, decoded and parsed, close: what an owner does when it loads its table.
void BM_TableRead(benchmark::State& state) {
  GameData& data = Data();
  if (!data.error.empty()) return state.SkipWithError(data.error.c_str());
  const bool package = state.range(0) != 0;
  Mount mount(package);
  if (!mount.ok) return state.SkipWithError("cannot mount");
  const char* path = package ? kPackedPath : kLoosePath;
  for (auto _ : state) {
    int lines = 0;
    if (ReadTable(path, &lines) != data.checksum || lines != kLines) {
      state.SkipWithError("the table did not read back whole");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  state.SetBytesProcessed(state.iterations() * int64_t(data.table_bytes));
  state.SetLabel(std::string(SourceName(package)) + ", items = lines");
}
BENCHMARK(BM_TableRead)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole file into memory only (for the package: the directory search and the content transform).
void BM_TableLoadBlock(benchmark::State& state) {
  GameData& data = Data();
  if (!data.error.empty()) return state.SkipWithError(data.error.c_str());
  const bool package = state.range(0) != 0;
  Mount mount(package);
  if (!mount.ok) return state.SkipWithError("cannot mount");
  for (auto _ : state) {
    uint8_t* block = nullptr;
    int32_t size = 0;
    if (PKGFload(package ? kPackedPath : kLoosePath, &block, &size) != 0 || size_t(size) != data.table_bytes) {
      state.SkipWithError("cannot load the table");
      break;
    }
    benchmark::DoNotOptimize(block[size - 1]);
    PKGFfree(block);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(data.table_bytes));
  state.SetLabel(SourceName(package));
}
BENCHMARK(BM_TableLoadBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Decoding and field parsing alone, on the stored lines already in memory.
void BM_TableDecodeParse(benchmark::State& state) {
  std::string table, why;
  if (!cvtool::TableFromText(TableText(), &table, &why)) return state.SkipWithError(why.c_str());
  const std::vector<std::string> stored = StoredLines(table);
  for (auto _ : state) benchmark::DoNotOptimize(ParseStored(stored));
  state.SetItemsProcessed(state.iterations() * int64_t(stored.size()));
  state.SetLabel("items = lines");
}
BENCHMARK(BM_TableDecodeParse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
