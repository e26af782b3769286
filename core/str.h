// The STR string functions with which owners parse text-table lines, and the per-line transform of the
// ".b" files (STRdecodeLine undoes it; StrEncodeLine is the writer's side, used by the table tool).
// Parsing functions skip leading blanks and tabs and return the characters used from the start of input.
#pragma once
#include <string>
#include <string_view>
#include <vector>

int STRskipSpace(const char* text);
int STRgetInt(const char* text, int* out);
int STRgetHex(const char* text, int* out);
int STRgetReal(const char* text, double* out);
// Copies a double-quoted Big5 text into dst (at most len - 1 bytes and a terminating zero).
int STRgetQuoted(const char* text, char* dst, int len);
int STRncmp(const char* a, const char* b, int n);
// Compares two names without their extensions of up to three characters, ASCII case folded.
int STRicmp(const char* a, const char* b);
int STRcpy(const char* src, char* dst);
int STRncpy(const char* src, char* dst, int n);
int STRlen(const char* text);
int STRcat(const char* src, char* dst);
int STRdecodeLine(char* line);

// The line transform: every byte of 32 or above is changed, control bytes stay, so CR LF and tabs
// survive. One byte map with no fixed point; StrDecodeByte is its inverse.
unsigned char StrEncodeByte(unsigned char b);
unsigned char StrDecodeByte(unsigned char b);
std::string StrEncodeLine(std::string_view plain);
std::string StrDecodeLine(std::string_view stored);
// The comma-separated fields of a decoded line; a comma inside double quotes belongs to its field and
// Big5 pairs are stepped over whole. CR and LF are dropped.
std::vector<std::string> StrSplitFields(const char* line);
