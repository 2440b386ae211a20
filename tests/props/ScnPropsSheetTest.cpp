// The "Scenery Properties" sheet: working copies merged on its pages, one
// "Modify Scenery" step per apply, and the question when the selection
// changes with edits pending.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinbutt.h>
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
#include "track/Xfertable.h"
#include "undo/TaskMgr.h"

namespace scnpropssheettest {

// The tests find controls by these numbers through FindWindow and GetDlgItemAs, so they must equal
// the ids the pages give their controls. The first three are used on the Background page, the last
// two on the General page.
constexpr int kFillColor = 1610, kTransparency = 1298, kPercent = 1301, kForeground = 1335, kWidthField = 1215;
// A COLORREF keeps red in its low byte and blue in its high one, so 0x0000FF is red, the reverse
// of the usual web order.
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000;

// Tests here work on the sheet as a user would: objects are put in the layout and selected, the
// sheet is opened on them, events go straight to the controls' handlers, and the document's
// objects are compared before and after Apply.
class ScnPropsSheetTest : public doctest::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        doc = OpenActive("scenery");
        ASSERT_TRUE(doc);
        // An answer remembered from an earlier test could settle the pending-edits question
        // without a box, and then the count of boxes shown would be wrong.
        ClearRememberedMessageAnswers();
    }
    void TearDown() override
    {
        // The sheet is modeless and may still be open when a test ends. wxWidgets delays deleting
        // a destroyed top-level window, so the pump below lets it go before the base fixture takes
        // its own things down.
        if (CScnPropsSheet* sheet = FindSceneryPropertiesSheet(doc))
            sheet->Destroy();
        doctest::Pump();
        DocTest::TearDown();
    }

    ScnObjList& Scenery() { return doc->GetLayout().GetTracks().GetScenery(); }
    // Leaves the new rectangle selected, so two calls in a row make a selection of two, which the
    // tests with a red and a blue object build on. The object stays in the layout's list; the
    // pointer handed back is not the caller's to delete.
    ScnObj* AddRect(const CRect& r, COLORREF fill, int layer = 0)
    {
        Tracks& tracks = doc->GetLayout().GetTracks();
        // NewScnObj answers with an index into the scenery list, which GetAt turns into the
        // object.
        auto* obj = dynamic_cast<ScnObj*>(tracks.GetScenery().GetAt(tracks.NewScnObj(r, SCN_RECT)));
        obj->GetStyle().fill.kind = 1;
        obj->GetStyle().fill.color = fill;
        obj->SetLayer(layer);
        obj->Select();
        return obj;
    }
    // Page numbers follow the sheet's full set: 0 is General, 1 Background, 3 Text. Pumping after
    // the opening and again after the page change lets the controls settle before a test touches
    // them. A null sheet goes back to the caller, who asserts on it.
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
        // SetValue on a wxSlider sends no event, so the move has to be announced by hand: first
        // the tracking event of a drag, then the one that ends it. Both carry the position for
        // handlers that read it from the event.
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
        // A fatal assertion in a helper ends the helper but not the test that called it; the test
        // runs on with the failure recorded.
        ASSERT_TRUE(control) << id;
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(e);
        doctest::Pump();
    }
    // Goes through the button's own paste command, which sets a colour without the modal colour
    // dialog. The clipboard's former content is lost.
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

    // The event comes by value because its id and source are filled in on the copy. Being a
    // template keeps the concrete class, so a handler for spin events really receives a
    // wxSpinEvent. The id must be set, since wxWidgets matches handlers by it.
    template <class Event> static void Send(CScnPropsPage& page, int id, Event event)
    {
        wxWindow* control = page.FindWindow(id);
        ASSERT_TRUE(control) << id;
        event.SetId(id);
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
        doctest::Pump();
    }
    // Sends the click without changing the box's own value, so the new state has to come from what
    // the page does in its handler.
    static void Tick(CScnPropsPage& page, int id) { Send(page, id, wxCommandEvent(wxEVT_CHECKBOX)); }
    static void Choose(CScnPropsPage& page, int id, int index)
    {
        // SetSelection is silent in wxWidgets, so the event that follows is what tells the page of
        // the choice.
        page.GetDlgItemAs<wxChoice>(id)->SetSelection(index);
        wxCommandEvent e(wxEVT_CHOICE);
        e.SetInt(index);
        Send(page, id, e);
    }
    // One event stands for one press of an arrow. The button's own value is not moved here; the
    // page has to count and bring the button along.
    static void Spin(CScnPropsPage& page, int id, bool up, int times)
    {
        for (int i = 0; i < times; ++i)
            Send(page, id, wxSpinEvent(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN));
    }
    static void Type(CScnPropsPage& page, int id, const char* text)
    {
        // Unlike the slider and the choice, wxTextCtrl::SetValue sends its text event itself, so
        // nothing is added by hand.
        dynamic_cast<wxTextCtrl*>(page.FindWindow(id))->SetValue(text);
        doctest::Pump();
    }
    // Looks the object up by id each time, because after an Undo a pointer taken earlier need not
    // be the object in the list. Gives null when the id is gone (index -1), when the object is no
    // ScnObj, or when no transfer table is attached.
    Xfertable* TableOf(int scnId)
    {
        const int i = Scenery().FindIndexById(scnId);
        auto* scn = i >= 0 ? dynamic_cast<ScnObj*>(Scenery().GetAt(i)) : nullptr;
        return scn ? dynamic_cast<Xfertable*>(scn->GetAttachedTable()) : nullptr;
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
    // Red merged with blue shows as 0xEBEBEB, the grey for "the objects differ". It is a display
    // value and must not end up in a style, as the colour checks after Apply confirm.
    EXPECT_EQ(page.GetDlgItemAs<CColorButton>(kFillColor)->GetColor(), COLORREF(0xEBEBEB));
    DragSlider(page, 127);
    EXPECT_EQ(page.GetDlgItemText(kPercent), CString("50%"));
    EXPECT_TRUE(sheet->IsModified());
    EXPECT_TRUE(sheet->FindWindow(ID_APPLY_NOW)->IsEnabled());
    EXPECT_EQ(red->GetStyle().fill.transparency, 0) << "copies only until Apply";

    // Two objects change, yet the count may grow by one only: a single Undo has to take back the
    // whole Apply.
    const int before = doc->GetTaskMgr().GetCount();
    Click(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(doc->GetTaskMgr().GetCount(), before + 1);
    EXPECT_EQ(doc->GetTaskMgr().GetUndoName(), CString("Modify Scenery"));
    for (ScnObj* obj : {red, blue})
        EXPECT_EQ(obj->GetStyle().fill.transparency, 127);
    EXPECT_EQ(red->GetStyle().fill.color, kRed);
    EXPECT_EQ(blue->GetStyle().fill.color, kBlue);
    EXPECT_TRUE(red->IsSelected());
    // What Apply has written can no longer be cancelled from the sheet, so OK turns into Close and
    // Cancel goes grey.
    EXPECT_EQ(FromWx(sheet->FindWindow(IDOK)->GetLabel()), CString("Close"));
    EXPECT_FALSE(sheet->FindWindow(IDCANCEL)->IsEnabled());

    ASSERT_TRUE(doc->UndoTask());
    // Found again by id, as Undo may have put another object in the place of the one `red` points
    // to.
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
    // White is also what a colour member shows before anything is merged into it, so code that
    // took 0xFFFFFF for "nothing chosen" would drop this edit.
    PasteColor(sheet->GetBackgroundPage(), kFillColor, 0xFFFFFF);
    sheet->ApplyChanges(true);
    EXPECT_EQ(red->GetStyle().fill.color, COLORREF(0xFFFFFF));
}

// The General page only moves an object between layers when its box is
// clicked.
TEST_F(ScnPropsSheetTest, ForegroundBoxKeepsLayersUntilClicked)
{
    // The width is typed as text and read in the units set here. With this setting a typed 200
    // gives a rectangle 200 layout units wide, which the check below counts on.
    ScopedSetting units(SettingNo::Units, "4");
    ScnObj* back = AddRect({0, 0, 400, 300}, kRed, 2);
    // The object is turned beforehand so that an Apply which turned it once more, or rebuilt it
    // from an unturned rectangle, would show in the corners.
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
    // The page holds the foreground box as well as the size, but applying the new width must leave
    // layer 2 alone.
    EXPECT_EQ(back->GetLayer(), 2);
    EXPECT_EQ(back->GetRect().Width(), 200);
    const auto corners = back->GetCorners();

    auto* box = page.GetDlgItemAs<wxCheckBox>(kForeground);
    wxCommandEvent click(wxEVT_CHECKBOX, kForeground);
    click.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(click);
    doctest::Pump();
    sheet->ApplyChanges(true);
    // The click is what allows the layer to be written: the object goes from layer 2 to layer 0.
    // The corners were taken after the resize, so they compare this second Apply by itself.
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

    // The answer is queued first, because the question comes up inside SetObjects. Cancel makes
    // that call return false with the edits still pending and nothing written.
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(sheet->SetObjects(Scenery()));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), CString("You made changes in properties which have not yet been applied.  "
                                        "Do you want to apply them now?"));
    EXPECT_TRUE(sheet->IsModified());
    EXPECT_EQ(a->GetStyle().fill.transparency, 0);

    // b goes from the layout; a moves and turns in the view meanwhile.
    const int bId = b->GetId();
    // From here `b` points to a deleted object, so the test goes on with the id saved above.
    Scenery().RemoveAndDelete(b);
    // The sheet's working copy still has the old rectangle 0, 0, 400, 300 and no turn. If Yes
    // wrote the copy back whole, this move would be lost; only the transparency of 200 may arrive.
    a->SetRect({10, 20, 310, 220});
    a->SetRotation(12.345);
    boxes.Answer(IDYES);
    EXPECT_TRUE(sheet->SetObjects(Scenery()));
    EXPECT_EQ(a->GetStyle().fill.transparency, 200);
    EXPECT_EQ(a->GetRect(), CRect(10, 20, 310, 220));
    EXPECT_DOUBLE_EQ(a->GetRotation(), 12.345);
    // The sheet still held a copy of the deleted object, and applying must not bring it back into
    // the layout.
    EXPECT_EQ(Scenery().FindIndexById(bId), -1);
    EXPECT_FALSE(sheet->IsModified());
}

