// Property pages and sheets the user can resize: the pages move their
// controls by anchor flags, the sheet stretches its page area and keeps its
// buttons at the bottom-right corner, and never becomes smaller than it
// opened.
//
// The desktop draws the sizing border and grip of a resizable window, so
// the sheet paints no grip of its own; and the Windows 6 theme's extra room
// (10 by 16 pixels) has no counterpart here.
#pragma once

#include "kit/DlgItemResizer.h"
#include "kit/FontablePropSheet.h"

class CResizablePropertyPage : public CPropertyPage {
public:
    explicit CResizablePropertyPage(int templateId, int captionId = 0);

    CDlgItemResizer m_resizer;
};

class CResizablePropertySheet : public CModelessPropertySheet {
public:
    CResizablePropertySheet(const CString& caption, wxWindow* parent = nullptr, int selectPage = 0);

    // Records the first client and page rectangles, registers the standard
    // controls and sets the smallest size.
    bool OnInitDialog() override;
    // The page area for the current size: the first one, its right and
    // bottom edges moved as far as the client area's.
    virtual void GetPageRect(CRect& rect) const;
    // Registers Apply, Back, Next, Finish, OK, Help and Cancel to follow the
    // bottom-right corner, with withTabs the page area to stretch, and the
    // wizard dividers to stretch along the bottom.
    void AddStandardControls(bool withTabs);

    CDlgItemResizer m_resizer;

protected:
    long GetSheetStyle() const override;

private:
    CRect m_initialPageRect;
    CRect m_initialClientRect;
};
