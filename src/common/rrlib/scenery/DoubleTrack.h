// The "Double Track" edit: the selected single track becomes two parallel
// tracks, one each side of the old centre line, joined back in a Y to the
// track that goes on beyond the selection. Cars on a doubled track move to
// the track that took it over, and back again on undo.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Geometry.h"
#include "undo/Task.h"

class Jxn;
class Layout;
class Track;
class Trains;

// A doubled track and the new track (side A) that took it over.
struct DoubledTrackPair {
    int oldTrack = 0;
    int newTrack = 0;
};

class DoubleTrackMaker {
public:
    // The spacing of the two new centre lines is the roadbed width of the
    // layout's first road style.
    explicit DoubleTrackMaker(Layout* layout);
    virtual ~DoubleTrackMaker() = default;

    // Doubles every selected straight track and curve whose two end
    // junctions are selected too, recording every object added, changed and
    // removed. Only the doubled tracks and the junctions that only they used
    // are removed; other selected objects stay. Answers the count doubled.
    int Build(CRRTaskUndoer& undo);

    const std::vector<DoubledTrackPair>& GetPairs() const { return m_pairs; }
    int GetSpacing() const { return m_spacing; }
    void SetSpacing(int spacing) { m_spacing = spacing; }

private:
    // One junction at an end of a doubled track and its two new junctions.
    struct JxnRecord {
        int oldJxn = 0;
        int sideA = 0;
        int sideB = 0;
        bool boundary = false; // it also links a track that is not doubled
    };

    // Where the two new junctions beside one go; false when there is no place.
    bool GetParallelPoints(const Jxn& jxn, CPoint& pa, CPoint& pb) const;
    bool MakeParallelJunctions(const Jxn& jxn, JxnRecord& rec) const;
    void OrientParallelPair(const Track& track, const JxnRecord& start, JxnRecord& end) const;
    void DoubleOne(const Track& track, const JxnRecord& start, const JxnRecord& end,
                   CRRTaskUndoer& undo);
    void JoinAtBoundary(const JxnRecord& rec, CRRTaskUndoer& undo);
    JxnRecord* FindRecord(int jxnNumber);

    Layout* m_layout = nullptr;
    int m_spacing = 0;
    std::vector<JxnRecord> m_records;
    std::map<int, size_t> m_recordIndex; // by old junction number
    std::vector<DoubledTrackPair> m_pairs;
};

// Every car of every train on a pair's old track goes to its new one
// (forward), or back (not forward). Each car is matched by the track it was
// on before the call.
void RemapCarTracks(Trains& trains, const std::vector<DoubledTrackPair>& pairs, bool forward);

// The undoable edit: made, it doubles the selection and moves the cars.
class CDoubleTrackTask : public CRRTask {
public:
    explicit CDoubleTrackTask(Layout* layout);
    ~CDoubleTrackTask() override;

    CString GetName() const override { return "Double Track"; }
    // Nothing was doubled: the task needs no place in the undo history.
    bool IsEmpty() const { return m_pairs.empty(); }
    void Undo() override;
    void Redo() override;
    const std::vector<DoubledTrackPair>& GetPairs() const { return m_pairs; }

private:
    std::vector<DoubledTrackPair> m_pairs;
};
