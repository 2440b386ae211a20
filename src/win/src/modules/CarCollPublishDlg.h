// The "Car Collection Publisher" dialog: the collection's name, comments and
// output, and Publish. The content library's collection page opens it.
#pragma once

#include "kit/Dialog.h"

class CarCollectionEx;

class CCarCollPublishDlg : public CDialog {
public:
    CCarCollPublishDlg(const CarCollectionEx& collection, wxWindow* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    // Publish is on only for an existing output folder.
    void RunChecks();

private:
    void SetText(int id, const CString& text);
    CString GetText(int id) const;

    const CarCollectionEx& m_collection;
};
