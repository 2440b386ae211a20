// The undo record of one edit: every layout object the edit added, removed
// or modified, in the order recorded, and whether the record stands undone.
// Ownership of an object passes between the layout's lists and the record as
// the edit is undone and redone; the record deletes only what it owns.
#pragma once

#include <vector>

#include "Geometry.h"

class Layout;
class RRObj;

enum UndoOp : int {
    UNDO_ADDED = 0,
    UNDO_REMOVED = 1,
    UNDO_MODIFIED = 2,
};

struct UndoEntry {
    RRObj* object = nullptr;
    int32_t op = UNDO_ADDED;
    RRObj* before = nullptr; // modified: the state before the edit
    RRObj* after = nullptr;  // modified: the state after it, taken at the first undo
};

class CRRTaskUndoer {
public:
    explicit CRRTaskUndoer(Layout* layout) : m_layout(layout) {}
    CRRTaskUndoer(const CRRTaskUndoer&) = delete;
    CRRTaskUndoer& operator=(const CRRTaskUndoer&) = delete;
    virtual ~CRRTaskUndoer();

    // Records one change; for a modification the object is cloned now, so
    // record it before changing it. A removed object then belongs to the record.
    void AddOp(RRObj* object, int op);

    void Undo();
    void Redo();
    // Rebuilds the links of the junctions around the recorded objects; with
    // resolve, the tracks at them take their end points again.
    void RelinkJunctions(bool resolve);
    // The bounds of every recorded object, with the end junctions of tracks.
    CRect GetBounds() const;

    bool IsUndone() const { return m_undone; }
    bool IsRecorded(const RRObj* object) const;
    const std::vector<UndoEntry>& GetEntries() const { return m_entries; }
    Layout* GetLayout() const { return m_layout; }

private:
    void PutIntoList(RRObj* object);
    void TakeFromList(RRObj* object);

    Layout* m_layout = nullptr;
    std::vector<UndoEntry> m_entries;
    bool m_undone = false;
};
