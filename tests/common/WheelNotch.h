// The mouse wheel turned through the display's test extension, for screen
// tests (the toolkit's action simulator has no wheel). The X headers stay
// in the source, away from the toolkit's.
#pragma once

namespace uitest {

// One notch at the pointer: button 4 up, 5 down.
void WheelNotch(bool up);

} // namespace uitest
