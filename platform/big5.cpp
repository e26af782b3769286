// Big5 <-> UTF-8 conversion through glibc iconv, with a lazily built table for the decoding side.
#include "platform/big5.h"

#include <iconv.h>

#include <array>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace plat {

// Converts text between UTF-8 and Big5, with iconv doing the character mapping. Encoding sends one
// multi-byte character at a time through ConvertStrict, which works in a private buffer and
// assigns the output only on full success. Decoding instead looks up each byte pair in a PairTable
// that is built on first use. B5 puts a process-wide cache over the encoder.
bool ConvertStrict(const char* to, const char* from, std::string_view in, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string buf(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = buf.data();
  size_t dst_left = buf.size();
  size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  bool ok = r != static_cast<size_t>(-1) && src_left == 0;
  if (ok) {
    // A call without input writes out any closing shift sequence a stateful encoding still owes.
    size_t r2 = iconv(cd, nullptr, nullptr, &dst, &dst_left);
    ok = r2 != static_cast<size_t>(-1);
  }
  iconv_close(cd);
  if (!ok) return false;
  out.assign(buf.data(), buf.size() - dst_left);
  return true;
}

namespace {

char32_t DecodeUtf8One(const std::string& s) {
  if (s.empty()) return 0xFFFD;
  auto c = static_cast<uint8_t>(s[0]);
  if (c < 0x80) return c;
  int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
  // The mask keeps the payload bits of the first byte. For E4 B8 AD, n is 2 and the mask 0x0F,
  // giving 4, then 0x38 and 0x2D are shifted in to make U+4E2D.
  char32_t cp = c & (0x3F >> n);
  for (int i = 1; i <= n && i < static_cast<int>(s.size()); ++i) cp = (cp << 6) | (static_cast<uint8_t>(s[i]) & 0x3F);
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Code points of every pair lead 0x81-0xFE x trail 0x40-0xFE, built once.
struct PairTable {
  std::vector<char32_t> cp;  // index (lead - 0x81) * 191 + (trail - 0x40)
  // 126 leads by 191 trails. The pair A4 40 sits at (0xA4 - 0x81) * 191 + 0 = 6685.
  PairTable() : cp(126 * 191, 0xFFFD) {
    iconv_t big5 = iconv_open("UTF-8", "CP950");
    iconv_t sjis = iconv_open("UTF-8", "CP932");
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        char outb[8];
        char32_t value = 0xFFFD;
        // The order sets the priority: CP932 is asked only when CP950 refuses a pair with lead
        // 0x81. For other leads the invalid handle is skipped just like a converter that failed to
        // open.
        for (iconv_t cd : {big5, lead == 0x81 ? sjis : reinterpret_cast<iconv_t>(-1)}) {
          if (cd == reinterpret_cast<iconv_t>(-1)) continue;
          // Returns the converter to its initial state, so a refused pair cannot affect the next
          // one.
          iconv(cd, nullptr, nullptr, nullptr, nullptr);
          char* src = in;
          size_t src_left = 2;
          char* dst = outb;
          size_t dst_left = sizeof outb;
          if (iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<size_t>(-1) && src_left == 0) {
            value = DecodeUtf8One(std::string(outb, sizeof outb - dst_left));
            break;
          }
        }
        cp[(lead - 0x81) * 191 + (trail - 0x40)] = value;
      }
    }
    if (big5 != reinterpret_cast<iconv_t>(-1)) iconv_close(big5);
    if (sjis != reinterpret_cast<iconv_t>(-1)) iconv_close(sjis);
  }
};

const PairTable& Pairs() {
  // A local static is initialised once even when several threads arrive together, and the table is
  // read-only afterwards.
  static const PairTable table;
  return table;
}

size_t Utf8SeqLen(std::string_view s, size_t i) {
  auto c = static_cast<uint8_t>(s[i]);
  // Zero marks a byte that cannot start a sequence, such as a stray continuation byte; the next
  // test also gives zero for a sequence cut off by the end.
  size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

std::string Utf8ToBig5(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    size_t n = Utf8SeqLen(utf8, i);
    if (n == 0) {
      // Raw bytes (an escaped Big5 pair such as \x81\x69): copied with the byte after a lead.
      out += utf8[i];
      if (IsBig5Lead(static_cast<uint8_t>(utf8[i])) && i + 1 < utf8.size()) out += utf8[++i];
      ++i;
      continue;
    }
    if (n == 1) {
      out += utf8[i];
    } else {
      std::string conv;
      // Converting character by character limits a refusal to a single '?' instead of losing the
      // whole text.
      out += ConvertStrict("CP950", "UTF-8", utf8.substr(i, n), conv) ? conv : std::string("?");
    }
    i += n;
  }
  return out;
}

char32_t Big5PairToUnicode(uint8_t lead, uint8_t trail) {
  // These bounds keep the table index in range. They are wider than IsBig5Trail because CP932 also
  // uses trail bytes from 0x80 to 0xA0.
  if (!IsBig5Lead(lead) || trail < 0x40 || trail > 0xFE) return 0xFFFD;
  return Pairs().cp[(lead - 0x81) * 191 + (trail - 0x40)];
}

std::string Big5ToUtf8(std::string_view big5) {
  std::string out;
  for (size_t i = 0; i < big5.size(); ++i) {
    auto c = static_cast<uint8_t>(big5[i]);
    if (!IsBig5Lead(c)) {
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else {
        AppendUtf8(out, 0xFFFD);
      }
      continue;
    }
    if (i + 1 >= big5.size()) {
      AppendUtf8(out, 0xFFFD);
      break;
    }
    AppendUtf8(out, Big5PairToUnicode(c, static_cast<uint8_t>(big5[i + 1])));
    // The trail is consumed even when the pair was refused: A4 20 yields one U+FFFD and no space.
    ++i;
  }
  return out;
}

}  // namespace plat

const char* B5(const char* utf8_literal) {
  static std::mutex lock;
  // Keyed by address, not by text, so the argument must be storage that stays in place and
  // unchanged, as a literal does. Entries are never erased, which keeps returned pointers valid.
  static std::unordered_map<const char*, std::unique_ptr<std::string>> cache;
  std::lock_guard<std::mutex> guard(lock);
  auto& slot = cache[utf8_literal];
  if (!slot) slot = std::make_unique<std::string>(plat::Utf8ToBig5(utf8_literal));
  return slot->c_str();
}
