// The dialog bases of the program: every dialog takes the dialog font
// (DialogFont.h); a positioned dialog keeps its window rectangle in the
// profile section "WindowPos"; a modeless dialog tells its owner when it
// closes and deletes itself once its window is gone.
#pragma once

#include <vector>

#include "CString.h"
#include "kit/Dialog.h"

class wxListCtrl;

class CFontableDialog : public CDialog {
public:
    CFontableDialog(int templateId, wxWindow* parent) : CDialog(templateId, parent) {}

    // Runs modally from the template rewritten to the dialog font; -1 when
    // the template is missing.
    int DoModal() override;
    // Makes the window modeless with the dialog font and the constructor's
    // parent, hidden until shown; the object then deletes itself when its
    // window is destroyed. False, and no window, without the template.
    // ModelessMgr calls it.
    bool CreateModeless();
};

class CPositionedDialog : public CFontableDialog {
public:
    using CFontableDialog::CFontableDialog;

    // The entry name under "WindowPos".
    virtual CString GetPositionKey() const = 0;
    // Stores the rectangle (and the list's column widths when it has them).
    virtual void SavePosition();
    // Moves the window to its stored rectangle.
    virtual void RestorePosition();
    virtual bool HasListColumns() const { return false; }
    // The report-view list whose column widths are stored; null when none.
    virtual wxListCtrl* GetColumnList() const { return nullptr; }
    // Comma list of the widths used while none are stored.
    virtual CString GetDefaultColumnWidths() const { return CString(); }
    // The stored widths, else the defaults; an old entry of 8 widths gets
    // its 7th repeated as the 8th, so 9 come back.
    std::vector<int> GetSavedColumnWidths() const;

    int DoModal() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;
    // Each showing puts the window back at its stored rectangle.
    bool Show(bool show = true) override;
    bool Destroy() override;

private:
    bool m_wasShown = false; // a window never shown has no place to keep
};

class CModelessDialog : public CPositionedDialog {
public:
    using CPositionedDialog::CPositionedDialog;

    // Makes the window modeless from the template with its own font; the
    // object deletes itself when its window is destroyed.
    bool Create(int templateId, wxWindow* parent);

    // Tells the parent that the dialog closes, then the positioned OK; the
    // window is destroyed and the object deleted. A subclass touches no
    // member after calling it.
    void OnOK() override;
    // Closing from the caption is OK, with every subclass's OK handling.
    void OnClose() override { OnOK(); }
};
