// The base of the operations windows' grids: on top of the managed grid,
// the context menu and its commands (rows added, copied and deleted with
// row numbers kept consecutive, copying, printing, the column tools, zoom
// to and properties of the car, train, track or location a cell names,
// the car's waybill), the commit of cell edits, Ctrl+A and Ctrl+C, the
// saved column layout, and the row and header heights. Concrete grids give
// the manager, the options, the state index and their own menu items.
#pragma once

#include <cstdint>

#include "CString.h"
#include <wx/weakref.h>

#include "kit/GridFieldChooser.h"
#include "ops/ManagedGridCtrl.h"

class CObj;
class Car;
class Trains;
class wxContextMenuEvent;
class wxMenu;

class CRRDataGridCtrl : public CManagedGridCtrl {
public:
    CRRDataGridCtrl(wxWindow* parent, wxWindowID id = wxID_ANY,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    // Saves the column layout under the index the columns were set up with.
    ~CRRDataGridCtrl() override;

    // Refills the row of the model object for the columns sharing a bit
    // with the mask (0: all), or adds a row for the object's manager row;
    // false only without an object.
    virtual bool RefreshObjectRow(CObj* object, uint32_t columnMask);
    virtual int GetGridNumber() const { return 0; }
    // The concrete grid's own items at the end of the context menu.
    virtual void AppendContextMenu(wxMenu& /*menu*/) {}
    // Where the grid's column layout is saved.
    virtual int GetStateIndex() const = 0;
    // The concrete grid's own menu commands (its items and the row moves):
    // whether the grid has the command, may run it now, and runs it.
    virtual bool IsOwnCommand(int /*command*/) const { return false; }
    virtual bool IsOwnCommandEnabled(int /*command*/) { return false; }
    virtual void RunOwnCommand(int /*command*/) {}

    // --- the one-time grouping
    // The grid's bit in setting 316 "OCGridsInited"; 0 for a grid that is
    // never grouped.
    virtual int GetGroupingBit() const { return 0; }
    // The first time a grid of its kind is ever shown it is grouped by the
    // grid column the manager names (GetGroupColumn), and the bit is kept
    // in the setting; true when it was grouped now.
    bool GroupGridOnce();

    // Then the saved layout is restored, and the row heights set.
    void SetupColumns(const ColList& columns) override;
    // The header is 20 pixels high; rows with pictures or check marks 36.
    void ApplyGridSettings() override;

    // The grid row (-1 for none) showing the manager row whose "Car_ID"
    // field is the number, and that row's manager index (-1 for none).
    int FindRowById(int number, int* managerIndex = nullptr);
    void ZoomToLabelledTracks(const CString& label);
    // With a car column: drops the rows of cars that are in none of the trains.
    void PruneVanishedCarRows(Trains& trains);

    // --- the context menu
    // The menu for a point of the grid's cell window (client pixels); the
    // chosen command comes back to the grid as a menu event.
    void ShowContextMenu(const wxPoint& cellWindowPoint);
    // The title of the column at the last right click on a row.
    const CString& GetClickedColumnTitle() const { return m_clickedColumn; }
    bool IsCommandEnabled(int command);
    bool IsCommandChecked(int command);
    // Runs one of the grid's commands; false when it is not one.
    bool RunCommand(int command);

    bool IsFieldChooserShown() const { return m_fieldChooser && m_fieldChooser->IsShown(); }
    CGridFieldChooser* GetFieldChooser() const { return m_fieldChooser.get(); }
    bool IsGroupByBoxShown() const { return m_groupByBoxShown; }

protected:
    // Commits the edit; a changed load name joins the recent loads.
    void OnGridCellEdited(CGridItem& cell) override;
    // The manager row of the selected grid row, and its car.
    ManagedObj* GetRowObject();
    Car* GetRowCar();

private:
    void OnContextMenu(wxContextMenuEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
    void OnSelectionChanging(wxEvent& event);

    void AddRow();
    void DuplicateSelectedRows();
    void DeleteSelectedRows();
    void CopySelection();
    void ToggleFieldChooser();
    void ApplyRowHeights();
    // The rows of every selected range (the cursor's row without one),
    // top to bottom.
    std::vector<int> CollectSelectedRows();

    CString m_clickedColumn;
    bool m_ctrlDown = false;
    wxWeakRef<CGridFieldChooser> m_fieldChooser;
    bool m_groupByBoxShown = false;
    // Known once the columns are set up; -1 before, so that a grid that
    // never showed saves nothing over the saved layout.
    int m_savedStateIndex = -1;
};
