// The "Layout Publisher" dialog: the layout's name, comments and output,
// the notes of the checks, and Publish.
#pragma once

#include "kit/Dialog.h"
#include "modules/LayoutPublisher.h"

class CKZMDoc;

class CPublishDlg : public CDialog {
public:
    CPublishDlg(CKZMDoc& doc, wxWindow* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    // Reads the controls, normalises the output file, runs the checks and
    // shows their notes; Publish is on only for an existing output folder.
    void RunChecks();

private:
    PublishTarget ReadTarget();
    void SetText(int id, const CString& text);
    CString GetText(int id) const;
    // Error boxes of publishing, each with its own remembered answer.
    void ShowPublishError(const CString& text);

    CKZMDoc& m_doc;
    PublishFindings m_findings;
};
