// The Help buttons of the export wizard, the two publishers, the module
// display settings and the Module Manager open their own pages of the help book.
#include <gtest/gtest.h>

#include <functional>

#include <wx/wizard.h>

#include "common/HelpPageRecorder.h"
#include "app/AppWindowServices.h"
#include "doc/ViewTestFixture.h"
#include "kit/ModalRun.h"
#include "modules/CarCollPublishDlg.h"
#include "modules/ExportWizard.h"
#include "modules/ModMgrSettings.h"
#include "modules/ModMgrSettingsDlg.h"
#include "modules/ModuleMgrDlg.h"
#include "modules/PublishDlg.h"
#include "trains/CarCollectionEx.h"

namespace doctest {
namespace moduleshelptest {

using HelpRecorder = HelpPageRecorder;

// Presses the dialog's button of that id as a click does, then closes it.
void PressAndClose(wxDialog& d, int id)
{
    wxWindow* button = d.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    EXPECT_TRUE(button->IsShown());
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    d.EndModal(wxID_CANCEL);
}

} // namespace moduleshelptest

using namespace moduleshelptest;

class ModulesHelpTest : public ViewTest {};

TEST_F(ModulesHelpTest, EachDialogsHelpButtonOpensItsOwnPage)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    CKZMDoc& doc = *view->GetKZMDoc();
    CarCollectionEx coll("Tank Cars", CString((dir.Path() / "Tank Cars.xml").string()));
    ModMgrSettings items;
    CModuleManager modules;

    const struct {
        const char* what;
        int button;
        std::function<void()> run;
        int topic;
    } cases[] = {
        {"wizard", wxID_HELP, [&] { CExportWizard(&Frame(), doc).Run(); }, 51},
        {"layout publisher", 9, [&] { CPublishDlg(doc, &Frame()).DoModal(); }, 23},
        {"collection publisher", 9, [&] { CCarCollPublishDlg(coll, &Frame()).DoModal(); }, 11},
        {"module display settings", 9, [&] { RunModuleDisplaySettings(&Frame(), items); }, 54},
        {"module manager", 9, [&] { RunModuleManagerDlg(modules, nullptr); }, 53},
    };
    for (const auto& c : cases) {
        HelpRecorder help;
        ScriptedDialogs dialogs;
        dialogs.Answer([&](wxDialog& d) { PressAndClose(d, c.button); });
        c.run();
        EXPECT_EQ(help.topics, std::vector<int>{c.topic}) << c.what;
    }
}

} // namespace doctest
