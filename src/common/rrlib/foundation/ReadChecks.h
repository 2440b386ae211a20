// Bounds on the numbers that files bring into the model. Readers pass each
// coordinate, size, radius and object number through these checks as it is
// read, and a value outside them makes the reader refuse the file. Inside
// the bounds the geometry's differences and sums of a few coordinates stay
// well within int32, and its products are taken in 64 bits or doubles.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "CString.h"
#include "Geometry.h"

// Layout units either side of the origin.
constexpr int32_t kMaxFileCoord = 100'000'000;
// Widths, heights and lengths run from 0 across the whole coordinate range.
constexpr int32_t kMaxFileSize = 2 * kMaxFileCoord;
constexpr double kMaxFileRadius = kMaxFileCoord;
// Counts of things drawn one by one, such as the guide rails of a pit.
constexpr int32_t kMaxFileCount = 1000;
// Angles in degrees or radians; anything beyond is no angle a file holds.
constexpr double kMaxFileAngle = 1e6;
// Object numbers and references to them. Far below INT32_MAX, so that
// offsetting one list's numbers past another's cannot overflow.
constexpr int32_t kMaxObjectNumber = 999'999'999;

// Thrown by the checks; each reader turns it into its own format error.
class ReadRangeError : public std::runtime_error {
public:
    explicit ReadRangeError(const CString& what) : std::runtime_error(what.c_str()) {}
};

// Each returns the value when it is within range and throws otherwise;
// `what` names the attribute for the exception's text.
int32_t CheckedRange(int32_t v, int32_t lo, int32_t hi, const char* what);
double CheckedReal(double v, double lo, double hi, const char* what);

inline int32_t CheckedCoord(int32_t v, const char* what)
{
    return CheckedRange(v, -kMaxFileCoord, kMaxFileCoord, what);
}
inline int32_t CheckedSize(int32_t v, const char* what)
{
    return CheckedRange(v, 0, kMaxFileSize, what);
}
// An object's own number or a reference to one; 0 is "none".
inline int32_t CheckedNumber(int32_t v, const char* what)
{
    return CheckedRange(v, 0, kMaxObjectNumber, what);
}
// 0 is a degenerate circle that the program can make and write.
inline double CheckedRadius(double r, const char* what)
{
    return CheckedReal(r, 0, kMaxFileRadius, what);
}
inline double CheckedAngle(double a, const char* what)
{
    return CheckedReal(a, -kMaxFileAngle, kMaxFileAngle, what);
}
CPoint CheckedPoint(const CPoint& p, const char* what);
// Stored bounds reach a little past the points they hold (a junction's
// square around its point), so their corners may lie anywhere within the
// size bound.
CRect CheckedRect(const CRect& r, const char* what);
CSize CheckedSizePair(const CSize& s, const char* what);

// a + b for object numbers; false (out untouched) when the sum leaves
// 0 … kMaxObjectNumber.
bool AddToNumber(int32_t number, int64_t delta, int32_t& out);
