// The undo tasks behind the property sheets: the combined car, train and
// layout values, a car's load and paint job, an edited operations location
// with the tracks that carry its name, and the layout's road styles.
#pragma once

#include <functional>

#include "ops/TrackLocn.h"
#include "scenery/RoadStyle.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/TrainSnapshots.h"
#include "undo/Task.h"

// The three value sets the properties sheet edits, side by side.
struct PropsBundle {
    CarState car;
    TrainState train;
    LayoutProps layout;
};

// Fills the bundle from the selected train's selected car, the selected
// train and the layout's own values; a set without its object stays default.
void CaptureProps(Layout& layout, PropsBundle& bundle);
// Writes into the layout what of the target differs from the reference.
void ApplyProps(Layout& layout, const PropsBundle& target, const PropsBundle& reference);

class CPropsTask : public CRRTask {
public:
    using Callback = std::function<void(CPropsTask&)>;
    // Applies the after bundle at once and tells the callback (may be empty).
    CPropsTask(Layout* layout, const PropsBundle& before, const PropsBundle& after,
               Callback callback = {});
    CString GetName() const override { return "Properties Change"; }
    void Undo() override;
    void Redo() override;
    const PropsBundle& GetBefore() const { return m_before; }
    const PropsBundle& GetAfter() const { return m_after; }

private:
    void Notify();

    PropsBundle m_before;
    PropsBundle m_after;
    Callback m_callback;
};

class CCarLoadTask : public CPropsTask {
public:
    // The car loaded with the named load.
    CCarLoadTask(Layout* layout, Car& car, const CString& loadName);
    CString GetName() const override { return "Car Load Change"; }
};

class CCarPaintTask : public CPropsTask {
public:
    CCarPaintTask(Layout* layout, Car& car, const CString& paintJob, const CString& paintJobTop);
    CString GetName() const override { return "Car Paint Job Change"; }
};

class CModRoadStyleTask : public CRRTask {
public:
    CModRoadStyleTask(Layout* layout, const RoadStyleMgr& edited);
    CString GetName() const override { return "Road Style Change"; }
    void Undo() override;
    void Redo() override;

private:
    RoadStyleMgr m_before;
    RoadStyleMgr m_after;
};
