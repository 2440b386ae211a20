/*
 * Forwards the save and restore calls of a placement to the engine and the train sequence grid of
 * one AdvOpsMgr, and keeps no copy of either's state.
 */
#include "ops/AdvOpsPlacementState.h"

#include "foundation/QXElement.h"
#include "ops/AdvOpsMgr.h"

void AdvOpsPlacementState::WriteState(QXElement& out)
{
    m_ops.GetEngine().WriteSettingsXml(out);
}

void AdvOpsPlacementState::ReadState(const QXElement& in)
{
    m_ops.GetEngine().ReadSettingsXml(in);
}

int AdvOpsPlacementState::GetActiveTrain() const
{
    return m_ops.GetTrainSeqMgr().GetActiveRow();
}

void AdvOpsPlacementState::SetActiveTrain(int value)
{
    m_ops.GetTrainSeqMgr().SetActiveRow(value);
}

void AdvOpsPlacementState::Refresh()
{
    m_ops.GetEngine().SetupActiveTrain(true);
}
