// cvtool disc: a staging folder to the installer's disc files "cd1".."cdN" (or one ".apkg" package of
// them), records split across the discs so that a file's data may continue on the next one, and
// options that write the broken discs the installer's tests need.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "installer/a_install/setup_disc.h"
#include "installer/a_lib/a_filepkg.h"
#include "platform/big5.h"
#include "tools/commands.h"
#include "tools/tool_io.h"

namespace fs = std::filesystem;

namespace {

// One disc record in both forms. The payload is kept beside the written bytes because the header's
// total counts sizes before compression, while the split over discs counts bytes as written. The
// file name is set for a file's data records from Walk and is empty otherwise.
struct Record {
  uint8_t op;
  std::string payload;  // inflated
  std::string bytes;    // as written
  std::string file;     // the file whose data this is (UTF-8, for the continuation report)
};

// A name accepted here must also be handled elsewhere: total0 and discs0 by Run, which changes the
// header, the others by ApplyFault, which changes the records. ApplyFault passes over a name it
// does not know without a message, so a new fault needs an entry in both.
const char* const kFaults[] = {"corrupt",    "traversal",   "traversal-deep", "no-slash",  "colon",
                               "no-nul",     "long-record", "big-payload",    "long-path", "unknown-opcode",
                               "data-first", "total0",      "discs0"};

int Fail(const std::string& text) {
  std::fprintf(stderr, "cvtool disc: %s\n", text.c_str());
  return cvtool::kFailed;
}
int Usage(const std::string& text) { return cvtool::Usage("disc", text); }

// A whole number from lo to hi, nothing else.
bool ParseCount(const std::string& s, long lo, long hi, long* out) {
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  // The empty string is tested separately because strtol gives 0 for it with nothing left over.
  // Text after the digits, as in 12x, leaves end on a character, and a number too large for long
  // comes back as LONG_MAX, which the upper bound refuses.
  if (s.empty() || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Disc files "cdN" beyond the given count, left in the folder by an earlier run with more discs.
std::vector<fs::path> StaleDiscs(const fs::path& folder, long discs) {
  std::vector<fs::path> stale;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    // One to four digits after cd, which also keeps std::stol within range. Names such as cd0 or
    // cd01 are passed over because this tool does not write them.
    if (name.size() < 3 || name.size() > 6 || name.compare(0, 2, "cd") != 0) continue;
    if (name[2] == '0' || !std::all_of(name.begin() + 2, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    if (std::stol(name.substr(2)) > discs) stale.push_back(e.path());
  }
  return stale;
}

// Converting back and comparing finds characters that Big5 lacks, since those do not return as
// they were. The output is written even when the answer is false.
bool ToBig5(const std::string& utf8, std::string* out) {
  *out = plat::Utf8ToBig5(utf8);
  return plat::Big5ToUtf8(*out) == utf8;
}

bool SetField(char (&field)[kDiscFieldSize], const std::string& utf8, const char* what, std::string* error) {
  std::string b;
  if (!ToBig5(utf8, &b)) {
    *error = std::string(what) + " '" + utf8 + "' has characters Big5 lacks";
    return false;
  }
  // Equal to the field size is already too long, as one zero byte must remain at the end. The
  // count is in Big5 bytes: 19 two-byte characters take 38 and fit, 20 take 40 and do not.
  if (b.size() >= kDiscFieldSize) {
    *error = std::string(what) + " '" + utf8 + "' is longer than 39 bytes in Big5";
    return false;
  }
  std::memset(field, 0, kDiscFieldSize);
  std::memcpy(field, b.data(), b.size());
  return true;
}

Record Make(uint8_t op, std::string payload, std::string file = {}) {
  Record r{op, std::move(payload), {}, std::move(file)};
  r.bytes = setup_disc_record(op, r.payload);
  return r;
}

// The ending zero byte is part of a path's payload. It is added as a string of length one because
// a literal holding just a zero would append nothing.
std::string PathPayload(const std::string& big5) { return big5 + std::string(1, '\0'); }

// Walks the staging tree: a folder record before what it holds, files as file, data and close records.
bool Walk(const fs::path& root, const fs::path& dir, size_t chunk, std::vector<Record>* out, std::string* error) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) entries.push_back(e);
  if (ec) {
    *error = "cannot list " + dir.string();
    return false;
  }
  // A folder is listed in no fixed order; sorting makes the same tree give the same records and so
  // the same split.
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
  for (const fs::directory_entry& e : entries) {
    std::string rel = fs::relative(e.path(), root).generic_string();
    std::string big5;
    if (!ToBig5(rel, &big5)) {
      *error = "the name '" + rel + "' has characters Big5 lacks";
      return false;
    }
    std::replace(big5.begin(), big5.end(), '/', '\\');  // '/' never occurs as a Big5 trail byte
    std::string path = "\\" + big5;
    // Links are not followed, so a link counts as neither folder nor file and gets no record.
    fs::file_status st = e.symlink_status(ec);
    if (fs::is_directory(st)) {
      out->push_back(Make(kOpFolder, PathPayload(path)));
      if (!Walk(root, e.path(), chunk, out, error)) return false;
    } else if (fs::is_regular_file(st)) {
      std::ifstream in(e.path(), std::ios::binary);
      std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!in && !in.eof()) {
        *error = "cannot read " + e.path().string();
        return false;
      }
      out->push_back(Make(kOpFile, PathPayload(path)));
      // With a chunk of 204800, a file of 500000 bytes gives records of 204800, 204800 and 90400.
      // An empty file skips the loop and is just a file record and a close record.
      for (size_t at = 0; at < data.size(); at += chunk) out->push_back(Make(kOpData, data.substr(at, chunk), rel));
      out->push_back(Make(kOpClose, {}));
    }
  }
  return true;
}

void ApplyFault(const std::string& fault, std::vector<Record>* recs) {
  auto front = [&](std::vector<Record> add) { recs->insert(recs->begin(), add.begin(), add.end()); };
  auto escape = [&](const std::string& path) {
    front({Make(kOpFile, PathPayload(path)), Make(kOpData, "escaped\n"), Make(kOpClose, {})});
  };
  if (fault == "corrupt") {
    // The last four bytes of a zlib stream are its checksum: changing them always fails the inflation.
    auto it = std::find_if(recs->begin(), recs->end(), [](const Record& r) { return r.op == kOpData; });
    if (it == recs->end()) it = recs->begin();
    // A record starts with an opcode byte and four length bytes. At least 9 bytes means the four
    // changed ones lie after that head, so the record can still be read in and fails when
    // inflated.
    if (it != recs->end() && it->bytes.size() >= 9)
      for (size_t i = it->bytes.size() - 4; i < it->bytes.size(); ++i) it->bytes[i] ^= 0x5A;
  } else if (fault == "traversal") {
    escape("\\..\\cv5-escape.txt");
  } else if (fault == "traversal-deep") {
    escape("\\sub\\..\\..\\cv5-escape.txt");
  } else if (fault == "no-slash") {
    escape("cv5-escape.txt");
  } else if (fault == "colon") {
    escape("\\c:cv5-escape.txt");
  } else if (fault == "no-nul") {
    front({Make(kOpFile, "\\cv5-no-nul.txt")});
  } else if (fault == "long-path") {
    escape("\\" + std::string(300, 'a'));
  } else if (fault == "long-record") {
    // Built by hand because Make would compress the data. The length is written lowest byte first
    // and is true: one byte over the limit, with that many zeros after it. The record goes in
    // after the second one, or at the end of a shorter list.
    uint32_t len = kDiscMaxRecord + 1;
    Record r{kOpData, {}, std::string(1, static_cast<char>(kOpData)), {}};
    for (int i = 0; i < 4; ++i) r.bytes += static_cast<char>((len >> (8 * i)) & 0xFF);
    r.bytes += std::string(len, '\0');
    recs->insert(recs->begin() + static_cast<ptrdiff_t>(std::min<size_t>(recs->size(), 2)), r);
  } else if (fault == "big-payload") {
    // A run of one letter compresses to a small record, so what exceeds its limit, by one byte, is
    // the inflated size.
    front({Make(kOpFile, PathPayload("\\cv5-big.bin")), Make(kOpData, std::string(kDiscMaxPayload + 1, 'x')),
           Make(kOpClose, {})});
  } else if (fault == "unknown-opcode") {
    std::vector<Record> mixed;
    // The three opcodes go before records 0, 2, 4 and so on; 3 records become 9. A second list is
    // filled because inserting into the one being walked would shift the indexes.
    for (size_t i = 0; i < recs->size(); ++i) {
      for (uint8_t op : {0, 6, 255})
        if (i % 2 == 0) mixed.push_back(Make(op, {}));
      mixed.push_back((*recs)[i]);
    }
    *recs = std::move(mixed);
  } else if (fault == "data-first") {
    front({Make(kOpData, "orphan data")});
  }
}

// All discs are built in memory first, so a refusal for a bad option, name or staging file comes
// before anything is written.
int Run(int argc, char** argv) {
  std::string dir, out, error;
  std::map<std::string, std::string> opt;
  std::vector<std::string> faults;
  bool apkg = false, no_end = false;
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--apkg") {
      apkg = true;
    } else if (a == "--no-end") {
      no_end = true;
    } else if (a.rfind("--", 0) == 0) {
      if (i + 1 >= argc) return Usage("option " + a + " needs a value");
      if (a == "--fault") {
        faults.push_back(argv[++i]);
        if (std::find(std::begin(kFaults), std::end(kFaults), faults.back()) == std::end(kFaults))
          return Usage("unknown fault '" + faults.back() + "'");
      } else {
        opt[a] = argv[++i];
      }
    } else if (dir.empty()) {
      dir = a;
    } else if (out.empty()) {
      out = a;
    } else {
      return Usage("unexpected argument '" + a + "'");
    }
  }
  for (const auto& [k, v] : opt) {
    static const std::set<std::string> known = {"--company", "--product", "--key", "--program", "--discs", "--chunk"};
    if (!known.count(k)) return Usage("unknown option " + k);
  }
  if (dir.empty() || out.empty()) return Usage("expected DIR and OUTDIR");
  for (const char* need : {"--company", "--product", "--key", "--program"})
    if (!opt.count(need)) return Usage(std::string("missing ") + need);
  long discs = 1, chunk = static_cast<long>(kDiscMaxPayload);
  if (opt.count("--discs") && !ParseCount(opt["--discs"], 1, 99, &discs)) return Usage("--discs must be 1 to 99");
  if (opt.count("--chunk") && !ParseCount(opt["--chunk"], 1, static_cast<long>(kDiscMaxPayload), &chunk))
    return Usage("--chunk must be 1 to 204800");
  if (!fs::is_directory(dir)) return Fail(dir + ": not a folder");

  setup_disc_header h;
  if (!SetField(h.company, opt["--company"], "company", &error) ||
      !SetField(h.product, opt["--product"], "product", &error) ||
      !SetField(h.uninstall_key, opt["--key"], "key", &error) ||
      !SetField(h.program, opt["--program"], "program", &error))
    return Fail(error);
  std::vector<Record> recs;
  if (!Walk(dir, dir, static_cast<size_t>(chunk), &recs, &error)) return Fail(error);
  for (const Record& r : recs)
    if (r.bytes.empty()) return Fail("compression failed");
  // Counted before the faults are applied, so inserted or changed records leave the header's total
  // as it was for the undamaged tree.
  uint64_t total = 0;
  for (const Record& r : recs)
    if (r.op >= kOpFolder && r.op <= kOpData) total += r.payload.size();
  for (const std::string& f : faults) ApplyFault(f, &recs);
  h.disc_count = static_cast<uint32_t>(discs);
  h.total = static_cast<uint32_t>(total);
  // These two touch the header alone. The split below uses discs and not h.disc_count, so the
  // requested number of discs is still made.
  if (std::count(faults.begin(), faults.end(), "total0")) h.total = 0;
  if (std::count(faults.begin(), faults.end(), "discs0")) h.disc_count = 0;

  // Split at record boundaries into parts of about equal size; report files that continue.
  uint64_t bytes = 0;
  for (const Record& r : recs) bytes += r.bytes.size();
  std::vector<std::string> disc_data(static_cast<size_t>(discs));
  uint8_t head[kDiscHeaderSize];
  setup_header_to_bytes(h, head);
  disc_data[0].assign(reinterpret_cast<char*>(head), kDiscHeaderSize);
  uint64_t done = 0;
  size_t d = 0;
  std::string open_file;
  for (const Record& r : recs) {
    // A record moves to the next disc once the bytes before it have reached the current disc's
    // limit. With 5 records of 200 bytes on 3 discs the limits are 333 and 666, so the discs get
    // 2, 2 and 1. It is a while because one large record can pass several limits, and a disc
    // between them then holds no records.
    while (d + 1 < disc_data.size() && done >= bytes * (d + 1) / discs) {
      ++d;
      if (r.op == kOpData && !r.file.empty() && r.file == open_file)
        std::printf("cd%zu continues %s\n", d + 1, r.file.c_str());
    }
    // Cleared at a file record, so a file whose first data record opens a disc is not reported as
    // continued.
    if (r.op == kOpFile) open_file.clear();
    if (r.op == kOpData) open_file = r.file;
    disc_data[d] += r.bytes;
    done += r.bytes.size();
  }
  if (!no_end)
    for (std::string& s : disc_data) s += static_cast<char>(kOpEnd);

  std::error_code ec;
  if (apkg) {
    std::vector<a_filepkg_entry> entries;
    for (size_t i = 0; i < disc_data.size(); ++i) entries.push_back({"cd" + std::to_string(i + 1), disc_data[i]});
    fs::path pkg = fs::path(out).lexically_normal();
    // An output of out/ has no file name part; taking the parent gives out.apkg and not out/.apkg.
    if (pkg.filename().empty()) pkg = pkg.parent_path();
    pkg += ".apkg";
    const std::string temp = cvtool::TempPathFor(pkg.string());
    if (!a_filepkg_write(temp, entries, &error)) {
      std::remove(temp.c_str());
      return Fail(pkg.string() + ": " + error);
    }
    if (!cvtool::CommitTemp(temp, pkg.string(), &error)) return Fail(pkg.string() + ": " + error);
    return 0;
  }
  fs::create_directories(out, ec);
  if (ec) return Fail(out + ": cannot make the folder: " + ec.message());
  // All discs are written under temporary names first, then renamed: a failed run replaces none.
  std::vector<std::pair<std::string, std::string>> written;  // temporary, final
  auto drop = [&written] {
    for (const auto& w : written) std::remove(w.first.c_str());
  };
  for (size_t i = 0; i < disc_data.size(); ++i) {
    const std::string p = (fs::path(out) / ("cd" + std::to_string(i + 1))).string();
    const std::string temp = cvtool::TempPathFor(p);
    // Listed before the write, so drop also removes a file that was partly written. For names
    // already renamed its remove finds nothing, which is ignored.
    written.emplace_back(temp, p);
    if (!cvtool::WriteWholeFile(temp, disc_data[i].data(), disc_data[i].size(), &error)) {
      drop();
      return Fail(p + ": " + error);
    }
  }
  for (const auto& [temp, p] : written)
    if (!cvtool::CommitTemp(temp, p, &error)) {
      drop();
      return Fail(p + ": " + error);
    }
  // Discs beyond this run's count would be read as part of the set: an earlier, larger run's go.
  for (const fs::path& stale : StaleDiscs(out, discs))
    if (!fs::remove(stale, ec) && ec) return Fail(stale.string() + ": cannot remove: " + ec.message());
  return 0;
}

