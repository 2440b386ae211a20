// The modeless "Layout Check" window: what the track checker finds in the
// layout of the active document (track and junction errors, duplicate train
// and car numbers, linked tracks, collections the cars need), a double-click
// showing the object, "Repair IDs" renumbering duplicates and "Refresh"
// checking again. It follows the active document while it is visible.
#pragma once

#include <vector>

#include "CString.h"
#include "kit/DlgItemResizer.h"
#include "kit/FontableDialog.h"
#include "track/TrackFixer.h"

class CKZMDoc;
class CKZMView;
class wxListEvent;

enum : int {
    IDD_LAYOUT_CHECK = 387,
    IDC_CHECK_MIN_SIZE = 1627,
    IDC_CHECK_LIST = 1244,
    IDC_CHECK_NOTES = 1245,
    IDC_CHECK_REFRESH = 1246, // window ids stay below 32767
    IDC_CHECK_REPAIR = 2,
    IDC_CHECK_HELP = 9,
};

class CTrackFixerDlg : public CModelessDialog {
public:
    CTrackFixerDlg(CKZMDoc* doc, wxWindow* parent);
    ~CTrackFixerDlg() override;

    CString GetPositionKey() const override { return "TrackFixer_Dialog"; }
    bool OnInitDialog() override;
    // Showing takes the active document and lists its problems.
    bool Show(bool show = true) override;
    // Escape and the caption close as OK does.
    void OnCancel() override { OnOK(); }

    // Checks the member document and fills the list.
    void FillProblemList();
    // While visible, takes the active document when it is another one.
    void RefreshIfLayoutChanged();
    // The row's object shown in the view; nothing for -1.
    void ShowRow(int row);
    void OnRepairIds();
    void OnRefresh();

    CKZMDoc* GetDocument() const { return m_doc; }
    const std::vector<TrackCheckRow>& GetLines() const { return m_lines; }
    const CString& GetNotes() const { return m_notes; }

    // Every open layout check: a closing document is forgotten, an
    // activated view's document listed.
    static void ForgetDocument(CKZMDoc& doc);
    static void OnViewActivated();

private:
    void OnItemActivated(wxListEvent& event);

    CKZMDoc* m_doc;
    CString m_notes;
    CDlgItemResizer m_resizer;
    std::vector<TrackCheckRow> m_lines;
};
