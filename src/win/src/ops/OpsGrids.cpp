/*
 * Ties each operations grid to its manager in the current layout's operations data. The manager is
 * looked up at each call and not kept, so a grid follows a change of layout and gets null when
 * there is no data. Several grids bring their manager up to date before the base class refills the
 * rows from it, and some sort afterwards. The sequence grid also changes the rows' ids to reorder
 * them.
 */
#include "ops/OpsGrids.h"

#include <algorithm>

#include <wx/menu.h>

#include "kit/CommandIds.h"
#include "ops/AdvOpsMgr.h"
#include "ops/DevCommandWindows.h"
#include "ops/OpsGridMenu.h"
#include "track/Layout.h"
#include "trains/Car.h"

namespace {

void AppendDevItem(wxMenu& menu, int command, const char* text)
{
    menu.Append(UiIdForCommand(command), wxString::FromUTF8(text));
}

bool IsDevGridCommand(int command)
{
    // A negative answer marks a command that is no development command.
    return GetGridDevCommand(command) >= 0;
}

} // namespace

AdvOpsMgr* CurrentGridAdvOps()
{
    ::Layout* layout = GetGridServices().GetCurrentLayout();
    return layout ? layout->GetAdvOpsMgr() : nullptr;
}

// --- the development commands of the grids

bool COpsDevGridCtrl::IsOwnCommand(int command) const
{
    return IsDevGridCommand(command);
}

bool COpsDevGridCtrl::IsOwnCommandEnabled(int command)
{
    return IsGridDevCommandReady(command);
}

void COpsDevGridCtrl::RunOwnCommand(int command)
{
    RunGridDevCommand(command, GetGridServices().FindOwnerOpsPage(*this));
}

// --- Locations

IObjManager* CTrkLocnsGridCtrl::GetManager()
{
    AdvOpsMgr* ops = CurrentGridAdvOps();
    return ops ? &ops->GetTrackLocnMgr() : nullptr;
}

void CTrkLocnsGridCtrl::RefreshRows()
{
    ::Layout* layout = GetGridServices().GetCurrentLayout();
    // The sync comes before the base refill, which makes the grid rows from what the manager then
    // holds. Without operations data only the refill runs.
    if (AdvOpsMgr* ops = layout ? layout->GetAdvOpsMgr() : nullptr)
        ops->GetTrackLocnMgr().SyncWithTrackLabels(*layout);
    COpsDevGridCtrl::RefreshRows();
}

// --- Industries

IObjManager* CSRDefGridCtrl::GetManager()
{
    AdvOpsMgr* ops = CurrentGridAdvOps();
    return ops ? &ops->GetSRDefMgr() : nullptr;
}

void CSRDefGridCtrl::AppendContextMenu(wxMenu& menu)
{
    AppendDevItem(menu, ID_DEV_BUILD_INDUSTRIES, "Build Industries Grid from Cars");
}

// --- Sequence

IObjManager* CTrnSeqGridCtrl::GetManager()
{
    AdvOpsMgr* ops = CurrentGridAdvOps();
    return ops ? &ops->GetTrainSeqMgr() : nullptr;
}

void CTrnSeqGridCtrl::AppendContextMenu(wxMenu& menu)
{
    AppendDevItem(menu, ID_DEV_ADD_SEQUENCE, "Add Basic Train Sequence");
}

void CTrnSeqGridCtrl::RefreshRows()
{
    COpsDevGridCtrl::RefreshRows();
    // A move trades ids and does not itself shift rows in the manager, so the order shown comes
    // from this sort. A grid without columns has nothing to sort by.
    if (GetNumberCols() > 0)
        SortByColumn(0, true, false);
}

// The two move commands are taken here and in the two methods below; other commands go to the base
// class. A command added to one of the three needs its case in the others.
bool CTrnSeqGridCtrl::IsOwnCommand(int command) const
{
    return command == ID_GRID_MOVE_ROW_UP || command == ID_GRID_MOVE_ROW_DOWN ||
           COpsDevGridCtrl::IsOwnCommand(command);
}

bool CTrnSeqGridCtrl::IsOwnCommandEnabled(int command)
{
    const ManagedObj* row = GetSelectedObject();
    switch (command) {
    // A quick test on the id alone: with ids 3 and 5, row 3 passes, yet MoveSelectedRowUp finds no
    // row at 2 or 1 and answers false.
    case ID_GRID_MOVE_ROW_UP: return row && row->id > 1;
    case ID_GRID_MOVE_ROW_DOWN: return row && row->id < GetDataRowCount();
    default: return COpsDevGridCtrl::IsOwnCommandEnabled(command);
    }
}

void CTrnSeqGridCtrl::RunOwnCommand(int command)
{
    switch (command) {
    case ID_GRID_MOVE_ROW_UP: MoveSelectedRowUp(); break;
    case ID_GRID_MOVE_ROW_DOWN: MoveSelectedRowDown(); break;
    default: COpsDevGridCtrl::RunOwnCommand(command); break;
    }
}

