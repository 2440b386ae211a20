// The colour chooser (both picker layouts, the edits, the eyedropper) and
// the colour buttons, image buttons and transparent images around it.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include "common/HelpPageRecorder.h"
#include "kit/ArrowSpin.h"

#include "app/AppWindowServices.h"
#include "app/HelpCommands.h"
#include "foundation/Clipboard.h"
#include "foundation/Settings.h"
#include "kit/BitmapResources.h"
#include "kit/ColorButton.h"
#include "kit/ColorPicker.h"
#include "kit/JColorDlg.h"
#include "kit/ModalRun.h"
#include "kit/ScreenPixel.h"
#include "kit/WxClipboard.h"
#include "ui/ScreenGrab.h"
#include "ui/UiTestSupport.h"

using uitest::Pump;
using uitest::Settle;
using uitest::Shot;

namespace {

// Sends the button event straight to the control's own handler; as a command event it then climbs
// to the dialog, so handlers bound at either level run before this returns. The ASSERT leaves only
// this helper: after a missing id the calling test carries on.
void Click(wxWindow& dlg, int id)
{
    wxWindow* button = dlg.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// `pt` is in the target's client coordinates. The real pointer does not move, so code under test
// that asks the system for the pointer position would not see this one.
void MouseAt(wxWindow& target, wxEventType type, const wxPoint& pt)
{
    wxMouseEvent e(type);
    e.SetPosition(pt);
    e.SetEventObject(&target);
    // An event built by hand carries no button state. Only the press is given one here; a motion
    // or a release goes out with no button held.
    if (type == wxEVT_LEFT_DOWN)
        e.SetLeftDown(true);
    target.GetEventHandler()->ProcessEvent(e);
}

// Press and release come at the same point with no motion between them, so the picker sees a plain
// click and not a drag.
void ClickPicker(CColorPickerCtrl& picker, const wxPoint& pt)
{
    MouseAt(picker, wxEVT_LEFT_DOWN, pt);
    MouseAt(picker, wxEVT_LEFT_UP, pt);
}

// wxEVT_CHAR_HOOK is the event a top-level window gets before the focused control sees the key.
// Sending it to the dialog itself makes the result independent of which control has the focus.
void Key(wxWindow& dlg, int code)
{
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = code;
    key.SetEventObject(&dlg);
    dlg.GetEventHandler()->ProcessEvent(key);
}

wxString Text(wxWindow& dlg, int id)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(id));
    return edit ? edit->GetValue() : wxString("<none>");
}

// SetValue, unlike ChangeValue, sends wxEVT_TEXT, so the dialog reacts before this returns. The
// tests rely on that and read the other controls directly afterwards.
void Type(wxWindow& dlg, int id, const wxString& text)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->SetValue(text);
}

// Asks only for the control's own flag, not whether its parents are visible. An id that is not
// found counts as hidden.
bool Shown(wxWindow& dlg, int id)
{
    wxWindow* w = dlg.FindWindow(id);
    return w && w->IsShown();
}

// The cast is to a reference, so a dialog of another class throws std::bad_cast rather than giving
// null.
CJColorDlg& Chooser(wxDialog& d)
{
    return dynamic_cast<CJColorDlg&>(d);
}

// The id must name a colour picker of this dialog, as the cast result is dereferenced unchecked.
// Pickers of the layout that is not shown can be fetched too: the edits test reads the field while
// the hexagon is up.
CColorPickerCtrl& PickerOf(wxDialog& d, int id)
{
    return *dynamic_cast<CColorPickerCtrl*>(d.FindWindow(id));
}

// Gives each test a shown owner window, a known layout setting and empty clipboards. A test hands
// `m_script` a function first and then opens the dialog; the function runs inside the modal loop
// and has to end it, usually with Click on 1 or 2. Since the opening call is in the same test
// body, the function may capture the test's locals by reference.
class ColorChooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "3" names no layout, so the chooser opens on the first one. The settings are shared by
        // the whole program, which is why TearDown writes the same value back.
        GetSettings()[SettingNo::ColorDlgMode].value = "3";
        // Away from the corner where other test programs' windows appear,
        // since the checks read the screen.
        m_owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(880, 60), wxSize(300, 200));
        m_owner->Show();
        // The copied colour and the clipboard text are both shared beyond one test.
        // ColourButtonsCopyAndPaste starts by expecting Paste to be disabled, so anything left by
        // an earlier test has to go.
        ResetColorClipboard();
        GetClipboardService().Open();
        GetClipboardService().Empty();
        GetClipboardService().Close();
        Pump();
    }
    void TearDown() override
    {
        GetSettings()[SettingNo::ColorDlgMode].value = "3";
        // Destroy on a frame only queues the deletion. Pumping events afterwards lets the frame
        // and the controls the test put on it go before the next test opens its own.
        m_owner->Destroy();
        Pump();
    }
    wxFrame* m_owner = nullptr;
    ScriptedDialogs m_script;
};

