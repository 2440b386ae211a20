/*
 * Makes property sheets and pages whose controls follow the window's size. Both constructors hook
 * a resizer to their window, and OnInitDialog, which runs once the sheet is laid out, records the
 * starting sizes and anchors the buttons and the book. GetPageRect later works from those recorded
 * sizes.
 */
#include "kit/ResizableSheet.h"

#include <wx/bookctrl.h>

#include "kit/BookTabs.h"

CResizablePropertyPage::CResizablePropertyPage(int templateId, int captionId)
    : CPropertyPage(templateId, captionId)
{
    m_resizer.ResizeOnSize(this);
}

CResizablePropertySheet::CResizablePropertySheet(const CString& caption, wxWindow* parent, int selectPage)
    : CModelessPropertySheet(caption, parent, selectPage)
{
    m_resizer.ResizeOnSize(this);
}

long CResizablePropertySheet::GetSheetStyle() const
{
    return CModelessPropertySheet::GetSheetStyle() | wxRESIZE_BORDER;
}

bool CResizablePropertySheet::OnInitDialog()
{
    CModelessPropertySheet::OnInitDialog();
    const wxSize client = GetClientSize();
    m_initialClientRect = CRect(0, 0, client.x, client.y);
    if (wxBookCtrlBase* book = GetBook()) {
        const wxRect r = book->GetRect();
        m_initialPageRect = CRect(r.x, r.y, r.x + r.width, r.y + r.height);
    }
    // Anchors are set at the unwidened size, so that the Resize call below moves the controls by
    // the added width.
    AddStandardControls(true);
    SetMinClientSize(client);
    // Wider at first than the pages need, never narrower than them later:
    // a stored place of the old width stays as it was.
    if (wxBookCtrlBase* book = GetBook(); book && OpensWithAllTabs()) {
        // Tabs needing 620 pixels in a book 560 wide add 60 to the client width; zero or less
        // changes nothing.
        const int missing = TabStripWidth(*book) - book->GetSize().x;
        if (missing > 0) {
            SetClientSize(client.x + missing, client.y);
            m_resizer.Resize(this);
        }
    }
    return true;
}

void CResizablePropertySheet::GetPageRect(CRect& rect) const
{
    const wxSize client = GetClientSize();
    rect.left = m_initialPageRect.left;
    rect.top = m_initialPageRect.top;
    // Keeps the starting distance to the client's edge: a right edge of 390 in a client 400 wide
    // becomes 490 at 500.
    rect.right = m_initialPageRect.right + client.x - m_initialClientRect.right;
    rect.bottom = m_initialPageRect.bottom + client.y - m_initialClientRect.bottom;
}

void CResizablePropertySheet::AddStandardControls(bool withTabs)
{
    const int corner = ANCHOR_RIGHT | ANCHOR_BOTTOM;
    for (int id : {int(ID_APPLY_NOW), int(ID_WIZBACK), int(ID_WIZNEXT), int(ID_WIZFINISH), int(IDOK),
                   int(ID_SHEET_HELP), int(IDCANCEL)})
        m_resizer.AddItem(GetDlgItem(id), corner);
    // The page area: a wizard's has no tabs but stretches all the same.
    if (withTabs)
        m_resizer.AddItem(GetBook(), ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    for (int id : {int(ID_WIZ_DIVIDER), int(ID_WIZ_DIVIDER2)})
        m_resizer.AddItem(GetDlgItem(id), ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
}
