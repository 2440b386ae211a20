// The one bound every window test waits with. A wait for a condition ends
// as soon as the condition holds, so the bound costs nothing on a fast
// machine; it is generous so that a loaded two-core machine never fails a
// test that would pass given the time.
#pragma once

namespace uitest {

inline constexpr int kWaitMs = 30000;

} // namespace uitest
