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

// An edit of an operations location row; with relabelling, every track that
// carried the location's name takes the new value as its label.
class CModLocTask : public CRRTask {
public:
    // An empty column name leaves the row's fields as they are.
    CModLocTask(Layout* layout, TrackLocn& location, const CString& column, const CString& value,
                bool relabel);
    CString GetName() const override { return "Modify Location"; }
    void Undo() override;
    void Redo() override;
    const TrackLocn& GetBefore() const { return m_before; }
    const TrackLocn& GetAfter() const { return m_after; }

protected:
    TrackLocn* FindRow();
    void Announce();

    int m_number = 0;
    TrackLocn m_before;
    TrackLocn m_after;
};

// The location dialog's edit of a location as a whole: the tracks follow
// the edited name.
class CModLocTaskEx : public CModLocTask {
public:
    CModLocTaskEx(Layout* layout, TrackLocn& location, const TrackLocn& edited);
};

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
