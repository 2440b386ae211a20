// Gives a layout fresh consecutive numbers: the track network's objects
// first, then the trains, then the cars, keeping every reference between
// objects pointing at the same object.
#pragma once

#include "foundation/CObj.h"

class Layout;

class LayoutRenumberer {
public:
    explicit LayoutRenumberer(Layout* layout) : m_layout(layout) {}

    void Renumber();

    // Old number to new number, for reporting and for callers that keep numbers.
    const IdRemap& GetTrackMap() const { return m_trackMap; }
    const IdRemap& GetTrainMap() const { return m_trainMap; }
    const IdRemap& GetCarMap() const { return m_carMap; }

private:
    void RenumberNetwork();
    void RenumberTrains();

    Layout* m_layout = nullptr;
    IdRemap m_trackMap;
    IdRemap m_trainMap;
    IdRemap m_carMap;
};

// "Layout renumbered: %d track objects, %d trains, %d cars".
CString DescribeRenumbering(const LayoutRenumberer& renumberer);