// A borderless window painted in one colour, away from the dialog.
wxFrame* PaintedWindow(COLORREF color, const wxPoint& at)
{
    // Without a border the client area fills the whole window, so a point 60 pixels in from the
    // corner is the middle of the 120 by 120 square. The frame has no parent, so the caller must
    // destroy it.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "paint", at, wxSize(120, 120),
                              wxBORDER_NONE | wxFRAME_NO_TASKBAR);
    auto* panel = new wxPanel(frame);
    panel->SetBackgroundColour(wxColour(GetRValue(color), GetGValue(color), GetBValue(color)));
    frame->Show();
    // The colour is read back from the screen, so the window has to be on top and already painted
    // when this returns.
    frame->Raise();
    Settle();
    return frame;
}

} // namespace

TEST(ColorConversions, BytesUnitsAndHls)
{
    EXPECT_NEAR(ByteToUnit(0), 0.00196, 0.0001); // never exactly 0
    EXPECT_DOUBLE_EQ(ByteToUnit(255), 1.0);
    EXPECT_EQ(UnitToByte(0), 0);
    EXPECT_EQ(UnitToByte(1.0), 255);
    EXPECT_EQ(UnitToByte(2.0), 255);
    // Half of 255 is 127.5, which comes out as 128. Values above 1 are held at 255, as the line
    // before shows for 2.0.
    EXPECT_EQ(UnitToByte(0.5), 128);
    // The two conversions are not inverse: a byte comes back one higher.
    EXPECT_EQ(UnitToByte(ByteToUnit(100)), 101);
    // Round trips of colours through hue, luminance and saturation.
    for (COLORREF c : {RGB(255, 0, 0), RGB(0, 128, 0), RGB(12, 200, 99), RGB(250, 250, 250),
                       RGB(0, 0, 0), RGB(90, 60, 200)})
        EXPECT_EQ(HlsToColor(ColorToHls(c)), c) << std::hex << c;
    // Pure red has a largest channel of 1 and a smallest of 0, so luminance is (1 + 0) / 2 = 0.5
    // and saturation is full. Hue starts at red and runs from 0 to 1, which puts blue, at 240 of
    // 360 degrees, at 2/3.
    const Hls red = ColorToHls(RGB(255, 0, 0));
    EXPECT_DOUBLE_EQ(red.h, 0.0);
    EXPECT_DOUBLE_EQ(red.l, 0.5);
    EXPECT_DOUBLE_EQ(red.s, 1.0);
    EXPECT_NEAR(ColorToHls(RGB(0, 0, 255)).h, 2.0 / 3.0, 1e-9);
    // A single channel at 200 is enough for a no, even with the other two at 255, while 201 in all
    // three is a yes.
    EXPECT_TRUE(IsNearWhite(RGB(201, 201, 201)));
    EXPECT_FALSE(IsNearWhite(RGB(255, 200, 255)));
}

