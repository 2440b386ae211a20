// The "Layout Publisher" dialog: the layout's name, comments and output,
// the notes of the checks, and Publish.
#pragma once

#include "kit/Dialog.h"
#include "modules/LayoutPublisher.h"

class CKZMDoc;

// What both publishers' dialogs share: the checks run again when the output folder or file loses the focus and after
// browsing for the folder ("...").
class CPublishDlgBase : public CDialog {
public:
    using CDialog::CDialog;
    // Publish is on only for an existing output folder.
    virtual void RunChecks() = 0;

protected:
    void BindOutputControls();
    // The dialog's Help button (9) opens its own help page.
    void BindHelpButton(int topic);
};

class CPublishDlg : public CPublishDlgBase {
public:
    CPublishDlg(CKZMDoc& doc, wxWindow* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    // Reads the controls, normalises the output file, runs the checks and
    // shows their notes.
    void RunChecks() override;

private:
    PublishTarget ReadTarget();
    // Error boxes of publishing, each with its own remembered answer.
    void ShowPublishError(const CString& text);

    CKZMDoc& m_doc;
    PublishFindings m_findings;
};
