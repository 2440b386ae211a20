// The car bar's names window (dialog 814): the type names of the bar's
// collection train in car order. Choosing a name selects that car in the
// bar; "Add" puts a car of the chosen type on the layout, as a double click
// on the bar does. The window is hidden when closed and shown again later;
// the bar destroys it with itself.
#pragma once

#include "CString.h"
#include "kit/FontableDialog.h"

class CCarBar;

class CCartypeNamesDlg : public CModelessDialog {
public:
    enum : int { IDD = 814, IDC_NAMES = 1016 };
    explicit CCartypeNamesDlg(CCarBar& bar);

    CString GetPositionKey() const override { return "CartypeNames_Dialog"; }
    bool Create(wxWindow* parent);
    bool OnInitDialog() override;
    // Adds a car of the chosen type; the window stays open.
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override { OnCancel(); }

    // The list holds the type names of the bar's train, in car order.
    void FillFromTrain();
    // The list's entry equal to the name (ignoring case) is selected.
    void SelectName(const CString& name);
    CString GetSelectedName() const;
    // The mouse tool's hover state is kept while the window is open and
    // put back before a car is added.
    void CaptureToolState();

private:
    void OnNameChosen();

    CCarBar& m_bar;
    int m_toolValue = -1;
    int m_toolFlags = 0;
};
