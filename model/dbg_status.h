// The debug status report: a plain-text dump of the whole play-through (the daughter's values, battle
// values, lesson and job records, friends, scripts, work cells, flags, appointments, the parent) into a
// bounded buffer, cut with a marker when it does not fit.
#pragma once
#include <cstddef>

constexpr size_t kDbgReportSize = 63488;

// Each appends its section to the zero-terminated text in buffer (size bytes in all).
void DbgDumpStatus(char* buffer, size_t size);
void DbgDumpBattle(char* buffer, size_t size);
void DbgDumpLessons(char* buffer, size_t size);
void DbgDumpJobs(char* buffer, size_t size);
// Appends text, cutting it on a character boundary and ending the buffer with the cut marker when the
// text does not fit; nothing more is added once the marker is there.
void DbgAppend(char* buffer, size_t size, const char* text);
// Ends a buffer that some other listing filled to the last byte with the cut marker.
void DbgMarkCut(char* buffer, size_t size);
