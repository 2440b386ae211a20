// Whether the program waits for the user: a menu is open or a modal window
// holds the input. The toolkit's headers stay in the source.
#pragma once

namespace uitest {

bool SomethingWaitsForTheUser();

} // namespace uitest
