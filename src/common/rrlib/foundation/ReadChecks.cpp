/*
 * Each check passes a good value through unchanged or throws ReadRangeError by way of Refuse, so a
 * reader can wrap it around the read itself. The point, rectangle and size forms check each member
 * with the scalar checks. AddToNumber reports failure by its result instead.
 */
#include "foundation/ReadChecks.h"

#include <cmath>

namespace {

[[noreturn]] void Refuse(const char* what, const CString& value)
{
    CString text;
    text.Format("%s out of range: %s", what, value.c_str());
    throw ReadRangeError(text);
}

} // namespace

int32_t CheckedRange(int32_t v, int32_t lo, int32_t hi, const char* what)
{
    if (v < lo || v > hi) {
        CString value;
        value.Format("%d", v);
        Refuse(what, value);
    }
    return v;
}

double CheckedReal(double v, double lo, double hi, const char* what)
{
    // Written as a negation so that NaN is refused too.
    if (!(v >= lo && v <= hi)) {
        CString value;
        value.Format("%g", v);
        Refuse(what, value);
    }
    return v;
}

CPoint CheckedPoint(const CPoint& p, const char* what)
{
    CheckedCoord(p.x, what);
    CheckedCoord(p.y, what);
    return p;
}

CRect CheckedRect(const CRect& r, const char* what)
{
    // Only the bounds of the four edges are checked; a rectangle with left beyond right passes.
    for (int v : {r.left, r.top, r.right, r.bottom})
        CheckedRange(v, -kMaxFileSize, kMaxFileSize, what);
    return r;
}

CSize CheckedSizePair(const CSize& s, const char* what)
{
    CheckedSize(s.cx, what);
    CheckedSize(s.cy, what);
    return s;
}

bool AddToNumber(int32_t number, int64_t delta, int32_t& out)
{
    // Widened first, so 999999999 + 1 is compared as 1000000000 and refused.
    const int64_t sum = static_cast<int64_t>(number) + delta;
    if (sum < 0 || sum > kMaxObjectNumber)
        return false;
    out = static_cast<int32_t>(sum);
    return true;
}
