// The "Scenery Properties" sheet: working copies merged on its pages, one
// "Modify Scenery" step per apply, and the question when the selection
// changes with edits pending.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "common/ScopedSetting.h"
#include "doc/DocTestFixture.h"
#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/ColorButton.h"
#include "kit/WxText.h"
#include "props/ScnPropsPages.h"
#include "scenery/GroupObj.h"
#include "scenery/ScnObj.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "undo/TaskMgr.h"

namespace scnpropssheettest {

constexpr int kFillColor = 1610, kTransparency = 1298, kPercent = 1301, kForeground = 1335, kWidthField = 1215;
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000;

class ScnPropsSheetTest : public doctest::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        doc = OpenActive("scenery");
        ASSERT_TRUE(doc);
        ClearRememberedMessageAnswers();
    }
    void TearDown() override
    {
        if (CScnPropsSheet* sheet = FindSceneryPropertiesSheet(doc))
            sheet->Destroy();
        doctest::Pump();
        DocTest::TearDown();
    }

    ScnObjList& Scenery() { return doc->GetLayout().GetTracks().GetScenery(); }
    ScnObj* AddRect(const CRect& r, COLORREF fill, int layer = 0)
    {
        Tracks& tracks = doc->GetLayout().GetTracks();
        auto* obj = dynamic_cast<ScnObj*>(tracks.GetScenery().GetAt(tracks.NewScnObj(r, SCN_RECT)));
        obj->GetStyle().fill.kind = 1;
        obj->GetStyle().fill.color = fill;
        obj->SetLayer(layer);
        obj->Select();
        return obj;
    }
    CScnPropsSheet* Open(int page)
    {
        CScnPropsSheet* sheet = OpenSceneryPropertiesSheet(*doc);
        doctest::Pump();
        if (sheet) {
            sheet->SetActivePage(page);
            doctest::Pump();
        }
        return sheet;
    }
    // The slider dragged to the position and let go.
    static void DragSlider(CScnPropsPage& page, int position)
    {
        auto* slider = page.GetDlgItemAs<wxSlider>(kTransparency);
        ASSERT_TRUE(slider);
        slider->SetValue(position);
        wxScrollEvent track(wxEVT_SCROLL_THUMBTRACK, kTransparency, position);
        track.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(track);
        wxScrollEvent done(wxEVT_SCROLL_CHANGED, kTransparency, position);
        done.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(done);
        doctest::Pump();
    }
    static void Click(wxWindow& window, int id)
    {
        wxWindow* control = window.FindWindow(id);
        ASSERT_TRUE(control) << id;
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(e);
        doctest::Pump();
    }
    static void PasteColor(CScnPropsPage& page, int id, COLORREF color)
    {
        CopyColorToClipboard(color);
        auto* button = page.GetDlgItemAs<CColorButton>(id);
        ASSERT_TRUE(button);
        wxCommandEvent paste(wxEVT_MENU, ID_PASTE_COLOR);
        paste.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(paste);
        doctest::Pump();
    }

    CKZMDoc* doc = nullptr;
};

TEST_F(ScnPropsSheetTest, TransparencyAppliesToBothAndKeepsTheirColours)
{
    ScnObj* red = AddRect({0, 0, 400, 300}, kRed);
    ScnObj* blue = AddRect({500, 0, 900, 300}, kBlue);
    CScnPropsSheet* sheet = Open(1);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetCaption(), CString("Scenery Properties"));
    CBackgroundPropPage& page = sheet->GetBackgroundPage();
    EXPECT_EQ(page.GetDlgItemAs<CColorButton>(kFillColor)->GetColor(), COLORREF(0xEBEBEB));
    DragSlider(page, 127);
    EXPECT_EQ(page.GetDlgItemText(kPercent), CString("50%"));
    EXPECT_TRUE(sheet->IsModified());
    EXPECT_TRUE(sheet->FindWindow(ID_APPLY_NOW)->IsEnabled());
    EXPECT_EQ(red->GetStyle().fill.transparency, 0) << "copies only until Apply";

    const int before = doc->GetTaskMgr().GetCount();
    Click(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(doc->GetTaskMgr().GetCount(), before + 1);
    EXPECT_EQ(doc->GetTaskMgr().GetUndoName(), CString("Modify Scenery"));
    for (ScnObj* obj : {red, blue})
        EXPECT_EQ(obj->GetStyle().fill.transparency, 127);
    EXPECT_EQ(red->GetStyle().fill.color, kRed);
    EXPECT_EQ(blue->GetStyle().fill.color, kBlue);
    EXPECT_TRUE(red->IsSelected());
    EXPECT_EQ(FromWx(sheet->FindWindow(IDOK)->GetLabel()), CString("Close"));
    EXPECT_FALSE(sheet->FindWindow(IDCANCEL)->IsEnabled());

    ASSERT_TRUE(doc->UndoTask());
    auto* back = dynamic_cast<ScnObj*>(Scenery().GetAt(Scenery().FindIndexById(red->GetId())));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetStyle().fill.transparency, 0);

    // Nothing pending: OK closes without another step.
    const int after = doc->GetTaskMgr().GetCount();
    Click(*sheet, IDOK);
    EXPECT_EQ(doc->GetTaskMgr().GetCount(), after);
}