TEST_F(ColorChooser, ModeSettingChoosesTheLayoutAndPaletteAlternates)
{
    struct Case {
        const char* setting;
        int layout;
    };
    // Only 1 and 2 name a layout; anything else shows the first, and the
    // setting itself stays as it was until the user presses "Palette".
    const Case cases[] = {{"1", 1}, {"2", 2}, {"3", 1}, {"0", 1}, {"7", 1}, {"two", 1}, {"", 1}};
    for (const Case& c : cases) {
        GetSettings()[SettingNo::ColorDlgMode].value = c.setting;
        COLORREF color = RGB(10, 20, 30);
        m_script.Answer([&](wxDialog& d) {
            EXPECT_EQ(Chooser(d).GetShownLayout(), c.layout) << c.setting;
            EXPECT_EQ(Shown(d, CJColorDlg::IDC_HEXAGON), c.layout == 1);
            EXPECT_EQ(Shown(d, CJColorDlg::IDC_GREY), c.layout == 1);
            EXPECT_EQ(Shown(d, CJColorDlg::IDC_FIELD), c.layout == 2);
            EXPECT_EQ(Shown(d, CJColorDlg::IDC_LUMBAR), c.layout == 2);
            // Read here while the dialog is open and again after it has closed: neither opening
            // nor cancelling may replace an odd value such as "two" by the layout it fell back to.
            EXPECT_STREQ(GetSettings()[SettingNo::ColorDlgMode].value.c_str(), c.setting);
            // Id 2 cancels, so ChooseColorWithDialog answers false. Id 1, used by other tests,
            // accepts the colour and makes it answer true.
            Click(d, 2);
        });
        EXPECT_FALSE(ChooseColorWithDialog(color, m_owner));
        EXPECT_STREQ(GetSettings()[SettingNo::ColorDlgMode].value.c_str(), c.setting);
    }

    GetSettings()[SettingNo::ColorDlgMode].value = "3";
    COLORREF color = RGB(10, 20, 30);
    m_script.Answer([&](wxDialog& d) {
        // The dialog opened on layout 1, so three presses show 2, 1 and 2. Each press also writes
        // the new layout to the setting at once, without waiting for the dialog to close.
        for (int expected : {2, 1, 2}) {
            Click(d, CJColorDlg::IDC_PALETTE);
            EXPECT_EQ(Chooser(d).GetShownLayout(), expected);
            EXPECT_EQ(Shown(d, CJColorDlg::IDC_FIELD), expected == 2);
            EXPECT_EQ(GetSettings()[SettingNo::ColorDlgMode].value,
                      CString(expected == 2 ? "2" : "1"));
        }
        uitest::SaveScreenshot(Shot(d), "color-chooser-layout2");
        // The loop ended on layout 2, so a fourth press brings back layout 1 for the second
        // picture.
        Click(d, CJColorDlg::IDC_PALETTE);
        uitest::SaveScreenshot(Shot(d), "color-chooser-layout1");
        Click(d, 2);
    });
    ChooseColorWithDialog(color, m_owner);
}

TEST_F(ColorChooser, EditsKeepPickersAndColourInStep)
{
    COLORREF color = RGB(10, 20, 30);
    // Filled in by the function below once it knows the hexagon's cells, and compared after the
    // dialog has closed.
    COLORREF expected = 0;
    m_script.Answer([&](wxDialog& d) {
        CJColorDlg& dlg = Chooser(d);
        // Opened on the colour: the edits show it and its HLS bytes.
        EXPECT_EQ(Text(d, CJColorDlg::IDC_RED), "10");
        EXPECT_EQ(Text(d, CJColorDlg::IDC_GREEN), "20");
        EXPECT_EQ(Text(d, CJColorDlg::IDC_BLUE), "30");
        // The expected texts come from the same conversions the dialog is checked against. For
        // (10, 20, 30) the luminance is (30 + 10) / 2 / 255, which shows as 20.
        const Hls start = ColorToHls(RGB(10, 20, 30));
        EXPECT_EQ(Text(d, CJColorDlg::IDC_HUE), wxString::Format("%d", UnitToByte(start.h)));
        EXPECT_EQ(Text(d, CJColorDlg::IDC_LUM), wxString::Format("%d", UnitToByte(start.l)));

        // Too large a value is corrected in the edit.
        Type(d, CJColorDlg::IDC_RED, "300");
        EXPECT_EQ(Text(d, CJColorDlg::IDC_RED), "255");
        // Correcting the text is not enough: the colour, the saturation edit and the swatch must
        // have followed the corrected 255. The swatch holds two colours, and its original one
        // stays at the (10, 20, 30) the dialog was opened on.
        EXPECT_EQ(dlg.GetCurrentColor(), RGB(255, 20, 30));
        EXPECT_EQ(dlg.GetRed(), 255);
        EXPECT_EQ(Text(d, CJColorDlg::IDC_SAT),
                  wxString::Format("%d", UnitToByte(ColorToHls(RGB(255, 20, 30)).s)));
        EXPECT_EQ(PickerOf(d, CJColorDlg::IDC_SWATCH).GetColor(), RGB(255, 20, 30));
        EXPECT_EQ(PickerOf(d, CJColorDlg::IDC_SWATCH).GetOriginalColor(), RGB(10, 20, 30));
        // An empty or unreadable edit changes nothing.
        Type(d, CJColorDlg::IDC_GREEN, "");
        EXPECT_EQ(dlg.GetCurrentColor(), RGB(255, 20, 30));

        // Hue, saturation and luminance 0 are unit values of about 0.002.
        Type(d, CJColorDlg::IDC_GREEN, "20");
        Type(d, CJColorDlg::IDC_HUE, "0");
        Type(d, CJColorDlg::IDC_SAT, "0");
        Type(d, CJColorDlg::IDC_LUM, "0");
        // The field keeps the unit values that were typed. Worked back from the nearly black
        // colour they would be lost, because so few byte levels are left there to tell saturations
        // apart.
        EXPECT_NEAR(PickerOf(d, CJColorDlg::IDC_FIELD).GetSaturation(), 0.00196, 0.0001);
        EXPECT_NEAR(PickerOf(d, CJColorDlg::IDC_FIELD).GetLuminance(), 0.00196, 0.0001);
        // Typed zeros do not give pure black: a luminance of about 0.00196 times 255 is about 0.5,
        // which comes out as 1 in the red channel.
        EXPECT_EQ(Text(d, CJColorDlg::IDC_RED), "1");
        EXPECT_EQ(dlg.GetCurrentColor(), HlsToColor(ByteToUnit(0), ByteToUnit(0), ByteToUnit(0)));

        // A spin control steps its edit.
        auto* spin = dynamic_cast<CArrowSpin*>(d.FindWindow(CJColorDlg::IDC_SPIN_BLUE));
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->GetMax(), 255);
        // Sets the starting point on the spin control itself, so one step up must show 77 in the
        // blue edit and reach the colour, whatever that edit held before.
        spin->SetValue(76);
        spin->Step(1);
        EXPECT_EQ(Text(d, CJColorDlg::IDC_BLUE), "77");
        EXPECT_EQ(GetBValue(dlg.GetCurrentColor()), 77);

        // A typed colour that is a hexagon cell selects it there.
        const CColorPickerCtrl& hex = PickerOf(d, CJColorDlg::IDC_HEXAGON);
        // The colour is taken from the picker's own cell list, so the test does not depend on
        // which colour cell 5 has. The channels are typed one by one, and only after the third is
        // the whole colour that of the cell.
        const COLORREF cell = hex.GetCells()[5].color;
        Type(d, CJColorDlg::IDC_RED, wxString::Format("%d", GetRValue(cell)));
        Type(d, CJColorDlg::IDC_GREEN, wxString::Format("%d", GetGValue(cell)));
        Type(d, CJColorDlg::IDC_BLUE, wxString::Format("%d", GetBValue(cell)));
        EXPECT_EQ(hex.GetSelectedCell(), 5);
        expected = cell;
        Click(d, 1);
    });
    // The variable is both input and result: it gave the starting colour and, after OK, holds the
    // chosen one.
    EXPECT_TRUE(ChooseColorWithDialog(color, m_owner));
    EXPECT_EQ(color, expected);
}