// A group counts as its members on the paint pages; a list handed in (as
// a note window does) is edited in place of the layout's selection.
TEST_F(ScnPropsSheetTest, GroupMembersTakeTheFillColour)
{
    AddRect({0, 0, 400, 300}, kRed);
    AddRect({500, 0, 900, 300}, kBlue);
    // Both rectangles are selected as they are added, so they become the group's two members. The
    // third one is added later and stays outside.
    GroupObj* group = Scenery().GroupSelected();
    ASSERT_TRUE(group);
    ScnObj* single = AddRect({0, 500, 400, 800}, kRed);
    group->Select();
    CScnPropsSheet* sheet = Open(1);
    ASSERT_TRUE(sheet);
    // The working list has two entries, the group and the single object. The members are reached
    // through the group when a paint page applies its edit.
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
    // The open sheet is used again and loaded with the given list; no second one appears.
    ASSERT_EQ(OpenSceneryPropertiesSheet(*doc, &note), sheet);
    // The object belongs to the layout and was only lent to this list, so its pointer is taken out
    // before the list goes out of scope. The sheet still has its single object afterwards, so it
    // does not depend on the caller's list.
    note.ClearPointers();
    ASSERT_TRUE(sheet->GetSingleObject());
    EXPECT_EQ(sheet->GetSingleObject()->GetId(), single->GetId());
}

