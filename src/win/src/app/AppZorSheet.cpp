/*
 * Builds the operations sheet for a view and answers the frame's requests about an open one.
 * Callers hold only base-class references or untyped page pointers, so each function first finds
 * the concrete sheet or page and does nothing, or answers -1 or null, when there is none.
 */
#include "app/AppZorSheet.h"

#include "app/HelpCommands.h"
#include "app/KZMApp.h"
#include "ops/ZorSheet.h"
#include "view/KZMView.h"

CModelessPropertySheet* NewZorSheetFor(CKZMView& view, int firstPage)
{
    CKZMApp* app = GetKZMApp();
    // With eight tabs, 7 is the last page kept as asked; -1 and 8 both open page 0.
    if (firstPage < 0 || firstPage >= COpsCentralSheet::TabCount)
        firstPage = 0;
    auto* sheet = new COpsCentralSheet(view.GetFrame(), firstPage,
                                       app ? &app->OpsCentralLastPage : nullptr,
                                       app ? &app->OpsCentralLastPageState : nullptr);
    // Help shows the active page's topic.
    sheet->Bind(
        wxEVT_BUTTON,
        [sheet](wxCommandEvent&) {
            // Looked up at the click, not at creation, because the user may have changed tabs
            // since.
            auto* page = dynamic_cast<COpsCentralPage*>(sheet->GetActivePage());
            if (page && page->GetHelpTopic() > 0)
                ShowHelpPage(page->GetHelpTopic());
        },
        ID_SHEET_HELP);
    return sheet;
}

void ResetZorSheet(CPropertySheet& sheet)
{
    if (auto* zor = dynamic_cast<COpsCentralSheet*>(&sheet))
        zor->ResetRememberedState();
}

void SelectZorSheetRow(CPropertySheet& sheet, int rowId)
{
    if (auto* page = dynamic_cast<COpsCentralPage*>(sheet.GetActivePage()))
        page->SelectRow(rowId);
}

int ZorSheetPageForCode(CPropertySheet& sheet, const CString& code)
{
    auto* zor = dynamic_cast<COpsCentralSheet*>(&sheet);
    // A sheet of another class and an unknown code both end as null here, hence as -1.
    COpsCentralPage* page = zor ? zor->PageForCode(code) : nullptr;
    return page ? sheet.GetPageIndex(page) : -1;
}

void MarkZorPagesStale(void* page, const CString& codes)
{
    if (COpsCentralSheet* sheet = SheetOfPage(page))
        sheet->MarkPagesStale(codes);
}

void ReloadZorSheetOf(void* page)
{
    if (COpsCentralSheet* sheet = SheetOfPage(page); sheet && sheet->IsShown()) {
        sheet->OnReload();
        // A command the user chose is no more Cancel's to undo, whatever page is shown.
        sheet->RetakeSnapshot();
    }
}

void* FindZorPageOfGrid(wxWindow& grid)
{
    return FindOwnerOpsPage(&grid);
}