TEST_F(ColorChooser, PickersSetTheColourAndEachOther)
{
    COLORREF color = RGB(0, 0, 0);
    m_script.Answer([&](wxDialog& d) {
        CJColorDlg& dlg = Chooser(d);
        CColorPickerCtrl& hex = PickerOf(d, CJColorDlg::IDC_HEXAGON);
        CColorPickerCtrl& grey = PickerOf(d, CJColorDlg::IDC_GREY);
        // Black is a grey cell: it is selected there, not in the hexagon.
        EXPECT_GE(grey.GetSelectedCell(), 0);
        EXPECT_EQ(hex.GetSelectedCell(), -1);

        // The size is made an int before 1 is taken off, since cell indices are ints and -1 stands
        // for no selection.
        const int outer = static_cast<int>(hex.GetCells().size()) - 1;
        ClickPicker(hex, hex.PointOfCell(outer));
        const COLORREF cell = hex.GetCells()[static_cast<size_t>(outer)].color;
        EXPECT_EQ(dlg.GetCurrentColor(), cell);
        EXPECT_EQ(Text(d, CJColorDlg::IDC_RED), wxString::Format("%d", GetRValue(cell)));
        // The two cell pickers share one selection: picking in the hexagon clears the grey one,
        // which had held black since the dialog opened.
        EXPECT_EQ(grey.GetSelectedCell(), -1);

        ClickPicker(grey, grey.PointOfCell(3));
        const COLORREF g = grey.GetCells()[3].color;
        EXPECT_EQ(dlg.GetCurrentColor(), g);
        EXPECT_EQ(Text(d, CJColorDlg::IDC_GREEN), wxString::Format("%d", GetGValue(g)));
        // A grey has a true saturation of 0 and is shown as "0". Typing "0" into the edit instead
        // gives the small unit value checked in the test above.
        EXPECT_EQ(Text(d, CJColorDlg::IDC_SAT), "0");

        Click(d, CJColorDlg::IDC_PALETTE); // the field and the bar
        CColorPickerCtrl& field = PickerOf(d, CJColorDlg::IDC_FIELD);
        CColorPickerCtrl& lum = PickerOf(d, CJColorDlg::IDC_LUMBAR);
        // The bar takes at most three quarters of its control's width. The click on it further
        // down is at x = 2, well to its left side.
        EXPECT_LE(lum.GetLuminanceBarWidth(), lum.GetClientSize().x * 3 / 4);
        const wxSize fs = field.GetClientSize();
        // Across the field runs the hue and down it the saturation, with full saturation in the
        // top row. The hue is allowed to be 0.02 off because a click can only hit whole pixels.
        ClickPicker(field, wxPoint(fs.x / 3, 0)); // hue 1/3 (green), full saturation
        EXPECT_NEAR(field.GetHue(), 1.0 / 3.0, 0.02);
        EXPECT_NEAR(field.GetSaturation(), 1.0, 1e-9);
        // The bar has to take over the field's hue. The colour itself combines that hue with the
        // luminance carried over from the grey cell picked before.
        EXPECT_NEAR(lum.GetHue(), field.GetHue(), 1e-9);
        EXPECT_EQ(dlg.GetCurrentColor(),
                  HlsToColor(field.GetHue(), field.GetLuminance(), field.GetSaturation()));
        EXPECT_EQ(Text(d, CJColorDlg::IDC_HUE), wxString::Format("%d", UnitToByte(field.GetHue())));

        // Half the height stands for luminance 0.5, which with full saturation and hue 1/3 is pure
        // green. The limits 200 and 40 leave room for pixel steps: a hue 0.02 off adds about 0.02
        // * 6 * 255 = 31 to one other channel.
        ClickPicker(lum, wxPoint(2, lum.GetClientSize().y / 2));
        EXPECT_NEAR(field.GetLuminance(), 0.5, 0.02);
        const COLORREF green = dlg.GetCurrentColor();
        EXPECT_GT(GetGValue(green), 200);
        EXPECT_LT(GetRValue(green), 40);
        EXPECT_EQ(Text(d, CJColorDlg::IDC_GREEN), wxString::Format("%d", GetGValue(green)));
        uitest::SaveScreenshot(Shot(d), "color-chooser-field");

        // A double click in the field ends with OK.
        MouseAt(field, wxEVT_LEFT_DCLICK, wxPoint(fs.x / 3, 0));
    });
    EXPECT_TRUE(ChooseColorWithDialog(color, m_owner));
    EXPECT_GT(GetGValue(color), 200);
}

