// Small operations of the document's commands that are not the document's
// own members: questions, dialogs and look-ups around the view.
#pragma once

#include <set>

#include "CString.h"
#include "Geometry.h"

class CKZMView;
class PolyObj;
class RRObj;
class TrackLocn;
class Tracks;

// The New Location dialog for the tracks (the location's properties in edit
// mode); its values go into the row on OK.
bool AskNewLocation(TrackLocn& row, const std::set<RRObj*>& tracks, bool editMode = false);
// Asked before the tracks carrying a label take another (an empty one
// removes it); false without tracks.
bool ConfirmLabelChange(const CString& oldLabel, const CString& newLabel, int tracks);
// "Loc %d" and "L%d".
void MakeLocationNames(int number, CString& longName, CString& shortName);

// The vertex is one of the polyline's smoothed vertices.
bool IsVertexSmoothed(const PolyObj& poly, int vertex);

// Adds the track under the view's last right click (3 pixels) to the set.
void CollectTrackAtViewPoint(std::set<RRObj*>& tracks, CKZMView& view, Tracks& container);

// The view zooms onto a layout point: to "ZoomFactorEx" thousandths of a
// pixel per unit when set, else onto a square of "ZoomFactor" hundreds of
// units about it (1100 units when that is 0).
void ZoomViewOnPoint(CKZMView& view, const CPoint& point);

// The Resize/Rescale tool's help, which the user may stop seeing.
void ShowResizeToolHelp();
