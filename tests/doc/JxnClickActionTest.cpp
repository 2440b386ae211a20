// A click in run mode on a scenery object that has a click action runs the
// action's text as a one-off command script; a drag, another object or a
// disabled action runs nothing.
#include <gtest/gtest.h>

#include <wx/utils.h>

#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "scenery/ScnObj.h"
#include "script/JxnActionList.h"
#include "script/ScrVariableMgr.h"
#include "script/ScriptExecutor.h"
#include "script/TScriptMgr.h"
#include "track/Tracks.h"
#include "view/tools/Tool.h"
#include "view/tools/ToolBox.h"

using namespace doctest;

namespace jxn_click_action_test {

class JxnClickAction : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        view = OpenView(2000, 1500);
        ASSERT_NE(view, nullptr);
        doc = view->GetKZMDoc();
        Tracks& tracks = doc->GetLayout().GetTracks();
        shed = dynamic_cast<ScnObj*>(tracks.GetScenery().GetAt(tracks.NewScnObj({1000, 800, 1200, 1000}, SCN_RECT)));
        ASSERT_NE(shed, nullptr);
        tracks.MarkListsChanged();
        tool = FindTool(ToolKind::Run);
        SwitchTool(*tool);
        tool->SetView(view);
        GetScriptVariables().Remove("clicked");
    }
    void TearDown() override
    {
        GetScriptVariables().Remove("clicked");
        ViewTest::TearDown();
    }

    wxPoint Px(const CPoint& p) { return view->GetMapping().ToDevice(p); }
    void Release(const CPoint& from, const CPoint& to)
    {
        tool->OnMouseMove(*view, Px(from), 0); // the pointer comes to the object first
        tool->OnLButtonDown(*view, Px(from), 0);
        if (from != to)
            tool->OnMouseMove(*view, Px(to), MK_LBUTTON);
        wxMilliSleep(5);
        tool->OnLButtonUp(Px(to), 0);
    }
    // What the tick does for the document's one-off scripts.
    CString StepAndRead()
    {
        doc->GetLayout().GetScripts().StepImmediateScripts(ExecuteStatement, nullptr);
        CString value;
        return GetScriptVariables().GetValue("clicked", value) ? value : CString("<none>");
    }

    CKZMView* view = nullptr;
    CKZMDoc* doc = nullptr;
    ScnObj* shed = nullptr;
    Tool* tool = nullptr;
};

TEST_F(JxnClickAction, AClickOnTheObjectRunsItsActionOnce)
{
    JxnActionList& actions = doc->GetLayout().GetJxnActions();
    actions.Add(JxnAction(0, "LET clicked = yes", JAV_CLICK, shed->GetDisplayName(false), 0));
    TScriptMgr& scripts = doc->GetLayout().GetScripts();
    const int before = scripts.GetCount();

    // Beside the object, or a drag across it: nothing runs.
    Release({400, 400}, {400, 400});
    Release({1100, 900}, {1600, 1300});
    EXPECT_EQ(scripts.GetCount(), before);

    Release({1100, 900}, {1100, 900});
    EXPECT_EQ(StepAndRead(), "yes");
    EXPECT_EQ(scripts.GetCount(), before); // the one-off script is gone once it ran

    GetScriptVariables().Remove("clicked");
    actions.GetAt(0)->flags |= JAF_DISABLED;
    Release({1100, 900}, {1100, 900});
    EXPECT_EQ(StepAndRead(), "<none>");
    EXPECT_EQ(scripts.GetCount(), before);
}

} // namespace jxn_click_action_test
