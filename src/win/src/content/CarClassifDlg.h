// "AAR Car Types": the AAR codes of the code table in a list that sorts by
// any column, in the US or UK edition. The car-collection editor keeps one
// modeless window whose clicks fill its AAR field; the chooser's AAR search
// runs it modally and reads the selected codes after OK.
#pragma once

#include <vector>

#include "CString.h"
#include "kit/DlgItemResizer.h"
#include "kit/FontableDialog.h"

class wxListCtrl;
class wxListEvent;

inline constexpr int IDD_AAR_TYPES = 414;
inline constexpr int IDC_AAR_LIST = 1244;
inline constexpr int IDC_AAR_EDITION = 1203;
inline constexpr int IDC_AAR_MIN_SIZE = 1627;

class CCarClassifDlg : public CPositionedDialog {
public:
    // initialSelection: codes separated by ",". The edition follows setting
    // ForeignVersion ("UK" is the UK edition).
    CCarClassifDlg(wxWindow* parent, const CString& initialSelection);
    ~CCarClassifDlg() override;

    CString GetPositionKey() const override { return "AAR_Dialog"; }
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

    // Only freight codes: the opener is no car-collection editor, or one
    // of a load collection.
    bool IsLoadableOnly() const;
    void FillList();
    // Selects the row of exactly that code alone.
    void SelectCode(const CString& code);
    // The codes of the selected rows, top to bottom.
    std::vector<CString> GetSelectedCodes() const;
    // A column header was clicked: sorts by it (again: the other way).
    void SortByColumn(int column);
    // The edition box changed: the table of that edition is read again.
    void OnEditionChanged();
    // Tells the editor that the list was clicked.
    void NotifyListClicked();
    wxListCtrl* GetList() const;

    // The codes selected when OK was pressed.
    std::vector<CString> result;
    int m_edition = 0;

    // Shared by every instance for the run of the program.
    static int s_sortColumn;
    static bool s_descending;

private:
    void SortRows();
    void SendToParent(int command);

    CString m_initialSelection;
    CDlgItemResizer m_resizer;
};

// The tree search's pick for the query "/A": the window runs modally over
// the main window; on OK the query becomes the first selected code and
// "/A" (unchanged with none selected). False when cancelled.
bool PickAarQuery(CString& query);
