// "Missing Cars or Scenery" (dialog 395): shown while a layout opens whose
// car collections, decals or scenery pictures are not here. The user
// proceeds with standard content, cancels the opening, downloads what is
// missing from the web (logged line by line) or converts the cars to
// standard types for good.
#pragma once

#include <vector>

#include "CString.h"
#include "kit/Dialog.h"
#include "kit/DlgItemResizer.h"

class CKZMDoc;
class CStringMatrix;

inline constexpr int IDD_CARCOLL_ALERT = 395;
// The hidden frame whose size is the alert's smallest.
inline constexpr int IDC_CARCOLL_ALERT_MIN_SIZE = 1627;
// The help topic of the dialog.
inline constexpr int IDH_CARCOLL_ALERT = 55;

// What the missing-content rows name: collections once each (a "Default"
// row stands for the collection a "Missing default coll" row named),
// decals and scenery pictures in row order.
struct MissingContentLists {
    std::vector<CString> collections;
    std::vector<CString> decals;
    std::vector<CString> scenery;
    void Collect(const CStringMatrix& table);
};

class CCarCollAlert : public CDialog {
public:
    enum State { Idle = 0, Downloading = 1, Done = 2, Interrupted = 3 };

    CCarCollAlert(CStringMatrix& table, CKZMDoc* doc);

    // Once the main window is on the screen, so that the alert opens over it.
    int DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override { EndDialog(IDOK); }
    // During a download: asks whether to interrupt; else ends with IDCANCEL.
    void OnCancel() override;
    void OnDownload();
    void OnConvert();
    void UpdateButtons();

    const MissingContentLists& GetLists() const { return m_lists; }
    const CString& GetLogText() const { return m_log; }
    int GetState() const { return m_state; }
    bool IsSceneryInstalled() const { return m_sceneryInstalled; }

private:
    void AppendLog(const CString& text, bool lineBreak);
    bool DownloadMissingCollections();
    bool DownloadMissingScenery();
    bool DownloadMissingDecals();

    CStringMatrix& m_table;
    CKZMDoc* m_doc;
    MissingContentLists m_lists;
    CString m_log;
    int m_state = Idle;
    bool m_sceneryInstalled = false;
    bool m_failed = false;
    CDlgItemResizer m_resizer;
};
