// The pointer moved and its left button pressed through the display's test
// extension, each taken by the display before the call returns. Unlike the
// toolkit's simulator these run no events: a step cannot overtake another.
// The X headers stay in the source, away from the toolkit's.
#pragma once

namespace uitest {

bool FakePointerMove(int x, int y);
bool FakeLeftButton(bool down);

} // namespace uitest