TEST_F(ColorChooser, EyedropperReadsTheScreenUnderThePointer)
{
    const COLORREF painted = RGB(12, 200, 99);
    wxFrame* paint = PaintedWindow(painted, wxPoint(1100, 850));
    const wxPoint inside = paint->GetScreenRect().GetPosition() + wxPoint(60, 60);
    // The rest of the test compares real screen pixels, so it stops here where they cannot be
    // read.
    ASSERT_TRUE(ScreenPixelsReadable());
    EXPECT_EQ(GetPixelAtCursor(CPoint(inside.x, inside.y)), painted);
    // A point on no screen gives CLR_INVALID, which is not a colour.
    EXPECT_EQ(GetPixelAtCursor(CPoint(-5, 100000)), CLR_INVALID);

    const COLORREF start = RGB(40, 50, 60);
    COLORREF color = start;
    m_script.Answer([&](wxDialog& d) {
        CJColorDlg& dlg = Chooser(d);
        // The motion goes to the dialog although the point lies over another window, as happens
        // while the mouse is captured, so the client coordinates may be outside the dialog.
        // Converting them back must give the screen point that is read.
        auto moveTo = [&](const wxPoint& screen) {
            MouseAt(d, wxEVT_MOTION, d.ScreenToClient(screen));
        };

        // Escape brings back the colour from before.
        Click(d, CJColorDlg::IDC_EYEDROPPER);
        ASSERT_TRUE(dlg.IsPicking());
        moveTo(inside);
        EXPECT_EQ(dlg.GetCurrentColor(), painted);
        EXPECT_EQ(Text(d, CJColorDlg::IDC_RED), "12");
        EXPECT_EQ(Text(d, CJColorDlg::IDC_GREEN), "200");
        Click(d, CJColorDlg::IDC_EYEDROPPER); // a second start changes nothing
        Key(d, 'A');                          // other keys are dropped
        EXPECT_TRUE(dlg.IsPicking());
        Key(d, WXK_ESCAPE);
        EXPECT_FALSE(dlg.IsPicking());
        EXPECT_TRUE(d.IsModal()) << "Escape ends the picking, not the dialog";
        // It is (40, 50, 60) that returns and not the painted colour, so the second press of the
        // button did not take (12, 200, 99) as the colour to go back to.
        EXPECT_EQ(dlg.GetCurrentColor(), start);
        EXPECT_EQ(Text(d, CJColorDlg::IDC_RED), "40");

        // Enter, a right click and a left click keep the colour under the mouse.
        for (int end : {0, 1, 2}) {
            dlg.StartPicking();
            moveTo(inside);
            if (end == 0)
                Key(d, WXK_RETURN);
            else
                MouseAt(d, end == 1 ? wxEVT_RIGHT_DOWN : wxEVT_LEFT_DOWN, d.ScreenToClient(inside));
            EXPECT_FALSE(dlg.IsPicking()) << end;
            EXPECT_TRUE(d.IsModal()) << end;
            EXPECT_EQ(dlg.GetCurrentColor(), painted) << end;
            EXPECT_EQ(PickerOf(d, CJColorDlg::IDC_SWATCH).GetColor(), painted);
        }
        uitest::SaveScreenshot(Shot(d), "color-chooser-eyedropper");
        Click(d, 2);
    });
    // Cancel leaves the caller's colour even after a pick.
    EXPECT_FALSE(ChooseColorWithDialog(color, m_owner));
    EXPECT_EQ(color, start);
    // This frame is not a child of the owner, so TearDown would not remove it.
    paint->Destroy();
    Pump();
}