// Every colour can be chosen: pure white is no "keep" mark.
TEST_F(ScnPropsSheetTest, PureWhiteIsApplied)
{
    ScnObj* red = AddRect({0, 0, 400, 300}, kRed);
    CScnPropsSheet* sheet = Open(1);
    ASSERT_TRUE(sheet);
    PasteColor(sheet->GetBackgroundPage(), kFillColor, 0xFFFFFF);
    sheet->ApplyChanges(true);
    EXPECT_EQ(red->GetStyle().fill.color, COLORREF(0xFFFFFF));
}

// The General page only moves an object between layers when its box is
// clicked.
TEST_F(ScnPropsSheetTest, ForegroundBoxKeepsLayersUntilClicked)
{
    ScopedSetting units(SettingNo::Units, "4");
    ScnObj* back = AddRect({0, 0, 400, 300}, kRed, 2);
    back->Rotate(30);
    back->ResolveLinks();
    CScnPropsSheet* sheet = Open(0);
    ASSERT_TRUE(sheet);
    CGeneralPropPage& page = sheet->GetGeneralPage();
    EXPECT_EQ(page.GetDlgItemText(1295), back->GetDisplayName(true));
    // An edit of the size only.
    dynamic_cast<wxTextCtrl*>(page.GetDlgItem(kWidthField))->SetValue("200");
    doctest::Pump();
    sheet->ApplyChanges(true);
    EXPECT_EQ(back->GetLayer(), 2);
    EXPECT_EQ(back->GetRect().Width(), 200);
    const auto corners = back->GetCorners();

    auto* box = page.GetDlgItemAs<wxCheckBox>(kForeground);
    wxCommandEvent click(wxEVT_CHECKBOX, kForeground);
    click.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(click);
    doctest::Pump();
    sheet->ApplyChanges(true);
    EXPECT_EQ(back->GetLayer(), 0);
    EXPECT_DOUBLE_EQ(back->GetRotation(), 30);
    EXPECT_EQ(back->GetCorners(), corners) << "an unchanged angle turns nothing";
}

// Pending edits and a new selection: Yes writes the style but keeps each
// object's placement, Cancel keeps the sheet on its objects; an object
// deleted meanwhile is skipped.
TEST_F(ScnPropsSheetTest, NewSelectionWithPendingEdits)
{
    ScnObj* a = AddRect({0, 0, 400, 300}, kRed);
    ScnObj* b = AddRect({500, 0, 900, 300}, kBlue);
    CScnPropsSheet* sheet = Open(1);
    ASSERT_TRUE(sheet);
    DragSlider(sheet->GetBackgroundPage(), 200);

    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(sheet->SetObjects(Scenery()));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), CString("You made changes in properties which have not yet been applied.  "
                                        "Do you want to apply them now?"));
    EXPECT_TRUE(sheet->IsModified());
    EXPECT_EQ(a->GetStyle().fill.transparency, 0);

    // b goes from the layout; a moves and turns in the view meanwhile.
    const int bId = b->GetId();
    Scenery().RemoveAndDelete(b);
    a->SetRect({10, 20, 310, 220});
    a->SetRotation(12.345);
    boxes.Answer(IDYES);
    EXPECT_TRUE(sheet->SetObjects(Scenery()));
    EXPECT_EQ(a->GetStyle().fill.transparency, 200);
    EXPECT_EQ(a->GetRect(), CRect(10, 20, 310, 220));
    EXPECT_DOUBLE_EQ(a->GetRotation(), 12.345);
    EXPECT_EQ(Scenery().FindIndexById(bId), -1);
    EXPECT_FALSE(sheet->IsModified());
}