// Building this object at program start is what makes the command known; nothing else here refers
// to Run. The fault names in the texts are typed out and must be kept in step with kFaults.
cvtool::Registrar reg({"disc",
                       "DIR OUTDIR --company C --product P --key K --program X [--discs N] [--chunk BYTES] [--apkg] "
                       "[--no-end] [--fault NAME]...",
                       "a staging folder to the installer's disc files cd1..cdN (--apkg: the package OUTDIR.apkg); "
                       "faults: corrupt traversal traversal-deep no-slash colon no-nul long-record big-payload "
                       "long-path unknown-opcode data-first total0 discs0",
                       Run,
                       "  DIR            the staging folder: its files and folders are installed as they are\n"
                       "  OUTDIR         the folder for cd1..cdN (made when missing; discs beyond N are removed)\n"
                       "  --company C    the maker's name: the programs-menu folder that holds the product's\n"
                       "  --product P    the product's name: its programs-menu folder under the maker's\n"
                       "  --key K        the uninstall key, kept in the install folder's uninstall.dat\n"
                       "  --program X    the program file the shortcuts start, relative to the install folder\n"
                       "                 (C, P and K are single names; each field is under 40 bytes in Big5)\n"
                       "  --discs N      split the records over N discs, 1 to 99 (default 1)\n"
                       "  --chunk BYTES  the data of a file in records of at most BYTES, 1 to 204800\n"
                       "  --apkg         write the discs as entries of one package OUTDIR.apkg instead\n"
                       "  --no-end       leave out the end record on every disc\n"
                       "  --fault NAME   write a broken disc for tests (may be given more than once):\n"
                       "                 corrupt traversal traversal-deep no-slash colon no-nul long-record\n"
                       "                 big-payload long-path unknown-opcode data-first total0 discs0\n"});

}  // namespace
