#include "kit/FontablePropSheet.h"

#include <stdexcept>

#include <wx/time.h>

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
    if (opening) {
        CallAfter([this] {
            if (IsShown())
                MoveToStoredPlaceAgain(this, GetPositionKey());
        });
        // On a busy desktop the window manager may frame the window only
        // after that, in the screen's corner: such a move in the first
        // moments is taken back.
        m_placingUntil = wxGetLocalTimeMillis() + 2000;
        if (!m_watchingMoves) {
            m_watchingMoves = true;
            Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
                event.Skip();
                const wxPoint at = GetPosition();
                if (IsShown() && at.x <= 0 && at.y <= 0 && wxGetLocalTimeMillis() < m_placingUntil)
                    CallAfter([this] {
                        if (IsShown())
                            MoveBackToStoredPlace(this, GetPositionKey());
                    });
            });
        }
    }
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
