// The pictures of the splash screen and the About box, drawn by the program
// itself: the splash picture (resource 376), the About picture (374) and
// the small mark of the UK edition (808). The splash picture shows a train
// of the shipped standard cars when the data folder has them.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

inline constexpr int kSplashPictureId = 376;
inline constexpr int kAboutPictureId = 374;
inline constexpr int kEditionMarkId = 808;

// The shell's background and text colours.
wxColour ShellBackgroundColour(); // RGB(255, 255, 220)
wxColour ShellTextColour();       // RGB(102, 51, 0)

// The picture of that resource number; the three are registered on first
// use. An invalid bitmap for any other number.
wxBitmap GetShellArtwork(int id);

// The window gets that size, centred where it was centred (on its parent,
// else on the screen), now and again when it is first shown: before then
// the toolkit may keep the size the window was made with.
void PlaceCentred(wxTopLevelWindow& window, const wxSize& size);

// A paint handler's work: the background colour, then the picture at the
// top-left corner.
void PaintShellBackground(wxWindow& window, int pictureId);
