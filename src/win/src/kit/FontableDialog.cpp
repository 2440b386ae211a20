/*
 * Opens template dialogs, modal or modeless, and keeps their place between showings. A positioned
 * dialog restores its rectangle just before it appears and saves it on each way out, so one
 * closing may save more than once. The modeless kind also notifies its parent before it ends.
 */
#include "kit/FontableDialog.h"

#include <wx/listctrl.h>

#include "Profile.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringSets.h"
#include "kit/KitEvents.h"
#include "kit/ModalRun.h"
#include "kit/WindowPos.h"

// --- CFontableDialog

int CFontableDialog::DoModal()
{
    if (!MakeWindow(GetTemplateId(), GetParentWindow(), true))
        return -1;
    return RunModal(*this);
}

bool CFontableDialog::CreateModeless()
{
    if (!MakeWindow(GetTemplateId(), GetParentWindow(), true))
        return false;
    SetSelfDeleting(true);
    return true;
}

// --- CPositionedDialog

void CPositionedDialog::SavePosition()
{
    CString extra;
    if (HasListColumns())
        if (wxListCtrl* list = GetColumnList()) {
            StringVector widths;
            for (int i = 0; i < list->GetColumnCount(); ++i)
                widths.push_back(IntToStr(list->GetColumnWidth(i)));
            // Widths 80 and 120 become "80,120", stored behind the rectangle; GetSavedColumnWidths
            // reads them back.
            extra = JoinWithSeparator(widths, ",");
        }
    SaveWindowPos(this, GetPositionKey(), extra);
}

void CPositionedDialog::RestorePosition()
{
    RestoreWindowPos(this, GetPositionKey(), nullptr);
}

std::vector<int> CPositionedDialog::GetSavedColumnWidths() const
{
    CString rest;
    const CString entry = GetProfileString(kWindowPosSection, GetPositionKey(), "");
    if (!entry.IsEmpty())
        ParseWindowPos(entry, &rest);
    // Reached with no entry, or with one that holds a rectangle but no widths.
    if (rest.IsEmpty())
        rest = GetDefaultColumnWidths();
    std::vector<int> widths = CommaListToIntVector(rest);
    // Entries written before the list had its ninth column.
    if (widths.size() == 8)
        widths.insert(widths.begin() + 7, widths[6]);
    return widths;
}

int CPositionedDialog::DoModal()
{
    const int result = CFontableDialog::DoModal();
    // The window's end: the framework saves here whatever ended the run.
    if (result != -1 && m_wasShown)
        SavePosition();
    return result;
}

void CPositionedDialog::OnOK()
{
    SavePosition();
    CFontableDialog::OnOK();
}

void CPositionedDialog::OnCancel()
{
    SavePosition();
    CFontableDialog::OnCancel();
}

void CPositionedDialog::OnClose()
{
    SavePosition();
    CFontableDialog::OnClose();
}

bool CPositionedDialog::Show(bool show)
{
    // Must be read before the base call changes it; showing a visible dialog again does not move
    // it.
    const bool opening = show && !IsShown();
    if (opening) {
        RestorePosition();
        m_wasShown = true;
    }
    return CFontableDialog::Show(show);
}

bool CPositionedDialog::Destroy()
{
    // Saves while the window still has its rectangle; the check keeps a repeated Destroy from
    // saving during deletion.
    if (!IsBeingDeleted() && m_wasShown)
        SavePosition();
    return CFontableDialog::Destroy();
}

// --- CModelessDialog

bool CModelessDialog::Create(int templateId, wxWindow* parent)
{
    // Passing false keeps the template's own font, unlike CreateModeless.
    if (!MakeWindow(templateId, parent, false))
        return false;
    SetSelfDeleting(true);
    return true;
}

void CModelessDialog::OnOK()
{
    // Only a dialog that really ends tells its owner: one whose controls
    // refuse their values stays open and registered.
    if (!UpdateData(true))
        return;
    // The order matters: the parent is told and the place saved while the dialog still exists, and
    // EndDialog comes last because this object deletes itself with its window.
    NotifyModelessClosed(GetParentWindow(), this);
    SavePosition();
    EndDialog(IDOK);
}
