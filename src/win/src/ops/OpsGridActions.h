// What the operations grids do on the layout for the cell that was
// clicked: zoom to and open the properties of the tracks that carry a
// label, open a location's properties, and show a car's waybill. The
// layout is the current one; nothing happens when the document has no view.
#pragma once

#include "CString.h"

class Car;
class CKZMDoc;
class Layout;
class TrackLocn;

// Highlights and selects the layout's tracks that carry the label (alone),
// zooms on the middle of them when there are any, and refreshes.
void ZoomToLabelledTracks(CKZMDoc& doc, Layout& layout, const CString& label);
// Selects the tracks that carry the label and opens the view's track
// properties dialog on them.
void OpenLabelledTrackProperties(CKZMDoc& doc, Layout& layout, const CString& label);
// The layout view's properties of the location.
void OpenLocationProperties(CKZMDoc& doc, TrackLocn& location);
// The car becomes the selected one and the waybill window (opened when
// hidden) shows its waybill.
void ShowCarWaybill(Layout& layout, Car& car);
