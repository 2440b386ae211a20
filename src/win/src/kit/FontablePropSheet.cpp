#include "kit/FontablePropSheet.h"

#include <stdexcept>

#include "kit/KitEvents.h"
#include "kit/WindowPos.h"

void CFontablePropSheet::InsertPage(CPropertyPage* page)
{
    if (!page)
        throw std::invalid_argument("InsertPage: no page");
    AddPage(page);
}

void CPositionedPropSheet::SavePosition()
{
    SaveWindowPos(this, GetPositionKey(), m_placementExtra);
}

void CPositionedPropSheet::RestorePosition()
{
    RestoreWindowPos(this, GetPositionKey(), &m_placementExtra);
}

int CPositionedPropSheet::DoModal()
{
    const int result = CFontablePropSheet::DoModal();
    if (result != -1 && m_wasShown)
        SavePosition();
    return result;
}

bool CPositionedPropSheet::Show(bool show)
{
    const bool opening = show && !IsShown();
    if (opening) {
        RestorePosition();
        m_wasShown = true;
    }
    const bool changed = CFontablePropSheet::Show(show);
    // Placed again once the desktop has framed the window: the place given
    // before can be lost, and the window comes up in the screen's corner.
    if (opening)
        CallAfter([this] {
            if (IsShown())
                MoveToStoredPlaceAgain(this, GetPositionKey());
        });
    return changed;
}

bool CPositionedPropSheet::Destroy()
{
    if (!IsBeingDeleted() && m_wasShown)
        SavePosition();
    return CFontablePropSheet::Destroy();
}

bool CModelessPropertySheet::Create(wxWindow* parent)
{
    if (!CPositionedPropSheet::Create(parent))
        return false;
    SetSelfDeleting(true);
    return true;
}

bool CModelessPropertySheet::Destroy()
{
    if (!IsBeingDeleted())
        NotifyModelessClosed(GetParent(), this);
    return CPositionedPropSheet::Destroy();
}
