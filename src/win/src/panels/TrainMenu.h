// The train menu (command 33385): the layout's trains as pictures (their
// cars side by side, the name above, the car labels below) or as plain
// text lines, after "Train Menu Settings..." and "Train Bar Settings...".
// Picture items are owner-drawn: on this system they are a transient popup
// window of the program's own that sends the chosen command like a menu.
#pragma once

#include <memory>
#include <vector>

#include <wx/gdicmn.h>

#include "CString.h"

class CKZMDoc;
class Train;
class Trains;
class wxDC;
class wxWindow;

struct TrainMenuEntry {
    int command = 0;
    CString text;    // the display name, " (scripted)" added
    bool checked = false; // the train selected in the layout
    int trainIndex = -1;
    wxSize size;     // picture items: the measured size; text items 0 wide, 15 high
};

struct TrainMenuModel {
    int options = 0; // the options this menu uses (0 when the filters dropped)
    bool pictures = false;
    int maxItemWidth = 0;
    std::vector<TrainMenuEntry> entries;
};

// The menu's items for the trains with the options; screenWidth gives the
// widest a picture item may be (80 % of it).
TrainMenuModel BuildTrainMenu(const Trains& trains, int options, int screenWidth);
// Draws one picture item of the train into the rectangle.
void DrawTrainMenuItem(wxDC& dc, const wxRect& rect, Train& train, int options, bool highlighted,
                       bool selectedInLayout);

// Shows the document's train menu right of the point on the window; the
// choice goes to the window as a menu command. False when nothing showed.
bool ShowTrainMenuFor(CKZMDoc& doc, wxWindow& window, const wxPoint& at);
