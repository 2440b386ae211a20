// The overview map's settings: their stored text, the dialog that edits
// them and its preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <wx/bitmap.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "MessageBox.h"
#include "foundation/Settings.h"
#include "kit/ColorButton.h"
#include "kit/JColorDlg.h"
#include "kit/ModalRun.h"
#include "kit/ArrowSpin.h"
#include "ui/UiTestSupport.h"
#include "view/MapSettingsDlg.h"

namespace map_settings_test {

namespace {

// The exact text Format gives for untouched settings: a fixed order of keys, colours as red, green
// and blue, and a space after each entry, the last included. The bkc entry holds only while the
// junction pane's colour setting is at its default.
constexpr const char* kDefaultText =
    "vbt=3 vbc=0,0,255 at=2 ac=0,0,255 bkc=255,255,192 c0=0,255,0 c1=255,0,0 c2=0,0,0 "
    "c3=0,192,0 c4=241,216,188 c5=0,128,255 c6=128,0,255 c7=255,255,0 c8=255,0,255 "
    "c9=255,66,0 ";

// Sets the junction pane's colour for one scope and puts the old text back at its end. Settings
// are shared by the whole program, so without this the later tests would find another bkc than the
// one in kDefaultText.
class BackgroundSetting {
public:
    explicit BackgroundSetting(const char* value) : m_old(GetSettings()[SettingNo::JxnWndColor].value)
    {
        GetSettings()[SettingNo::JxnWndColor].value = value;
    }
    ~BackgroundSetting() { GetSettings()[SettingNo::JxnWndColor].value = m_old; }

private:
    CString m_old;
};

TEST(MapSettings, DefaultsGiveTheStoredDefaultTextAndAnEmptyTextKeepsThem)
{
    MapSettings settings;
    EXPECT_EQ(settings.Format(), CString(kDefaultText));
    settings.Parse("");
    EXPECT_EQ(settings.Format(), CString(kDefaultText));

    // The background follows the junction pane's colour.
    BackgroundSetting back("1193046"); // 0x123456
    // The setting is read when the object is made, so this needs a new MapSettings; the one above
    // keeps its colour.
    EXPECT_EQ(MapSettings().backgroundColor, COLORREF(0x123456));
}

// Each row is parsed over the defaults, so every key the text does not name shows its default in
// the expected text. In the second row C12 sets c1, as the 2 is passed over. In the third ac=200
// gives 200,0,0, and at without a value gives 0.
TEST(MapSettings, ParseReadsEachKey)
{
    struct Case {
        const char* text;
        const char* expected; // the text after parsing over the defaults
    };
    const Case cases[] = {
        // Written text comes back; the pane's own "show" is skipped.
        {"show=4095 vbt=5 vbc=1,2,3 at=7 ac=4,5,6 bkc=7,8,9 c0=10,11,12 c9=13,14,15 ",
         "vbt=5 vbc=1,2,3 at=7 ac=4,5,6 bkc=7,8,9 c0=10,11,12 c1=255,0,0 c2=0,0,0 c3=0,192,0 "
         "c4=241,216,188 c5=0,128,255 c6=128,0,255 c7=255,255,0 c8=255,0,255 c9=13,14,15 "},
        // Capital keys; only the digit after the c counts; unknown keys and
        // a bare c are ignored.
        {"VBT=9 C12=1,1,1 Cx=2,2,2 c=3,3,3 zz=1",
         "vbt=9 vbc=0,0,255 at=2 ac=0,0,255 bkc=255,255,192 c0=0,255,0 c1=1,1,1 c2=0,0,0 "
         "c3=0,192,0 c4=241,216,188 c5=0,128,255 c6=128,0,255 c7=255,255,0 c8=255,0,255 "
         "c9=255,66,0 "},
        // No number reads 0; an empty colour is black, a short one keeps 0s.
        {"vbt=abc at vbc= ac=200",
         "vbt=0 vbc=0,0,0 at=0 ac=200,0,0 bkc=255,255,192 c0=0,255,0 c1=255,0,0 c2=0,0,0 "
         "c3=0,192,0 c4=241,216,188 c5=0,128,255 c6=128,0,255 c7=255,255,0 c8=255,0,255 "
         "c9=255,66,0 "},
    };
    for (const Case& c : cases) {
        MapSettings settings;
        settings.Parse(c.text);
        EXPECT_EQ(settings.Format(), CString(c.expected)) << c.text;
    }
}

// --- the preview

wxImage Preview(const MapSettings& values)
{
    wxBitmap bitmap(160, 160, 24);
    {
        // The inner block ends the memory DC before the bitmap is read. wxWidgets wants a bitmap
        // released from its DC before it is used elsewhere.
        wxMemoryDC dc(bitmap);
        DrawMapPreview(dc, CRect(0, 0, 160, 160), values);
    }
    return bitmap.ConvertToImage();
}

COLORREF ImagePixel(const wxImage& image, int x, int y)
{
    // Puts the three channels together as a COLORREF, so a pixel can be compared directly with the
    // colours in the settings.
    return RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

TEST(MapSettings, PreviewDrawsBackgroundBoxAndArrow)
{
    MapSettings values;
    values.backgroundColor = RGB(10, 20, 30);
    values.viewBoxColor = RGB(200, 0, 0);
    values.arrowColor = RGB(0, 200, 0);
    values.arrowThickness = 4;
    const wxImage image = Preview(values);
    // The box spans 40..120 across and, raised by 10, 30..110 down; the
    // arrow runs from (110, 56) to (50, 136).
    EXPECT_EQ(ImagePixel(image, 3, 3), values.backgroundColor);
    EXPECT_EQ(ImagePixel(image, 40, 70), values.viewBoxColor);
    EXPECT_EQ(ImagePixel(image, 80, 30), values.viewBoxColor);
    // A box that had not been raised would have its lower side here, at 120.
    EXPECT_EQ(ImagePixel(image, 80, 120), values.backgroundColor);
    // Halfway along the arrow: 80 lies midway between 110 and 50, and 96 midway between 56 and
    // 136. The next check, at 80,70, is inside the box but clear of the arrow, so it shows the box
    // is not filled.
    EXPECT_EQ(ImagePixel(image, 80, 96), values.arrowColor);
    EXPECT_EQ(ImagePixel(image, 80, 70), values.backgroundColor);
}

// --- the dialog

class MapSettingsDlgTest : public ::testing::Test {
protected:
    // The dialogs need a parent, so a small frame is shown first. Pump lets the pending window
    // events run before a test goes on.
    void SetUp() override
    {
        owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(40, 40), wxSize(200, 100));
        owner->Show();
        uitest::Pump();
    }
    void TearDown() override
    {
        // Destroy on a frame only marks it for deletion, which then happens in the event loop,
        // hence the Pump after it.
        owner->Destroy();
        uitest::Pump();
    }

    static void Select(CMapSettingsDlg& d, int index)
    {
        auto* choice = d.GetDlgItemAs<wxChoice>(IDC_MS_MARKER);
        // SetSelection changes the choice without sending an event, so the event a user's pick
        // would cause is built and sent by hand. Without it the dialog would not notice the new
        // marker.
        choice->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, IDC_MS_MARKER);
        event.SetEventObject(choice);
        event.SetInt(index);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    static COLORREF ButtonColor(CMapSettingsDlg& d, int id)
    {
        return d.GetDlgItemAs<CColorButton>(id)->GetColor();
    }

    wxFrame* owner = nullptr;
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
};

// The values go in through Exchange with true and come out with false. DoModal does not return
// until the dialog closes, so the steps on the open dialog are handed to Answer beforehand and run
// while it is showing.
TEST_F(MapSettingsDlgTest, EditsMarkersThicknessAndColoursThroughTheControls)
{
    MapSettings record;
    record.Parse("vbt=4 c2=1,2,3 c5=4,5,6");
    CMapSettingsDlg dlg(owner);
    dlg.Exchange(record, true);
    // The record sets only c2 and c5, so marker 0, the one selected at first, still has its
    // default colour.
    EXPECT_EQ(dlg.markerButtonColor, MapSettings::DefaultMarkerColor(0));

    dialogs.Answer([](wxDialog& d) {
        auto& map = dynamic_cast<CMapSettingsDlg&>(d);
        EXPECT_TRUE(map.initialised);
        EXPECT_EQ(d.GetTitle(), "Map View Settings");
        auto* choice = map.GetDlgItemAs<wxChoice>(IDC_MS_MARKER);
        ASSERT_EQ(choice->GetCount(), 10u);
        EXPECT_EQ(choice->GetString(9), "Linked Tracks");
        EXPECT_EQ(choice->GetSelection(), 0);
        EXPECT_EQ(map.GetDlgItemText(IDC_MS_BOX_WIDTH), CString("4"));
        auto* arrows = map.GetDlgItemAs<CArrowSpin>(IDC_MS_BOX_SPIN);
        ASSERT_NE(arrows, nullptr);
        EXPECT_EQ(arrows->GetMin(), 1);
        EXPECT_EQ(arrows->GetMax(), 16);
        // The arrows step on from the thickness shown, into the edit and the preview.
        EXPECT_EQ(arrows->GetValue(), 4);
        arrows->Step(1);
        EXPECT_EQ(map.GetDlgItemText(IDC_MS_BOX_WIDTH), CString("5"));
        EXPECT_EQ(map.CurrentValues().viewBoxThickness, 5);
        // Goes back to 4, which is why the final text has vbt=4 and not 5.
        arrows->Step(-1);

        // The marker button follows the selection.
        Select(map, 2);
        EXPECT_EQ(ButtonColor(map, IDC_MS_MARKER_COLOR), RGB(1, 2, 3));

        // A colour chosen for the selected marker; a cancelled chooser keeps it.
        ScriptedDialogs chooser;
        chooser.Answer([](wxDialog& c) {
            dynamic_cast<CJColorDlg&>(c).SetCurrentColor(RGB(90, 80, 70));
            uitest::ClickButton(c, IDOK);
        });
        uitest::ClickButton(map, IDC_MS_MARKER_COLOR);
        EXPECT_EQ(map.markerColors[2], RGB(90, 80, 70));
        chooser.Answer([](wxDialog& c) { uitest::ClickButton(c, IDCANCEL); });
        // The second answer cancels, so the arrow keeps the blue it came with.
        uitest::ClickButton(map, IDC_MS_ARROW_COLOR);
        EXPECT_EQ(map.arrowColor, RGB(0, 0, 255));

        // Typing a thickness is taken at once (the preview reads it).
        map.SetDlgItemText(IDC_MS_ARROW_WIDTH, "7");
        EXPECT_EQ(map.CurrentValues().arrowThickness, 7);
        uitest::ClickButton(map, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    MapSettings out;
    // Read into a new record, so each value in the text below came out of the dialog: 7 as typed,
    // c2 as chosen, and c5 carried through untouched from the record put in.
    dlg.Exchange(out, false);
    EXPECT_EQ(out.Format(),
              CString("vbt=4 vbc=0,0,255 at=7 ac=0,0,255 bkc=255,255,192 c0=0,255,0 c1=255,0,0 "
                      "c2=90,80,70 c3=0,192,0 c4=241,216,188 c5=4,5,6 c6=128,0,255 "
                      "c7=255,255,0 c8=255,0,255 c9=255,66,0 "));
}

// The question has three answers. Cancel leaves everything as it was, and Yes restores every
// default. No restores both thicknesses, the view box colour and the selected marker c2, while c5,
// changed but not on show, stays 4,5,6.
TEST_F(MapSettingsDlgTest, DefaultsResetAllOrOnlyTheSelectedMarker)
{
    const CString changed = "vbt=9 at=9 vbc=1,1,1 c2=1,2,3 c5=4,5,6";
    struct Case {
        int answer;
        const char* expected;
    };
    const Case cases[] = {
        {IDCANCEL, "vbt=9 vbc=1,1,1 at=9 ac=0,0,255 bkc=255,255,192 c0=0,255,0 c1=255,0,0 "
                   "c2=1,2,3 c3=0,192,0 c4=241,216,188 c5=4,5,6 c6=128,0,255 c7=255,255,0 "
                   "c8=255,0,255 c9=255,66,0 "},
        {IDYES, kDefaultText},
        // Every marker but the selected one keeps its colour.
        {IDNO, "vbt=3 vbc=0,0,255 at=2 ac=0,0,255 bkc=255,255,192 c0=0,255,0 c1=255,0,0 "
               "c2=0,0,0 c3=0,192,0 c4=241,216,188 c5=4,5,6 c6=128,0,255 c7=255,255,0 "
               "c8=255,0,255 c9=255,66,0 "},
    };
    for (const Case& c : cases) {
        MapSettings record;
        record.Parse(changed);
        // A new dialog and record for every answer, so that no round starts from values the one
        // before has reset.
        CMapSettingsDlg dlg(owner);
        dlg.Exchange(record, true);
        // Queued before the dialog opens, because clicking button 3 brings up the question at once
        // and waits for its answer.
        boxes.Answer(c.answer);
        dialogs.Answer([](wxDialog& d) {
            auto& map = dynamic_cast<CMapSettingsDlg&>(d);
            Select(map, 2);
            uitest::ClickButton(map, 3);
            // The controls show what was reset.
            EXPECT_EQ(ButtonColor(map, IDC_MS_MARKER_COLOR), map.markerColors[2]);
            EXPECT_EQ(map.GetDlgItemInt(IDC_MS_BOX_WIDTH), map.viewBoxThickness);
            uitest::ClickButton(map, IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        MapSettings out;
        dlg.Exchange(out, false);
        EXPECT_EQ(out.Format(), CString(c.expected)) << c.answer;
        // No does not mean leave it here, so the message has to say what it does.
        EXPECT_TRUE(boxes.LastText().Find("NO to reset visible items only") >= 0);
    }
}

} // namespace

// Checks the layout as it stands on screen: every child within the client area, no text over a
// control, and each of the two pix labels next to its own arrows. Only the dialog's direct
// children are looked at.
TEST_F(MapSettingsDlgTest, NoLabelLiesOverAControlAndEachPixStandsBesideItsArrows)
{
    MapSettings record;
    CMapSettingsDlg dlg(owner);
    dlg.Exchange(record, true);
    dialogs.Answer([](wxDialog& d) {
        uitest::Pump();
        const wxRect client(wxPoint(0, 0), d.GetClientSize());
        std::vector<wxWindow*> labels, controls;
        for (wxWindow* child : d.GetChildren()) {
            EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetLabel();
            // Static boxes go into neither list, because a frame is meant to surround controls and
            // would count as overlapping them.
            if (dynamic_cast<wxStaticText*>(child))
                labels.push_back(child);
            else if (!dynamic_cast<wxStaticBox*>(child))
                controls.push_back(child);
        }
        for (const wxWindow* label : labels)
            for (const wxWindow* control : controls)
                EXPECT_FALSE(label->GetRect().Intersects(control->GetRect()))
                    << label->GetLabel() << " over control " << control->GetId();
        // Each "pix" right of the arrows of its thickness, on their row.
        std::vector<wxRect> pix;
        for (const wxWindow* label : labels)
            if (label->GetLabel() == "pix")
                pix.push_back(label->GetRect());
        ASSERT_EQ(pix.size(), 2u);
        for (int spinId : {IDC_MS_BOX_SPIN, IDC_MS_ARROW_SPIN}) {
            const wxRect spin = d.FindWindow(spinId)->GetRect();
            // Beside means starting no further left than the right edge of the arrows, less than
            // 20 pixels from it, and sharing some height with them. The labels need not line up
            // exactly, so differences in font size do not fail the test.
            const bool beside = std::any_of(pix.begin(), pix.end(), [&spin](const wxRect& p) {
                return p.x >= spin.GetRight() && p.x - spin.GetRight() < 20 &&
                       p.y < spin.GetBottom() && p.GetBottom() > spin.y;
            });
            EXPECT_TRUE(beside) << spinId;
        }
        uitest::ClickButton(d, IDCANCEL);
    });
    // The result is of no interest, since the checks are made in the script above, which closes
    // the dialog with Cancel.
    dlg.DoModal();
}

} // namespace map_settings_test
