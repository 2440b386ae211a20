// The "Car Collection Publisher" dialog: the collection's name, comments and
// output, and Publish. The content library's collection page opens it.
#pragma once

#include "modules/PublishDlg.h"

class CarCollectionEx;

class CCarCollPublishDlg : public CPublishDlgBase {
public:
    CCarCollPublishDlg(const CarCollectionEx& collection, wxWindow* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    void RunChecks() override;

private:

    const CarCollectionEx& m_collection;
};