constexpr int kTextField = 1289, kFontText = 1297, kAlign = 1203, kRotateText = 1216, kWrap = 1217;
constexpr int kRails = 1314, kBridgeScenery = 1316, kBridgeTracks = 1318, kBridgeTrackSpin = 1319,
              kRailSpin = 1315;

// Two fonts show as "<multiple fonts>" and survive an alignment change; a
// wrapped text never turns with the object.
TEST_F(ScnPropsSheetTest, TextPageKeepsFontsAndWrapStopsTurning)
{
    ScnObj* a = AddRect({0, 0, 400, 300}, kRed);
    ScnObj* b = AddRect({500, 0, 900, 300}, kBlue);
    a->GetStyle().font = "80,400,0,0,Arial";
    b->GetStyle().font = "120,700,0,0,Courier";
    // Both objects start unwrapped and turning with their text, so the effect of ticking the wrap
    // box is visible in both fields.
    for (ScnObj* obj : {a, b}) {
        obj->GetStyle().wrap = false;
        obj->GetStyle().turnText = true;
        obj->SetText("same");
    }
    CScnPropsSheet* sheet = Open(3);
    ASSERT_TRUE(sheet);
    CTextPropPage& page = sheet->GetTextPage();
    EXPECT_EQ(page.GetDlgItemText(kFontText), CString("<multiple fonts>"));
    EXPECT_EQ(page.GetDlgItemText(kTextField), CString("same"));
    Choose(page, kAlign, 2);
    sheet->ApplyChanges(true);
    // Differing fonts merge to the mark "--", and applying the mark leaves each object its own
    // font. The alignment was chosen outright, so it goes to both.
    EXPECT_EQ(a->GetStyle().font, CString("80,400,0,0,Arial"));
    EXPECT_EQ(b->GetStyle().font, CString("120,700,0,0,Courier"));
    EXPECT_EQ(a->GetStyle().align, 2);
    EXPECT_EQ(b->GetStyle().align, 2);
    EXPECT_TRUE(a->GetStyle().turnText);

    Tick(page, kWrap);
    // Ticking wrap clears the turning box and locks it, and Apply then writes turnText as false to
    // both objects although nobody clicked that box.
    EXPECT_FALSE(page.GetDlgItemAs<wxCheckBox>(kRotateText)->IsEnabled());
    EXPECT_EQ(page.GetDlgItemAs<wxCheckBox>(kRotateText)->Get3StateValue(), wxCHK_UNCHECKED);
    Type(page, kTextField, "Depot");
    sheet->ApplyChanges(true);
    for (ScnObj* obj : {a, b}) {
        EXPECT_TRUE(obj->GetStyle().wrap);
        EXPECT_FALSE(obj->GetStyle().turnText);
        EXPECT_EQ(obj->GetText(), CString("Depot"));
    }
}

