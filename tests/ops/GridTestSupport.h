// The grid tests' fixture: a frame holding one managed grid over a manager
// the test owns, and grid services that answer from the test (the current
// layout, the sound chooser, the car swap rules) and keep pushed tasks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/frame.h>

#include "ops/ManagedGridCtrl.h"
#include "ops/OpsRows.h"
#include "ui/UiTestSupport.h"
#include "undo/Task.h"

namespace gridtest {

class TestGrid : public CManagedGridCtrl {
public:
    TestGrid(wxWindow* parent, IObjManager* manager, uint32_t options)
        : CManagedGridCtrl(parent), manager(manager), options(options)
    {
    }
    IObjManager* GetManager() override { return manager; }
    uint32_t GetGridOptions() const override { return options; }

    IObjManager* manager;
    uint32_t options;
};

struct StubServices : GridServices {
    StubServices() : previous(SetGridServices(this)) {}
    ~StubServices() override { SetGridServices(previous); }
    CKZMDoc* GetCurrentDoc() override { return nullptr; }
    Layout* GetCurrentLayout() override { return layout; }
    void PushLocationTask(std::unique_ptr<CTask> task) override { tasks.push_back(std::move(task)); }
    bool ChooseSound(wxWindow*, const CString& start, CString& chosen) override
    {
        soundStarts.push_back(start);
        if (!soundOk)
            return false;
        chosen = soundChosen;
        return true;
    }
    bool CarSwapAllowed(Car* car, const CString&) override { return allowSwap && car; }

    GridServices* previous;
    Layout* layout = nullptr;
    std::vector<std::unique_ptr<CTask>> tasks;
    bool soundOk = false;
    CString soundChosen;
    std::vector<CString> soundStarts;
    bool allowSwap = false;
};

// Rows of named text fields, one column per field.
using TextRows = ObjManager<OpsTextRow>;

inline OpsTextRow& AddTextRow(TextRows& rows, int id, std::initializer_list<std::pair<const char*, const char*>> fields)
{
    OpsTextRow row;
    row.id = id;
    for (const auto& [column, text] : fields)
        row.SetField(column, text);
    rows.Append(row);
    rows.GetIdSet().Add(id);
    return rows.Row(rows.GetCount() - 1);
}

class GridFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Grid", wxPoint(30, 30), wxSize(520, 300));
        frame->Show();
        uitest::Pump(5);
    }
    void TearDown() override
    {
        // The test's manager is gone: the grid goes before any queued call can reach it.
        delete grid;
        frame->Destroy();
        uitest::Pump(5);
    }
    TestGrid& MakeGrid(IObjManager* manager, uint32_t options = 0)
    {
        delete grid;
        grid = new TestGrid(frame, manager, options);
        frame->SendSizeEvent();
        grid->RefreshAll();
        uitest::Pump(3);
        return *grid;
    }
    CString Text(int row, int col) const
    {
        const CGridItem* item = grid->GetItem(row, col);
        return item ? item->GetText() : CString("<none>");
    }

    wxFrame* frame = nullptr;
    TestGrid* grid = nullptr;
    StubServices services;
};

} // namespace gridtest
