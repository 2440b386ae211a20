// The undo record of one edit: every layout object the edit added, removed
// or modified, in the order recorded, and whether the record stands undone.
// Ownership of an object passes between the layout's lists and the record as
// the edit is undone and redone; the record deletes only what it owns.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "Geometry.h"
#include "track/RRObj.h"

class Layout;

// The values are those the undo tasks have always stored.
enum UndoOp : int32_t {
    UNDO_ADDED = 0,
    UNDO_REMOVED = 1,
    UNDO_MODIFIED = 2,
};

struct UndoEntry {
    RRObj* object = nullptr;
    UndoOp op = UNDO_ADDED;
    std::unique_ptr<RRObj> before; // modified: the state before the edit
    std::unique_ptr<RRObj> after;  // modified: the state after it, taken at the first undo
};

class CRRTaskUndoer {
public:
    explicit CRRTaskUndoer(Layout* layout) : m_layout(layout) {}
    CRRTaskUndoer(const CRRTaskUndoer&) = delete;
    CRRTaskUndoer& operator=(const CRRTaskUndoer&) = delete;
    virtual ~CRRTaskUndoer();

    // Records one change; for a modification the object is cloned now, so
    // record it before changing it. A removed object then belongs to the
    // record. A modification of an object already added or modified by this
    // edit is ignored: the first record holds its earlier state.
    void AddOp(RRObj* object, UndoOp op);
    // Records a modification with the state before it, copied by the caller
    // (a clone of the object); the record takes the copy, and drops it when
    // the modification is ignored as above.
    void AddOp(RRObj* object, std::unique_ptr<RRObj> before);

    // Puts back the state before the edit, the last record first, so that
    // records of the same object or number unwind in order.
    void Undo();
    // Does the edit again, the first record first.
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
    void Append(RRObj* object, UndoOp op, std::unique_ptr<RRObj> before);
    void PutIntoList(RRObj* object);
    void TakeFromList(RRObj* object);

    Layout* m_layout = nullptr;
    std::vector<UndoEntry> m_entries;
    std::unordered_set<const RRObj*> m_recorded;
    // Added or modified: a later modification needs no record of its own.
    std::unordered_set<const RRObj*> m_stateKept;
    bool m_undone = false;
};