// The Transfer Table page is there for one object that carries a table;
// its edits reach the table only at Apply, in the same undo step as the
// object's, and one Undo takes both back.
TEST_F(ScnPropsSheetTest, TransferTableAppliesInsideTheScenerySteps)
{
    ScnObj* bridge = AddRect({0, 2000, 400, 2300}, kBlue);
    // Deselected so that the pit is the one selected object, without which the table page would
    // not be there.
    bridge->Deselect();
    ScnObj* pit = AddRect({0, 0, 2000, 1000}, kRed);
    Xfertable* table = pit->ConvertToXfertable(nullptr);
    ASSERT_TRUE(table);
    pit->LinkTable(table);
    const int pitId = pit->GetId(), tableId = table->id;
    const int rails = table->GetRailCount();
    const int tracksBefore = doc->GetLayout().GetTracks().GetTrackList().GetCount();

    // Opened without the Open helper, which would switch pages: the sheet has to come up on the
    // Transfer Table page by itself.
    CScnPropsSheet* sheet = OpenSceneryPropertiesSheet(*doc);
    doctest::Pump();
    ASSERT_TRUE(sheet);
    CXftblPropPage& page = sheet->GetTablePage();
    ASSERT_EQ(sheet->GetActivePage(), &page);
    EXPECT_EQ(page.GetDlgItemText(kRails), IntToStr(rails));
    // The field counts the bridge's own track too, so a table with no extra tracks reads 1.
    EXPECT_EQ(page.GetDlgItemText(kBridgeTracks), CString("1"));
    auto* combo = page.GetDlgItemAs<wxChoice>(kBridgeScenery);
    ASSERT_TRUE(combo);
    EXPECT_EQ(FromWx(combo->GetString(0)), CString("(none)"));
    EXPECT_EQ(combo->GetSelection(), 0) << "no bridge scenery yet";
    const int bridgeEntry = combo->FindString(ToWx(bridge->GetDisplayName(true)));
    // Entry 0 is "(none)" and a failed search gives -1, so anything above 0 is a real scenery
    // entry.
    ASSERT_GT(bridgeEntry, 0);
    EXPECT_EQ(combo->FindString(ToWx(pit->GetDisplayName(true))), wxNOT_FOUND) << "a pit is no bridge";

    // Guide rails stop at 8; two more bridge tracks; a bridge scenery.
    Spin(page, kRailSpin, true, 10);
    // Ten presses from any count of 0 or more would pass 8, so the limit is reached whatever the
    // table started with.
    EXPECT_EQ(page.GetDlgItemText(kRails), CString("8"));
    EXPECT_EQ(page.GetDlgItemAs<wxSpinButton>(kRailSpin)->GetValue(), 8) << "the buttons follow the count";
    Spin(page, kBridgeTrackSpin, true, 2);
    Choose(page, kBridgeScenery, bridgeEntry);
    EXPECT_EQ(table->GetRailCount(), rails) << "the table waits for Apply";
    EXPECT_TRUE(table->GetExtraTracks().empty());
    // Another page in between keeps the table's edits.
    sheet->SetActivePage(&sheet->GetBackgroundPage());
    doctest::Pump();
    DragSlider(sheet->GetBackgroundPage(), 127);

    const int steps = doc->GetTaskMgr().GetCount();
    Click(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(doc->GetTaskMgr().GetCount(), steps + 1);
    EXPECT_EQ(doc->GetTaskMgr().GetUndoName(), CString("Modify Scenery"));
    // Apply edits the table in place, so the old pointer is still the attached one and can be read
    // below.
    ASSERT_EQ(TableOf(pitId), table);
    EXPECT_EQ(table->GetRailCount(), 8);
    EXPECT_EQ(table->GetExtraTracks().size(), 2u);
    // The two extra bridge tracks are tracks of the layout as well, so the track list grows by two
    // and Undo has to shrink it again.
    EXPECT_EQ(doc->GetLayout().GetTracks().GetTrackList().GetCount(), tracksBefore + 2);
    EXPECT_EQ(table->GetScnObjName(), bridge->GetDisplayName(true));
    // The bridge object was not selected, yet Apply marks it as a bridge. The same undo step must
    // cover it, which the check after Undo confirms.
    EXPECT_TRUE(bridge->IsBridge());
    EXPECT_EQ(pit->GetStyle().fill.transparency, 127);

    ASSERT_TRUE(doc->UndoTask());
    Xfertable* back = TableOf(pitId);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, tableId);
    EXPECT_EQ(back->GetRailCount(), rails);
    EXPECT_TRUE(back->GetExtraTracks().empty());
    EXPECT_TRUE(back->GetScnObjName().IsEmpty());
    EXPECT_EQ(doc->GetLayout().GetTracks().GetTrackList().GetCount(), tracksBefore);
    const auto* pitBack = dynamic_cast<ScnObj*>(Scenery().GetAt(Scenery().FindIndexById(pitId)));
    ASSERT_TRUE(pitBack);
    EXPECT_EQ(pitBack->GetStyle().fill.transparency, 0);
    const auto* bridgeBack = dynamic_cast<ScnObj*>(Scenery().GetAt(Scenery().FindIndexById(bridge->GetId())));
    ASSERT_TRUE(bridgeBack);
    EXPECT_FALSE(bridgeBack->IsBridge());

    ASSERT_TRUE(doc->RedoTask());
    EXPECT_EQ(TableOf(pitId)->GetExtraTracks().size(), 2u);
    EXPECT_EQ(doc->GetLayout().GetTracks().GetTrackList().GetCount(), tracksBefore + 2);

    // A second object selected: the page goes.
    Scenery().GetAt(Scenery().FindIndexById(bridge->GetId()))->Select();
    sheet->SetObjects(Scenery());
    EXPECT_EQ(sheet->GetPageIndex(&page), -1);
    EXPECT_NE(sheet->GetActivePage(), &page);
}

// These helpers need no document. A value is merged from one object after another and ends as the
// common value or as a "differs" mark; applying gives the common value, or for the mark the
// object's own.
TEST(ScnPropsValues, MarksMergeAndKeep)
{
    int tri = kTriNone;
    MergeTriState(tri, true);
    EXPECT_EQ(tri, 1);
    MergeTriState(tri, false);
    EXPECT_EQ(tri, kTriDiffers);
    EXPECT_TRUE(ApplyTriState(tri, true));
    EXPECT_FALSE(ApplyTriState(0, true));
    // A toggle leads from "differs" to 1 and then to 0, so clicking does not return to the mark.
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
    // The comparison minds upper and lower case: "Rectangle" and "rectangle" count as different
    // texts. The starting "No selection" is simply replaced by the first text merged.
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
    // The fourth number of a font text is its colour: 65535 is 0x00FFFF, full red and green, which
    // is yellow.
    EXPECT_EQ(FontSpecToColor("80,400,0,65535,Arial"), COLORREF(65535));
}

} // namespace scnpropssheettest
