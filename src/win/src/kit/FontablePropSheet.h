// The property-sheet bases of the program: the sheet and every page take
// the dialog font; a positioned sheet keeps its rectangle and an extra text
// of its own in "WindowPos"; a modeless sheet tells its parent when it
// closes and deletes itself once its window is gone.
#pragma once

#include <wx/longlong.h>

#include "CString.h"
#include "kit/PropertySheet.h"

class CFontablePropSheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;

    // Appends a page, also to a live sheet. A null page is refused with
    // std::invalid_argument.
    virtual void InsertPage(CPropertyPage* page);

protected:
    bool UsesDialogFont() const override { return true; }
};

class CPositionedPropSheet : public CFontablePropSheet {
public:
    using CFontablePropSheet::CFontablePropSheet;

    virtual CString GetPositionKey() const = 0;
    // Stores the rectangle followed by the placement extra text.
    virtual void SavePosition();
    // Puts the sheet at its stored rectangle; the rest of the entry goes to
    // the placement extra text (emptied when the entry has none, untouched
    // when there is no entry).
    virtual void RestorePosition();

    int DoModal() override;
    bool Show(bool show = true) override;
    bool Destroy() override;

    // The text after the rectangle in the stored entry; subclasses fill it
    // before the base saves and read it after the base restores.
    CString m_placementExtra;

private:
    bool m_wasShown = false;
    // Until when a move of the freshly shown sheet into the corner is taken
    // back.
    wxLongLong m_placingUntil = 0;
    bool m_watchingMoves = false;
};

class CModelessPropertySheet : public CPositionedPropSheet {
public:
    using CPositionedPropSheet::CPositionedPropSheet;

    // Makes the sheet modeless; it deletes itself once destroyed.
    bool Create(wxWindow* parent = nullptr) override;
    // Tells the parent that the sheet closes, saves and destroys it.
    bool Destroy() override;
};

// Nothing of its own: the page base the program's pages may name.
class CFontablePropsPage : public CPropertyPage {
public:
    using CPropertyPage::CPropertyPage;
};
