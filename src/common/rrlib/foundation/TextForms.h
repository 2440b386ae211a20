// Fixed text forms of small values: dates and times, numbers with one
// decimal, lengths in feet and inches, colours, pairs and quadruples of
// integers. The forms belong to the file formats and to what the user
// sees; numbers are always written and read in the C locale.
#pragma once

#include <cstdint>

#include "CString.h"
#include "foundation/CTime.h"
#include "Geometry.h"

// --- dates and times (local time)

// "%m/%d/%Y", "%m/%d/%Y %H:%M:%S" and "%H:%M:%S"; these throw
// std::invalid_argument when the time has no local form.
CString FormatDate(const CTime& time);
CString FormatTimestamp(const CTime& time);
CString FormatTimeOfDay(const CTime& time);

// The program's value for a missing date: 2 February 1970 00:00 local.
CTime MissingDate();
// Reads "m/d/y h:m:s" (two-digit years 0-49 are 20xx, 50-99 19xx).
// Empty, "?" and unreadable texts give MissingDate(); years before 1970
// become 2 February 1970.
CTime ParseTimestamp(const CString& text);
// A date alone, read as that day's midnight.
CTime ParseDate(const CString& text);
// Whole days from the date in the text to now, truncated toward zero.
int64_t DaysSince(const CString& text);
// True when the local date is 31 December 1969: the time 0 as it shows
// west of UTC, taken as unset.
bool IsEpochTime(const CTime& time);
// b - a in seconds; 0 when either is unset (IsEpochTime).
int CompareTimes(const CTime& a, const CTime& b);
// 1-12 for a text starting with an English month's three letters, else 0.
int MonthNumber(const CString& text);

// --- numbers and measures

// "%.1f" without a trailing ".0": 12.0 -> "12", 12.5 -> "12.5".
CString FormatOneDecimal(double value);
// The number at the start of the text, read in the C locale (stream
// extraction); 0 when the text does not start with one.
double StrToDouble(const CString& text);
// Below feetThreshold whole feet the length is written in inches (30.5"),
// otherwise as feet and inches (3' 6").
CString FormatFeetInches(double inches, int feetThreshold = 3);
// Reads "5' 6", "5'6", "5'" or "66" (a trailing inch sign is ignored) as
// inches; 0 when nothing can be read.
double ParseFeetInches(const CString& text);
// As ParseFeetInches; false, leaving `inches` alone, when the text holds no number.
bool TryParseFeetInches(const CString& text, double& inches);
// True when the text is one real number with nothing but blanks after it.
bool IsRealNumber(const CString& text);

// --- colours, pairs and quadruples
// `comma` chooses "," instead of "." between the numbers; a value is read
// back with the form it was written in.

CString ColorToString(COLORREF color, bool comma);
// Numbers not read are 0; only the low 8 bits of each are used.
COLORREF StringToColor(const CString& text, bool comma);
CString FormatIntQuad(int a, int b, int c, int d, bool comma);
// Numbers not read are 0; numbers beyond int read as its nearest end, as
// StrToInt does, so that a range check after reading sees them.
void ParseIntQuad(const CString& text, int& a, int& b, int& c, int& d, bool comma);
// "x,y"
CString FormatPoint(int x, int y);
CString FormatIntPair(int a, int b);
// The same for two numbers.
void ParsePoint(const CString& text, int& x, int& y);
void ParseIntPair(const CString& text, int& a, int& b);
