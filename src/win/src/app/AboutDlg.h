// The About box: the program's artwork, name, version and build date, and
// the rolling train of car pictures. While it runs the animation makes each
// shown collection the current car collection; closing puts back the one
// that was current before.
#pragma once

#include <wx/font.h>

#include "CString.h"
#include "kit/Dialog.h"

class CRollingTrainCtl;

class CAboutDlg : public CDialog {
public:
    inline static constexpr int kTemplateId = 373;
    inline static constexpr int kRollingTrainId = 1080;

    explicit CAboutDlg(wxWindow* parent);
    ~CAboutDlg() override;

    // Runs modally; the current car collection name is the same afterwards.
    int DoModal() override;

    CRollingTrainCtl* GetRollingTrain() const;
    const CString& GetInfoText() const { return m_infoText; }

protected:
    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;

private:
    void OnPaint(wxPaintEvent& event);
    void RestoreCollectionName();

    CString m_titleText;
    CString m_infoText;
    CString m_savedCollection; // current when the box opened
    wxFont m_titleFont;
    wxFont m_infoFont;
};

// "Version:  9.0.0 (9 Mar 2025)".
CString AboutVersionLine();
// The About command: the box run modally over the window.
void RunAboutBox(wxWindow* parent);
