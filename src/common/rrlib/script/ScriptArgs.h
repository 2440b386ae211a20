// The argument readers of triggers and of the statements that take numbers
// (THROW, ROTATE, ON KEY). Numbers are read the same in every locale.
#pragma once

#include <cstdint>

#include "CString.h"

// One number filling the text (blanks around it allowed), read the same in
// every locale; whole numbers keep their exact value.
bool ParseScriptNumber(const CString& text, double& value);
// "h:m" or "h:m:s" on a 24-hour clock: time is today's local date at that
// time (seconds since 1970), seconds the seconds since midnight. False for
// anything else, without a message.
bool ParseClockTime(const CString& text, int64_t& time, int32_t& seconds);
// "(t j d)" with an optional trailing R; T, J and D prefixes place the
// numbers in any order. False unless three parts are in parentheses.
bool ParseTrackPos(const CString& text, int32_t& track, int32_t& jxn, int32_t& dist, int32_t& reversed);
// A number, perhaps behind one prefix letter ("J12" is 12); -1 when none.
int ParseNumber(const CString& text, char* prefix = nullptr);
// A key: a digit is its character, a larger number itself, a letter its
// capital, F1 to F12 the function keys; 0 (any key) otherwise.
int ParseKeyCode(const CString& text);
// One or two numbers at blanks or a comma; second is -1 when missing.
bool ParseOneOrTwoNumbers(const CString& text, int& first, int& second);
