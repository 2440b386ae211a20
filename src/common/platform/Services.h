// Small operating-system services the model code uses: time, the current
// directory, temporary files, disk space and the 15-bit random generator.
#pragma once

#include <cstdint>
#include <functional>

#include "CString.h"

// Milliseconds of wall time since an arbitrary start (steady, never steps back).
uint32_t GetTickCount();
uint64_t GetTickCount64();

CString GetCurrentDirectory();
bool SetCurrentDirectory(const char* path);

// Folder for temporary files, ending in '/'.
CString GetTempPath();
// Creates a new empty file with a unique name in `dir` and answers its path,
// or empty on failure.
CString GetTempFileName(const char* dir, const char* prefix);
// Free bytes for the user on the volume holding `path`; -1 when unknown.
int64_t GetDiskFreeSpace(const char* path);

// The random range the program's formulas expect: 0 to RAND15_MAX.
constexpr int RAND15_MAX = 32767;
int Rand15();
void SeedRand15(uint32_t seed);
// A number from lo to hi drawn with Rand15.
int RandomInt(int lo, int hi);

// Draws a number from 0 to RAND15_MAX; an empty source stands for Rand15,
// so that a test can hand in its own draws.
using Rand15Source = std::function<int()>;
int DrawRand15(const Rand15Source& source);
// RandomInt with the draw taken from the source.
int RandomInt(int lo, int hi, const Rand15Source& source);
// A chance from 0 to 100: a draw times 100 / RAND15_MAX.
int RandomPercent(const Rand15Source& source = {});
