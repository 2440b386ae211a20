// What the operations grids do on the layout for the cell that was
// clicked: zoom to and open the properties of the tracks that carry a
// label, and show a car's waybill. Each needs the current document with
// its first view and the current layout, and does nothing without them.
#pragma once

#include "CString.h"

class Car;
class CKZMDoc;
class TrackLocn;

// The document manager's current layout document; null when none.
CKZMDoc* GetGridDocument();
// Highlights and selects the layout's tracks that carry the label (alone),
// zooms on the middle of them when there are any, and refreshes.
void ZoomToLabelledTracks(const CString& label);
// Selects the tracks that carry the label and opens the view's track
// properties dialog on them.
void OpenLabelledTrackProperties(const CString& label);
// The layout view's properties of the location.
void OpenLocationProperties(TrackLocn& location);
// The car becomes the selected one and the waybill window (opened when
// hidden) shows its waybill.
void ShowCarWaybill(Car& car);
