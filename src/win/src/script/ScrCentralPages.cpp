#include "script/ScrCentralPages.h"

#include "foundation/ResourceStrings.h"
#include "script/ScrCentralSheet.h"

namespace {

// Script Central commands by their offset from 33550.
enum : int { kScrCmdRefresh = 4, kScrCmdSelectAll = 8 };

} // namespace

void RecordScrCentralVisit(CPropertyPage& page)
{
    if (auto* sheet = dynamic_cast<CScrCentralSheet*>(page.GetSheet()))
        sheet->RecordVisit(sheet->GetPageIndex(&page), -1);
}

CScrCentralPage::CScrCentralPage(const CString& caption, const char* pageKey)
    : CResizablePropertyPage(kScrCentralPageTemplate), m_pageKey(pageKey)
{
    SetCaption(caption);
}

bool CScrCentralPage::UpdateCommand(int index, bool& tick)
{
    tick = false;
    return index == kScrCmdRefresh || index == kScrCmdSelectAll;
}

void CScrCentralPage::DoCommand(int index)
{
    if (index == kScrCmdRefresh)
        Refresh(false);
}

bool CScrCentralPage::OnSetActive()
{
    RecordScrCentralVisit(*this);
    return CResizablePropertyPage::OnSetActive();
}

CSCScriptsPage::CSCScriptsPage() : CScrCentralPage(LoadResString(876, "Scripts"), "SCP_Scripts") {}

CSCJxnActionsPage::CSCJxnActionsPage()
    : CScrCentralPage(LoadResString(877, "Junction Actions"), "SCP_Junctions")
{
}

CSCSubroutinesPage::CSCSubroutinesPage()
    : CScrCentralPage(LoadResString(878, "Subroutines"), "SCP_Subroutines")
{
}

CSCCommandsPage::CSCCommandsPage() : CScrCentralPage(LoadResString(879, "Reference"), "SCP_Commands") {}

CSCVarsPage::CSCVarsPage() : CScrCentralPage(LoadResString(1526, "Variables"), "SCP_Variables") {}