TEST_F(ColorChooser, EyedropperIsOffWhereTheScreenCannotBeRead)
{
    // Forces the answer for the whole program, so it must be lifted again: the empty optional at
    // the end hands the question back to the real check.
    OverrideScreenPixelsReadable(false);
    COLORREF color = RGB(1, 2, 3);
    m_script.Answer([&](wxDialog& d) {
        auto* dropper = dynamic_cast<wxButton*>(d.FindWindow(CJColorDlg::IDC_EYEDROPPER));
        ASSERT_NE(dropper, nullptr);
        EXPECT_FALSE(dropper->IsEnabled());
        EXPECT_TRUE(dropper->GetToolTipText().Contains("Wayland"));
        // Calling the method directly must be refused as well; the disabled button alone would not
        // prevent that.
        EXPECT_FALSE(Chooser(d).StartPicking());
        EXPECT_FALSE(Chooser(d).IsPicking());
        Click(d, 2);
    });
    ChooseColorWithDialog(color, m_owner);
    OverrideScreenPixelsReadable(std::nullopt);
}

// --- colour buttons

TEST_F(ColorChooser, ColourButtonsCopyAndPaste)
{
    auto* panel = new wxPanel(m_owner, wxID_ANY, wxPoint(0, 0), wxSize(300, 150));
    int changed = 0;
    wxObject* changedBy = nullptr;
    // A colour button reports a change as a menu command that climbs to its parent, with the
    // button as event object. The count also shows what sends no notice: copying, and a paste on
    // the swatch.
    panel->Bind(
        wxEVT_MENU,
        [&](wxCommandEvent& e) {
            ++changed;
            changedBy = e.GetEventObject();
        },
        ID_COLOR_CHANGED);
    auto* swatch = new CColorSwatch(panel, 100, RGB(200, 10, 10), wxPoint(5, 5), wxSize(40, 24));
    auto* button = new CColorButton(panel, 101, RGB(0, 0, 255), wxPoint(50, 5), wxSize(60, 30));
    Pump();

    auto hasItem = [](wxMenu& m, int id) { return m.FindItem(id) != nullptr; };
    // Nothing copied yet: Paste is there but disabled; a swatch only copies.
    auto menu = button->MakeContextMenu();
    ASSERT_TRUE(hasItem(*menu, ID_PASTE_COLOR));
    EXPECT_EQ(menu->FindItem(ID_COPY_COLOR)->GetItemLabelText(), "Copy Color");
    EXPECT_EQ(menu->FindItem(ID_PASTE_COLOR)->GetItemLabelText(), "Paste Color");
    EXPECT_FALSE(menu->IsEnabled(ID_PASTE_COLOR));
    auto swatchMenu = swatch->MakeContextMenu();
    EXPECT_TRUE(hasItem(*swatchMenu, ID_COPY_COLOR));
    EXPECT_FALSE(hasItem(*swatchMenu, ID_PASTE_COLOR));
    EXPECT_EQ(swatchMenu->GetMenuItemCount(), 1u);

    // A copied 1 is "nothing copied".
    CopyColorToClipboard(kNoClipboardColor);
    // Whether Paste is enabled is settled as the menu is made, so every check asks for a new menu.
    EXPECT_FALSE(button->MakeContextMenu()->IsEnabled(ID_PASTE_COLOR));

    // Stands in for choosing a menu item: the command goes to the control without a menu being
    // opened.
    auto command = [](wxWindow* w, int id) {
        wxCommandEvent e(wxEVT_MENU, id);
        w->GetEventHandler()->ProcessEvent(e);
    };
    command(swatch, ID_COPY_COLOR);
    EXPECT_EQ(GetClipboardText(), "R:200,G:10,B:10");
    EXPECT_TRUE(button->MakeContextMenu()->IsEnabled(ID_PASTE_COLOR));
    EXPECT_EQ(button->GetPreviousColor(), RGB(0, 0, 255)); // saved when the menu came up
    command(button, ID_PASTE_COLOR);
    EXPECT_EQ(button->GetColor(), RGB(200, 10, 10));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(changedBy, button);
    // A paste on a swatch does nothing.
    CopyColorToClipboard(RGB(1, 2, 3));
    command(swatch, ID_PASTE_COLOR);
    EXPECT_EQ(swatch->GetColor(), RGB(200, 10, 10));

    // A colour text placed on the clipboard by another program pastes too.
    CopyTextToClipboard("#102030");
    command(button, ID_PASTE_COLOR);
    EXPECT_EQ(button->GetColor(), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(changed, 2);

    // Through the desktop's clipboard.
    CWxClipboardService desktop;
    // The service is a local object, so it has to be taken out again with nullptr before the test
    // ends and it is destroyed.
    SetClipboardService(&desktop);
    command(button, ID_COPY_COLOR);
    CString back;
    // Reads through wxWidgets directly and not through the service, so the text is known to have
    // reached the desktop. If the clipboard cannot be opened, `back` stays empty and the
    // comparison fails.
    if (wxTheClipboard->Open()) {
        wxTextDataObject text;
        if (wxTheClipboard->GetData(text))
            back = CString(text.GetText().utf8_str());
        wxTheClipboard->Close();
    }
    SetClipboardService(nullptr);
    EXPECT_STREQ(back.c_str(), "R:16,G:32,B:48");

    uitest::SaveScreenshot(Shot(*m_owner), "color-buttons");
    // Taken before the button is disabled. The middle pixel lies on the colour face, away from the
    // frame; the corner pixel belongs to the frame.
    const wxImage enabled = button->GetBitmap().ConvertToImage();
    button->Disable();
    const wxImage disabled = button->GetBitmapDisabled().ConvertToImage();
    const int cx = disabled.GetWidth() / 2, cy = disabled.GetHeight() / 2;
    EXPECT_EQ(
        wxColour(disabled.GetRed(cx, cy), disabled.GetGreen(cx, cy), disabled.GetBlue(cx, cy)),
        wxColour(0xE6, 0xE6, 0xE6));
    EXPECT_EQ(wxColour(enabled.GetRed(cx, cy), enabled.GetGreen(cx, cy), enabled.GetBlue(cx, cy)),
              wxColour(0x10, 0x20, 0x30));
    EXPECT_EQ(wxColour(enabled.GetRed(0, 0), enabled.GetGreen(0, 0), enabled.GetBlue(0, 0)),
              wxColour(0xC0, 0xC0, 0xC0)); // the frame
}

TEST_F(ColorChooser, ColourButtonPicksInTheChooser)
{
    auto* button = new CColorButton(m_owner, 101, RGB(0, 0, 255), wxPoint(50, 5), wxSize(60, 30));
    m_script.Answer([](wxDialog& d) {
        EXPECT_EQ(d.GetTitle(), "Color Chooser");
        Type(d, CJColorDlg::IDC_RED, "255");
        Click(d, 1);
    });
    // Only red is typed, so (0, 0, 255) becomes (255, 0, 255), and the colour from before the
    // choice is kept as the previous one.
    EXPECT_TRUE(button->ChooseColor());
    EXPECT_EQ(button->GetColor(), RGB(255, 0, 255));
    EXPECT_EQ(button->GetPreviousColor(), RGB(0, 0, 255));
    m_script.Answer([](wxDialog& d) {
        Type(d, CJColorDlg::IDC_GREEN, "255");
        Click(d, 2);
    });
    // Green was typed here too, but cancelling must drop it.
    EXPECT_FALSE(button->ChooseColor());
    EXPECT_EQ(button->GetColor(), RGB(255, 0, 255));
}

TEST_F(ColorChooser, ImageButtonAndTransparentImage)
{
    wxBitmap normal(8, 6, 24);
    {
        // The memory DC holds the bitmap selected until it is destroyed, so the inner block ends
        // its life before the bitmap is used elsewhere.
        wxMemoryDC dc(normal);
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
    }
    // The button finds its picture by number, so the bitmap has to be registered before
    // SetBitmapIds asks for 9901.
    RegisterBitmapResource(9901, normal);
    auto* button = new CImageButton(9901);
    ASSERT_TRUE(button->Create(m_owner, 102, wxString(), wxPoint(5, 50), wxSize(40, 30)));
    button->SetBitmapIds(9901);
    // Without its own pictures, pressed is the normal one and disabled is
    // the normal one checkered with the button face.
    const wxImage pressed = button->GetBitmapPressed().ConvertToImage();
    EXPECT_EQ(pressed.GetRed(1, 1), 255);
    const wxImage off = button->GetBitmapDisabled().ConvertToImage();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // The button face goes where x + y is even and the picture shows where it is odd: (0, 0) and
    // (1, 1) are face, (1, 0) and (2, 1) are red.
    EXPECT_EQ(wxColour(off.GetRed(0, 0), off.GetGreen(0, 0), off.GetBlue(0, 0)), face);
    EXPECT_EQ(off.GetRed(1, 0), 255);
    EXPECT_EQ(wxColour(off.GetRed(1, 1), off.GetGreen(1, 1), off.GetBlue(1, 1)), face);
    EXPECT_EQ(off.GetRed(2, 1), 255);
    // The method answers the alignment it replaces: first 0, then the wxBU_LEFT set by the first
    // call.
    EXPECT_EQ(button->SetHorizontalAlignment(wxBU_LEFT), 0);
    EXPECT_EQ(button->SetHorizontalAlignment(0), wxBU_LEFT);

    // Magenta shows the window behind; the rest is the picture.
    auto* back = new wxPanel(m_owner, wxID_ANY, wxPoint(60, 50), wxSize(80, 60));
    back->SetBackgroundColour(wxColour(0, 0, 200));
    wxBitmap picture(100, 20, 24);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
        dc.Clear();
        dc.SetBrush(*wxGREEN_BRUSH);
        dc.SetPen(*wxGREEN_PEN);
        // Ten green columns at the left, magenta in the other ninety. Shrunk to the 40 pixel
        // control the green would be only 4 wide and x = 5 would show the background, so the
        // checks below also prove that the picture is drawn at its own size.
        dc.DrawRectangle(0, 0, 10, 20);
    }
    auto* image = new CTransparentImage;
    image->Create(back, wxID_ANY, wxPoint(10, 10), wxSize(40, 20));
    image->SetImage(picture);
    m_owner->Update();
    Pump();
    const wxImage shot = Shot(*m_owner);
    uitest::SaveScreenshot(shot, "transparent-image");
    // Reads the real screen, since only there are the picture and the window behind it put
    // together. The owner must therefore be painted and uncovered, hence Update and Pump before.
    auto pixelAt = [&](wxWindow* w, int x, int y) {
        const wxPoint p = w->ClientToScreen(wxPoint(x, y));
        const COLORREF c = GetPixelAtCursor(CPoint(p.x, p.y));
        return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
    };
    EXPECT_EQ(pixelAt(image, 5, 10), wxColour(0, 255, 0));
    EXPECT_EQ(pixelAt(image, 25, 10), wxColour(0, 0, 200));
}

