// The car bar's "Car Types" window: the Load Name Chooser over the type
// names of the bar's collection train in car order. Choosing a name
// selects that car in the bar; "Add" puts a car of the chosen type on the
// layout, as a double click on the bar does. "Done" hides the window to be
// shown again later; the bar destroys it with itself.
#pragma once

#include <vector>

#include "CString.h"
#include "ops/LoadNamesDlg.h"

class CCarBar;
class Train;

// The type name of each car of the train in car order, repeats kept.
std::vector<CString> GetTrainCarTypeNames(const Train& train);

class CCartypeNamesDlg : public CLoadNamesDlg {
public:
    CCartypeNamesDlg(const CString& current, CCarBar& bar);
    explicit CCartypeNamesDlg(CCarBar& bar) : CCartypeNamesDlg(CString(), bar) {}

    CString GetPositionKey() const override { return "CartypeNames_Dialog"; }
    // Makes the modeless window, hidden until shown.
    bool Create(wxWindow* parent);
    bool OnInitDialog() override;
    // Adds a car of the chosen type; the window stays open.
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override { OnCancel(); }
    // Each showing fills the list again.
    bool Show(bool show = true) override;

    // The list holds the type names of the bar's train, in car order.
    void FillFromTrain();
    // The list's entry equal to the name (ignoring case) is selected.
    void SelectName(const CString& name);
    CString GetSelectedName() const;
    // The mouse tool's hover state is kept while the window is open and
    // put back before a car is added.
    void CaptureToolState();

protected:
    void OnListSelected() override;

private:
    CCarBar& m_bar;
    int m_toolValue = -1;
    int m_toolFlags = 0;
};
