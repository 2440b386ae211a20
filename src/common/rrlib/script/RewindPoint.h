// The arrangement of trains, junctions and tables that a rewind goes back
// to: the one captured when the layout was opened, and the one the user
// set. It knows whether the trains still stand there, asks before a set
// point is replaced, and lives in the layout file's scripts section.
#pragma once

#include <memory>

#include "trains/TrainPlacement.h"

class Layout;
class PlacementOpsState;
class QXElement;

// The texts of the warnings the rewind point and Rewind All show.
enum RewindWarning : int {
    RPWARN_REPLACE = 0,       // a set point is about to be replaced (Yes/No)
    RPWARN_ADV_OPS = 1,       // rewinding a layout with operations data (Yes/No)
    RPWARN_SET = 2,           // Script Central's "Set..." (OK/Cancel)
    RPWARN_CLEAR = 3,         // Script Central's "Clear..." (OK/Cancel)
    RPWARN_NEW_SCRIPT = 4,    // a new script away from the point (Yes/No/Cancel)
    RPWARN_LINKED_CARS = 5,   // cars crossed to other open layouts (Yes/No/Cancel)
};

// The text of the warning; empty for an unknown number.
const char* RewindWarningText(int message);
// Shows the warning under the remember key "RPWarn<n>" with the buttons
// (MB_OKCANCEL, MB_YESNO or MB_YESNOCANCEL) and answers the button; a
// remembered answer comes back without a box.
int WarnRewindPointReplace(int message, unsigned buttons);

class RewindPoint {
public:
    // Null for the program-wide manager.
    explicit RewindPoint(Layout* layout = nullptr);
    ~RewindPoint();
    RewindPoint(const RewindPoint&) = delete;
    RewindPoint& operator=(const RewindPoint&) = delete;

    Layout* GetLayout() const { return m_layout; }
    bool IsInPlace() const { return m_trainsInPlace; }
    // Every train step, junction throw and change of cars clears it.
    void SetTrainsInPlace(bool on) { m_trainsInPlace = on; }

    // What a rewind restores: the set point, else the arrangement of opening.
    TrainPlacement_AO& GetPlacement();
    const TrainPlacement_AO& GetSaved() const { return m_saved; }
    const TrainPlacement_AO& GetOnOpen() const { return m_onOpen; }
    bool HasSaved() const { return !m_saved.IsEmpty(); }
    // False while the trains stand at a set point (nothing to set then).
    bool CanSet() const { return !(m_trainsInPlace && HasSaved()); }

    // After the layout is opened, before the train scripts are bound.
    void CaptureOnOpen();
    // Captures the trains as the set point. False only when the user
    // cancelled (for a new script); true also when nothing was saved.
    bool Save(bool onlyIfNone, bool skipWhenAtOpening, bool ask, bool forNewScript);
    bool SaveForNewScript() { return Save(false, true, true, true); }
    bool SetFromCurrent() { return Save(false, false, true, false); }
    // Forgets the set point: rewinds go back to the arrangement of opening.
    void Clear();

    // The child "rewind_point" of the scripts element.
    void ReadXml(const QXElement& scripts);
    // Writes nothing while nothing was set and the trains have not moved;
    // after a move without a set point, the arrangement of opening becomes
    // the set point. A point read and not changed since goes back as read.
    void WriteXml(QXElement& scripts);
    // Whether WriteXml has something to write.
    bool HasSomethingToWrite() const
    {
        return m_kept || HasSaved() || (!m_trainsInPlace && !m_onOpen.IsEmpty());
    }

private:
    // The layout's operations state, given to both placements.
    void AttachOpsState();
    // A capture of the layout's trains now, with the operations state.
    TrainPlacement_AO CaptureNow();

    bool m_trainsInPlace = true;
    TrainPlacement_AO m_onOpen;
    TrainPlacement_AO m_saved;
    Layout* m_layout = nullptr;
    std::unique_ptr<PlacementOpsState> m_opsState;
    const void* m_opsOwner = nullptr;
    // The element as read, written back while the set point is unchanged.
    std::unique_ptr<QXElement> m_kept;
};
