// The undoable creation of an operations location on a set of tracks: the
// tracks take the location's name as their label (drawn once, on the track
// nearest the middle), a name label may go beside them, and the location
// row joins the layout's locations.
#pragma once

#include <set>

#include "ops/TrackLocn.h"
#include "undo/Task.h"

class RRObj;
class wxDC;

class CNewLocnTaskEx : public CRRTask {
public:
    // The context measures the name label's text in layout units; without
    // one the label keeps its small square.
    CNewLocnTaskEx(Layout* layout, const std::set<RRObj*>& tracks, const TrackLocn& location,
                   wxDC* dc);
    CString GetName() const override { return "New Location"; }
    void Undo() override;
    void Redo() override;
    const TrackLocn& GetLocation() const { return m_location; }

private:
    void AddNameLabel(const std::set<RRObj*>& tracks, wxDC* dc);
    void AddRow();

    TrackLocn m_location;
};
