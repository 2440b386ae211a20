// The "Load Name Chooser": a list of names with an edit box above it that
// selects the first name beginning with what is typed. OK answers the
// edit box's text, which need not be in the list.
#pragma once

#include <vector>

#include "CString.h"
#include "kit/DlgItemResizer.h"
#include "kit/FontableDialog.h"

class CLoadNamesDlg : public CPositionedDialog {
public:
    enum : int { IDD = 814, IDC_NAME = 1103, IDC_NAMES = 1424 };
    static constexpr int kMinWidth = 206;
    static constexpr int kMinHeight = 160;

    // title: the caption; the template's stays when it is empty.
    CLoadNamesDlg(const std::vector<CString>& names, const CString& current, const CString& title,
                  wxWindow* parent);

    CString GetPositionKey() const override { return "LoadNames_Dialog"; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

    // The list shows the names in order; the first beginning with the
    // current name (ignoring case) is selected.
    void FillList();

    std::vector<CString> names;
    CString name; // the edit box's text; the answer after OK
    CString title;

protected:
    // The list's selection changed (an entry is selected).
    virtual void OnListSelected();
    // Selects the first entry beginning with the text; none when no entry does.
    void SelectByPrefix(const CString& text);

private:
    void OnNameEdited();

    CDlgItemResizer m_resizer;
    bool m_filling = false; // the edit box is written by the list, not typed in
};