bool CTrnSeqGridCtrl::MoveSelectedRowUp()
{
    ManagedObj* row = GetSelectedObject();
    IObjManager* manager = GetManager();
    if (!row || !manager || row->id < 2)
        return false;
    // The nearest id below that a row has: gaps are passed over.
    int other = row->id - 1;
    // For a row with id 5 where 4 is unused and 3 is taken, the search stops at 3. Running below 1
    // ends the move with nothing changed.
    while (manager->FindIndexById(other) < 0) {
        if (--other < 1)
            return false;
    }
    const int id = row->id;
    // The other row is looked up and renumbered first; once this row had taken that id, two rows
    // would answer to it.
    manager->FindById(other)->id = id;
    row->id = other;
    // The ids were written straight into the rows, so the manager's id set is made again before
    // the refill, as grid rows find their manager rows by id.
    manager->RebuildIdSet();
    manager->SetCurRow(row);
    RefreshAll();
    return true;
}

bool CTrnSeqGridCtrl::MoveSelectedRowDown()
{
    ManagedObj* row = GetSelectedObject();
    IObjManager* manager = GetManager();
    if (!row || !manager)
        return false;
    // Group header rows are not counted. The count is the highest id the search will try.
    const int count = GetDataRowCount();
    int other = row->id;
    // With ids 1, 2, 4 and 5 the count is 4: from row 2 the search passes over 3 and stops at 4,
    // so the two rows trade 2 and 4. From id 4 or 5 it gives up at once.
    do {
        if (other >= count)
            return false;
        ++other;
    } while (manager->FindIndexById(other) < 0);
    const int id = row->id;
    manager->FindById(other)->id = id;
    row->id = other;
    manager->RebuildIdSet();
    manager->SetCurRow(row);
    RefreshAll();
    return true;
}

// --- Switchlist

IObjManager* CSwitchlistGridCtrl::GetManager()
{
    AdvOpsMgr* ops = CurrentGridAdvOps();
    return ops ? &ops->GetSwRowMgr() : nullptr;
}

void CSwitchlistGridCtrl::AppendContextMenu(wxMenu& menu)
{
    AppendDevItem(menu, ID_DEV_FIRST_SWITCHLIST, "Generate First Switchlist");
    AppendDevItem(menu, ID_DEV_NEXT_SWITCHLIST, "Generate New Switchlist");
    AppendDevItem(menu, ID_DEV_COMPLETE_SWITCHLIST, "Complete Current Switchlist");
}

void CSwitchlistGridCtrl::RefreshRows()
{
    ::Layout* layout = GetGridServices().GetCurrentLayout();
    AdvOpsMgr* ops = layout ? layout->GetAdvOpsMgr() : nullptr;
    // Without locations the stored rows are shown as they are.
    if (ops && ops->GetTrackLocnMgr().GetCount() > 0)
        ops->GetSwRowMgr().Rebuild(*layout);
    // The refill follows the rebuild so that the grid shows the new rows, and the sort comes last
    // because the refill puts them in manager order.
    COpsDevGridCtrl::RefreshRows();
    if (GetNumberCols() > 0)
        SortByColumn(0, true, false);
}

// --- XO Cars

IObjManager* CXOCarsGridCtrl::GetManager()
{
    AdvOpsMgr* ops = CurrentGridAdvOps();
    return ops ? &ops->GetXoCarMgr() : nullptr;
}

void CXOCarsGridCtrl::AppendContextMenu(wxMenu& menu)
{
    AppendDevItem(menu, ID_DEV_FLAG_XO, "Flag XO Cars");
}

void CXOCarsGridCtrl::RefreshRows()
{
    ::Layout* layout = GetGridServices().GetCurrentLayout();
    if (AdvOpsMgr* ops = layout ? layout->GetAdvOpsMgr() : nullptr)
        ops->GetXoCarMgr().Rebuild(layout);
    COpsDevGridCtrl::RefreshRows();
}

bool CXOCarsGridCtrl::RefreshObjectRow(CObj* object, uint32_t columnMask)
{
    COpsDevGridCtrl::RefreshObjectRow(object, columnMask);
    // A changed car may have to enter or leave the list, which updating one row cannot do, so the
    // whole list is made again. Cars with CARF_NO_OPS, and objects that are no car, get just the
    // row update above.
    if (const auto* car = dynamic_cast<const Car*>(object); car && !car->HasFlags(CARF_NO_OPS))
        RefreshRows();
    // True is answered whatever the base class returned.
    return true;
}

// --- Variables

IObjManager* CAOVarsGridCtrl::GetManager()
{
    AdvOpsMgr* ops = CurrentGridAdvOps();
    return ops ? &ops->GetVarMgr() : nullptr;
}
