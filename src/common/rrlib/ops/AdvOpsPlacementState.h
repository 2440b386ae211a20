// The part of a layout's operations data that a saved train placement
// keeps with the trains: the engine's settings and the active train
// sequence.
#pragma once

#include "trains/TrainPlacement.h"

class AdvOpsMgr;

class AdvOpsPlacementState : public PlacementOpsState {
public:
    explicit AdvOpsPlacementState(AdvOpsMgr& ops) : m_ops(ops) {}

    // The "ao_settings" element.
    void WriteState(QXElement& out) override;
    void ReadState(const QXElement& in) override;
    // The train sequence row that is active.
    int GetActiveTrain() const override;
    void SetActiveTrain(int value) override;
    // The engine takes up the restored train sequence.
    void Refresh() override;

private:
    AdvOpsMgr& m_ops;
};
