// The disc format of the install engine: the 168-byte header of "cd1" and the record stream, with the
// checks every header field and record path must pass. Shared by the engine and the disc writer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

constexpr uint32_t kDiscHeaderSize = 168;
constexpr uint32_t kDiscFieldSize = 40;
constexpr uint32_t kDiscMaxRecord = 409600;   // compressed bytes of one record
constexpr uint32_t kDiscMaxPayload = 204800;  // inflated bytes of one record
constexpr uint32_t kDiscMaxCount = 99;        // discs of one set ("cd1".."cd99")

enum : uint8_t { kOpFolder = 1, kOpFile = 2, kOpData = 3, kOpClose = 4, kOpEnd = 5 };

struct setup_disc_header {
  char company[kDiscFieldSize] = {};
  char product[kDiscFieldSize] = {};
  char uninstall_key[kDiscFieldSize] = {};
  char program[kDiscFieldSize] = {};
  uint32_t disc_count = 0;
  uint32_t total = 0;
};

void setup_header_from_bytes(const uint8_t* bytes, setup_disc_header* h);
void setup_header_to_bytes(const setup_disc_header& h, uint8_t* bytes);
// A field as text: up to its zero byte (the whole 40 bytes when it has none).
std::string setup_field_text(const char (&field)[kDiscFieldSize]);
// True when every field ends with a zero byte, company, product and key are single path components,
// the program file is a relative path of such components, the disc count is 1 to kDiscMaxCount and
// the total is not 0.
bool setup_header_valid(const setup_disc_header& h);
// The path of a folder or file record: the inflated bytes must hold a zero byte; the text before it
// must begin with "\" and its components must pass a_path_component_ok. *relative gets the components
// joined by "\". False for anything else.
bool setup_record_path(std::string_view inflated, std::string* relative);
// A relative path of good components (the program file); *relative as above.
bool setup_relative_path_ok(std::string_view text, std::string* relative);

// Writing side (the disc writer tool): one record, its payload compressed into a zlib stream
// (opcodes 1-3) or none (any other opcode). Empty when compression fails.
std::string setup_disc_record(uint8_t op, std::string_view payload);
