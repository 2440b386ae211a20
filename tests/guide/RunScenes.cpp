// The guide's pictures of running trains and of scripts: the Control Bar,
// the Control Panel and the Loco View with the Local Freight on its way,
// the Train menu's Uncouple, and the script windows (the Script Editor
// with the guide's first script, the Command Box, Script Central). Each
// scene stops the trains it started and opens the sample again as it was
// saved.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <functional>

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "app/VLToolBar.h"
#include "doc/KZMDoc.h"
#include "guide/GuideShot.h"
#include "guide/GuideShotMore.h"
#include "kit/CommandIds.h"
#include "panels/CtlPanelDlg.h"
#include "script/ScrCentralSheet.h"
#include "script/ScriptDlg.h"
#include "script/ScriptTextEdit.h"
#include "track/LayoutUnits.h"
#include "trains/Train.h"

namespace GuideRun {

// The Scripts button of Main Tools and two of the Script Tools.
constexpr int kScriptsButton = 117;
constexpr int kEditScriptButton = 32997;
constexpr int kCommandBoxButton = 33597;

// The guide's first script (docs/examples/first-script.txt), as the guide
// gives it when the file is not beside the program's source.
constexpr const char* kFirstScript =
    "* Yard Switcher: couple to the boxcars on Yard 2 and pull them out.\n"
    "FORWARD\n"
    "SPEED 5\n"
    "ON COUPLE\n"
    "STOP\n"
    "ON STOP\n"
    "REVERSE\n"
    "SPEED 5\n"
    "AFTER 0:0:6 STOP\n"
    "HORN\n"
    "NOTE The Yard Switcher has its cars\n";

std::string FirstScript()
{
    std::ifstream in(VM_SOURCE_DIR "/docs/examples/first-script.txt");
    if (!in)
        return kFirstScript;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

double Mph(const Train& train)
{
    return RRUPerSecToMph(train.GetSpeed());
}

// Speeds the selected train up with Train > Faster, as a user presses +,
// until it runs at about `mph`.
void RunAt(Train& train, double mph)
{
    for (int press = 0; press < 40 && RRUPerSecToMph(train.GetDesiredSpeed()) < mph; ++press)
        ASSERT_TRUE(GuideMore::ChooseMenu({"Train", "Faster"}));
    EXPECT_TRUE(GuideMore::WaitFor([&] { return Mph(train) >= mph * 0.9; }))
        << "at " << Mph(train) << " mph";
}

void StopAllTrains(Train& train)
{
    GuideMore::ChooseMenu({"Train", "Stop All Trains"});
    EXPECT_TRUE(GuideMore::WaitFor([&] { return train.GetSpeed() == 0; }));
}

// The Script Tools bar goes away again once a scene that opened it ends.
class ScriptToolsOpened {
public:
    ScriptToolsOpened()
    {
        CVLToolBar* tools = GuideMore::MainWindow().GetToolBarById(ID_TB_SCRIPT);
        m_wasShown = tools && tools->IsShownOnScreen();
    }
    ~ScriptToolsOpened()
    {
        CVLToolBar* tools = GuideMore::MainWindow().GetToolBarById(ID_TB_SCRIPT);
        if (!m_wasShown && tools && tools->IsShownOnScreen()) {
            GuideMore::ClickTool(*GuideMore::MainWindow().GetToolBarById(ID_TB_MAIN),
                                 kScriptsButton);
            EXPECT_TRUE(GuideMore::WaitFor([&] { return !tools->IsShownOnScreen(); }))
                << "the Scripts button did not hide the Script Tools";
        }
    }

private:
    bool m_wasShown = false;
};

TEST(Guide, control_bar)
{
    Train* train = GuideMore::SelectTrainNamed("Local Freight");
    ASSERT_NE(train, nullptr);
    RunAt(*train, 15);
    GuideMore::Settle(1500);
    CMainFrame& frame = GuideMore::MainWindow();
    wxWindow* bar = frame.GetControlBar();
    ASSERT_NE(bar, nullptr);
    // The bar and, below it, the top of the layout where the freight runs.
    const wxRect barRect = bar->GetScreenRect();
    // The line above the bar names the train and its switchlist.
    constexpr int kCaption = 20;
    const wxRect main = frame.GetScreenRect();
    GuideMore::SaveGuidePictureOf(
        frame, wxRect(main.x, barRect.y - kCaption, main.width, kCaption + barRect.height + 250),
        "control-bar");
    StopAllTrains(*train);
    GuideMore::RevertSample();
}

TEST(Guide, control_panel)
{
    Train* train = GuideMore::SelectTrainNamed("Local Freight");
    ASSERT_NE(train, nullptr);
    RunAt(*train, 20);
    ASSERT_TRUE(GuideMore::ChooseMenu({"View", "Control Panel"}));
    CtlPanel2Dlg* panel = GuideMore::WaitForShown<CtlPanel2Dlg>();
    ASSERT_NE(panel, nullptr) << "no Control Panel came";
    GuideMore::Settle(500);
    GuideMore::SaveGuidePicture(*panel, "control-panel");
    GuideMore::ChooseMenu({"View", "Control Panel"});
    EXPECT_TRUE(GuideMore::WaitFor([] { return GuideMore::FindShown<CtlPanel2Dlg>() == nullptr; }));
    StopAllTrains(*train);
    GuideMore::RevertSample();
}

TEST(Guide, loco_view)
{
    Train* train = GuideMore::SelectTrainNamed("Local Freight");
    ASSERT_NE(train, nullptr);
    RunAt(*train, 15);
    CMainFrame& frame = GuideMore::MainWindow();
    ASSERT_TRUE(GuideMore::ChooseMenu({"View", "Loco View"}));
    wxWindow* pane = frame.GetPaneWindow(ID_PANE_LOCO_VIEW);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(
        GuideMore::WaitFor([&] { return frame.IsPaneShown(pane) && pane->IsShownOnScreen(); }));
    GuideMore::WaitUntilShown(*pane);
    // The view draws the track ahead as the train runs on.
    GuideMore::Settle(2500);
    GuideMore::SaveGuidePicture(frame, "loco-view");
    GuideMore::ChooseMenu({"View", "Loco View"});
    EXPECT_TRUE(GuideMore::WaitFor([&] { return !frame.IsPaneShown(pane); }));
    StopAllTrains(*train);
    GuideMore::RevertSample();
}

TEST(Guide, uncouple)
{
    Train* train = GuideMore::SelectTrainNamed("Local Freight");
    ASSERT_NE(train, nullptr);
    ASSERT_GE(train->GetCarCount(), 4);
    // The third car behind the engine, clicked (clear of the open menu):
    // Uncouple parts the train just ahead of it.
    const int car = 3;
    if (!GuideMore::ClickCar(*train, car)) {
        ADD_FAILURE() << "the click did not select car " << car;
        train->SetSelectedCar(car, true);
    }
    GuideMore::Settle(300);
    wxMenu* menu = GuideMore::OpenMenuAt("Train", "Uncouple");
    ASSERT_NE(menu, nullptr);
    const wxRect shown = GuideMore::MenuOnScreen(*menu);
    const wxRect main = GuideMore::FrameOnScreen(GuideMore::MainWindow());
    // The open menu beside the train on the layout.
    const wxRect picture(main.x, main.y, main.width,
                         std::min(main.height, shown.GetBottom() - main.y + 12));
    GuideMore::SaveScreenAsShown(picture, "uncouple");
    GuideMore::CloseMenus();
    EXPECT_EQ(GuideMore::MenuOnScreen(*menu), wxRect());
    train->SetSelectedCar(-1, false);
}

TEST(Guide, script_central)
{
    ASSERT_TRUE(GuideMore::ChooseMenu({"Tools", "Script Central..."}));
    auto* sheet = dynamic_cast<CScrCentralSheet*>(GetKZMApp()->ShowScriptCentral());
    ASSERT_NE(sheet, nullptr) << "no Script Central came";
    ASSERT_TRUE(GuideMore::WaitFor([&] { return sheet->IsShownOnScreen(); }));
    GuideMore::WaitUntilShown(*sheet);
    if (sheet->GetActiveIndex() != 0)
        sheet->SetActivePage(0);
    GuideMore::Settle(300);
    // The first script clicked, as a user reads it.
    if (auto* list = GuideMore::FindChild<wxListCtrl>(*sheet->GetPage(0));
        list && list->GetItemCount() > 0) {
        wxRect row;
        list->GetItemRect(0, row);
        GuideMore::ClickOnScreen(list->ClientToScreen(wxPoint(row.x + 10, row.y + row.height / 2)));
    }
    GuideMore::SaveGuidePicture(*sheet, "script-central");
    GuideMore::Press(*sheet, "Cancel");
    EXPECT_TRUE(GuideMore::WaitFor([&] {
        return !GetKZMApp()->ShowScriptCentral() || !GetKZMApp()->ShowScriptCentral()->IsShown();
    }));
}

TEST(Guide, script_editor)
{
    ScriptToolsOpened scriptTools;
    Train* train = GuideMore::SelectTrainNamed("Yard Switcher");
    ASSERT_NE(train, nullptr);
    wxAuiToolBar* tools = GuideMore::ScriptTools();
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(GuideMore::ClickTool(*tools, kEditScriptButton));
    CScriptDlg* editor = GuideMore::WaitForShown<CScriptDlg>();
    ASSERT_NE(editor, nullptr) << "no Script Editor came";
    CScriptTextEdit* edit = editor->GetEdit();
    ASSERT_NE(edit, nullptr);
    // Typed below the script's first lines.
    wxString text = wxString::FromUTF8(FirstScript());
    if (!edit->GetValue().empty() && !edit->GetValue().EndsWith("\n"))
        text = "\n" + text;
    edit->SetInsertionPointEnd();
    edit->WriteText(text);
    edit->SetFocus();
    GuideMore::Settle(300);
    GuideMore::SaveGuidePicture(*editor, "script-editor");
    // Cancel drops the typing: the sample stays as it is.
    GuideMore::Press(*editor, "Cancel");
    EXPECT_TRUE(GuideMore::WaitFor([] { return GuideMore::FindShown<CScriptDlg>() == nullptr; }));
    // Edit Script gave the switcher a script of its own.
    GuideMore::RevertSample();
}

TEST(Guide, command_box)
{
    ScriptToolsOpened scriptTools;
    wxAuiToolBar* tools = GuideMore::ScriptTools();
    ASSERT_NE(tools, nullptr);
    GuideMore::ShootModal([tools] { GuideMore::ClickTool(*tools, kCommandBoxButton); },
                          "command-box",
                          [](wxDialog& dialog) {
                              auto* line = GuideMore::FindChild<wxComboBox>(dialog);
                              ASSERT_NE(line, nullptr) << "no line to type into";
                              line->SetFocus();
                              line->SetValue("TRAIN \"Yard Switcher\"; SPEED 10");
                              line->SetInsertionPointEnd();
                              GuideMore::Settle(200);
                          });
}

} // namespace GuideRun
