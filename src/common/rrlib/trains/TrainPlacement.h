// A snapshot of where everything on a layout stands: the trains with their
// cars (as the text of a trains element), the routes of the switches and
// the tracks the turntables are lined up with. The document keeps such
// snapshots as saved start positions and as the scripts' rewind point.
#pragma once

#include <cstdint>

#include "CString.h"

class CStringMatrix;
class QXElement;
class Tracks;
class Trains;

class TrainPlacement {
public:
    TrainPlacement() = default;
    TrainPlacement(const TrainPlacement&) = default;
    TrainPlacement& operator=(const TrainPlacement&) = default;
    virtual ~TrainPlacement() = default;

    // Takes the trains, switches and turntables of the collection's layout.
    virtual void Capture(Trains& trains);
    // Puts the snapshot back onto the collection's layout. False, with
    // nothing changed, when the trains text does not read or a car stands
    // on a track that is gone and cannot be put where its namesake stands,
    // or a number in it is out of range; errors then holds one row per such
    // car (title, message, detail), or the format error.
    virtual bool Restore(Trains& trains, CStringMatrix& errors);
    // No trains and no switch routes.
    virtual bool IsEmpty() const;
    virtual void Clear();
    // The children "trains", "saved_jxns" and "saved_ttbls" of the element
    // the caller names; an empty trains text writes none of them.
    virtual void ExchangeXml(QXElement& elem, bool load);
    // The three texts, compared exactly.
    virtual bool operator==(const TrainPlacement& other) const;

    // Reads the trains text into the collection (which the caller emptied)
    // and re-spaces the cars; false when the text is empty or does not read.
    bool ApplyTo(Trains& trains) const;

    // "%d %d" pairs joined by two blanks: every switch (three or more links)
    // not on route 0 with its route.
    static CString WriteJunctions(const Tracks& tracks);
    // The same for every turntable with the track its bridge is lined up with.
    static CString WriteTurntables(const Tracks& tracks);
    // Every junction to route 0, then the listed routes; numbers that are
    // gone are passed over.
    static void ReadJunctions(const CString& text, Tracks& tracks);
    static void ReadTurntables(const CString& text, Tracks& tracks);

    const CString& GetTrainsText() const { return m_trainsText; }
    const CString& GetJunctionsText() const { return m_jxnsText; }
    const CString& GetTurntablesText() const { return m_tablesText; }
    void SetJunctionsText(const CString& text) { m_jxnsText = text; }

protected:
    // Links every car to its type again; false when one has none.
    virtual bool ResolveCarTypes(Trains& trains) const;

private:
    CString m_trainsText;
    CString m_jxnsText;
    CString m_tablesText;
};

// What a placement keeps of the operations engine: its state as an element
// and its active train. The engine registers one for its layout.
class PlacementOpsState {
public:
    virtual ~PlacementOpsState() = default;
    virtual void WriteState(QXElement& out) = 0;
    virtual void ReadState(const QXElement& in) = 0;
    virtual int GetActiveTrain() const = 0;
    virtual void SetActiveTrain(int value) = 0;
    // After a restore, so that what shows the state catches up.
    virtual void Refresh() {}
};

// A placement with the operations state: the rewind point of the scripts.
// Clear empties the three texts of the base only: the operations state stays.
class TrainPlacement_AO : public TrainPlacement {
public:
    // Without an operations state only the trains, switches and tables are kept.
    explicit TrainPlacement_AO(PlacementOpsState* ops = nullptr) : m_ops(ops) {}

    void SetOpsState(PlacementOpsState* ops) { m_ops = ops; }
    void Capture(Trains& trains) override;
    bool Restore(Trains& trains, CStringMatrix& errors) override;
    // Adds the child "ao_settings" with the state and "active_train".
    void ExchangeXml(QXElement& elem, bool load) override;
    bool operator==(const TrainPlacement& other) const override;

    const CString& GetOpsText() const { return m_opsText; }
    int GetActiveTrain() const { return m_activeTrain; }

private:
    PlacementOpsState* m_ops = nullptr; // not owned
    CString m_opsText;
    int32_t m_activeTrain = 0;
};

// Every car of the trains must stand on a track of the layout. A car whose
// track is gone is put where the car of the same label among the present
// trains stands, when there is one; each such car adds a "Track not found"
// row. False when a car could not be put anywhere.
bool CheckCarTracks(Trains& trains, CStringMatrix& errors, const Trains* present);