// A group counts as its members on the paint pages; a list handed in (as
// a note window does) is edited in place of the layout's selection.
TEST_F(ScnPropsSheetTest, GroupMembersTakeTheFillColour)
{
    AddRect({0, 0, 400, 300}, kRed);
    AddRect({500, 0, 900, 300}, kBlue);
    GroupObj* group = Scenery().GroupSelected();
    ASSERT_TRUE(group);
    ScnObj* single = AddRect({0, 500, 400, 800}, kRed);
    group->Select();
    CScnPropsSheet* sheet = Open(1);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetWorkingList().GetCount(), 2);
    PasteColor(sheet->GetBackgroundPage(), kFillColor, 0x00FF00);
    sheet->ApplyChanges(true);
    auto* applied = dynamic_cast<GroupObj*>(Scenery().GetAt(Scenery().FindIndexById(group->GetId())));
    ASSERT_TRUE(applied);
    for (CObj* member : applied->GetMembers().Items())
        EXPECT_EQ(dynamic_cast<ScnObj*>(member)->GetStyle().fill.color, COLORREF(0x00FF00));
    EXPECT_EQ(single->GetStyle().fill.color, COLORREF(0x00FF00));

    ScnObjList note;
    single->Deselect();
    group->Deselect();
    ScnObj* other = AddRect({0, 900, 100, 1000}, kBlue);
    other->Deselect();
    single->Select();
    note.Append(single);
    ASSERT_EQ(OpenSceneryPropertiesSheet(*doc, &note), sheet);
    note.ClearPointers();
    ASSERT_TRUE(sheet->GetSingleObject());
    EXPECT_EQ(sheet->GetSingleObject()->GetId(), single->GetId());
}

TEST(ScnPropsValues, MarksMergeAndKeep)
{
    int tri = kTriNone;
    MergeTriState(tri, true);
    EXPECT_EQ(tri, 1);
    MergeTriState(tri, false);
    EXPECT_EQ(tri, kTriDiffers);
    EXPECT_TRUE(ApplyTriState(tri, true));
    EXPECT_FALSE(ApplyTriState(0, true));
    ToggleTriState(tri);
    EXPECT_EQ(tri, 1);
    ToggleTriState(tri);
    EXPECT_EQ(tri, 0);

    ColorMember color;
    EXPECT_EQ(color.Shown(), COLORREF(0xFFFFFF));
    MergeColor(color, kRed);
    EXPECT_EQ(ApplyColor(color, kBlue), kRed);
    MergeColor(color, kBlue);
    EXPECT_EQ(color.Shown(), COLORREF(0xEBEBEB));
    EXPECT_EQ(ApplyColor(color, kBlue), kBlue);

    CString text = "No selection";
    MergeText(text, "Rectangle");
    MergeText(text, "rectangle");
    EXPECT_EQ(text, CString("--"));
    EXPECT_EQ(ApplyText(text, "Mine"), CString("Mine"));

    const struct {
        int transparency;
        const char* label;
    } labels[] = {{-1, ""}, {0, ""}, {1, "0%"}, {127, "50%"}, {254, "100%"}};
    for (const auto& c : labels)
        EXPECT_EQ(TransparencyLabel(c.transparency), CString(c.label)) << c.transparency;

    EXPECT_EQ(GetFontDisplayText("--"), CString("<multiple fonts>"));
    EXPECT_EQ(GetFontDisplayText("-"), CString());
    EXPECT_EQ(GetFontDisplayText(""), CString());
    EXPECT_FALSE(GetFontDisplayText("80,400,0,65535,Arial").IsEmpty());
    EXPECT_EQ(FontSpecToColor("80,400,0,65535,Arial"), COLORREF(65535));
}

} // namespace scnpropssheettest