namespace {

using HelpRecorder = HelpPageRecorder;

} // namespace

// The chooser had the caption's context help: here F1 and its Help button
// open its page of the help book through the application's help.
TEST_F(ColorChooser, F1AndHelpButtonOpenTheChoosersTopic)
{
    HelpRecorder help;
    // Takes out whichever help function is set and remembers it, so the one RegisterDialogHelp
    // installs is in force here and the old one can be put back at the end.
    const DialogHelpShower previous = SetDialogHelpShower(nullptr);
    RegisterDialogHelp();
    COLORREF color = RGB(10, 20, 30);
    m_script.Answer([&](wxDialog& d) {
        // Position and visibility are only meaningful once the window is really on the screen,
        // which may be some events after the modal loop has started.
        ASSERT_TRUE(uitest::SettleUntil([&] { return d.IsShownOnScreen(); }));
        wxWindow* button = d.FindWindow(CJColorDlg::IDC_HELP);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->IsShownOnScreen());
        // In the dialog, clear of the palette button above it.
        EXPECT_TRUE(wxRect(wxPoint(0, 0), d.GetClientSize()).Contains(button->GetRect()));
        EXPECT_FALSE(button->GetRect().Intersects(d.FindWindow(CJColorDlg::IDC_PALETTE)->GetRect()));
        Key(d, WXK_F1);
        // Checked before the button is pressed, so that the first 83 is known to come from F1. The
        // list compared at the end then has one more for the button.
        EXPECT_EQ(help.topics, std::vector<int>{83});
        Click(d, CJColorDlg::IDC_HELP);
        uitest::SaveScreenshot(Shot(d), "color-chooser-help");
        Click(d, 2);
    });
    EXPECT_FALSE(ChooseColorWithDialog(color, m_owner));
    SetDialogHelpShower(previous);
    EXPECT_EQ(help.topics, (std::vector<int>{83, 83}));
}
