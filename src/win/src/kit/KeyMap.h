// The one place where toolkit key codes become the virtual-key numbers that
// the program's key handling is written for.
#pragma once

// Virtual-key number of a wx key code; 0 for keys without one.
int WxKeyToVirtualKey(int wxKeyCode);
