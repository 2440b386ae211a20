// The Preferences pages with number fields as a reader meets them: each spin
// button stands right beside its own field, inside the field's group box,
// apart from every other control, and a click on it steps that field only.
#include <cstdlib>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "doc/DocTestFixture.h"
#include "foundation/Settings.h"
#include "kit/ModalRun.h"
#include "kit/NumSpinCtrl.h"
#include "MessageBox.h"
#include "props/PrefsSheet.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "ui/UiTestSupport.h"

namespace prefslayouttest {

constexpr int kPreferencesCommand = 32817;

// Window ids of a spin button and of the number field it steps.
struct SpinField {
    int spin;
    int edit;
};

// One page to visit: its name for traces and screenshots, its index in the sheet, and its spin and
// field pairs.
struct PageCase {
    const char* name;
    int index;
    std::vector<SpinField> fields;
};

class PrefsLayoutTest : public doctest::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // Values are saved in catalogue order, since TearDown puts them back by the same index.
        for (const SettingEntry& e : GetSettings())
            m_saved.push_back(e.value);
        ASSERT_TRUE(OpenActive("prefslayout"));
        SetPrefsLastPage(0);
    }
    void TearDown() override
    {
        Settings& s = GetSettings();
        for (int n = 0; n < s.size(); ++n)
            s[n].value = m_saved[static_cast<size_t>(n)];
        SetPrefsLastPage(0);
        DocTest::TearDown();
    }

private:
    std::vector<CString> m_saved;
};

long FieldValue(wxWindow& page, int id)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(page.FindWindow(id));
    // The result stays -1 when the id names no text control on the page.
    long value = -1;
    if (edit)
        edit->GetValue().ToLong(&value);
    return value;
}

TEST_F(PrefsLayoutTest, SpinButtonsStandBesideTheirOwnFields)
{
    // Ids are unique only within a page: spin 1065 belongs to field 1071 on page 1 but to field
    // 1038 on page 4. Every lookup therefore starts from the active page, not from the sheet.
    const PageCase cases[] = {
        {"Operation", 1, {{1079, 1068}, {1065, 1071}, {1066, 1072}, {1064, 1030}}},
        {"Switches", 4, {{1114, 1113}, {1065, 1038}, {1064, 1037}}},
        {"Sound", 7, {{1216, 1215}, {1218, 1217}, {1220, 1219}}},
    };
    ScriptedDialogs script;
    bool ran = false;
    script.Answer([&](wxDialog& dialog) {
        ran = true;
        auto* sheet = dynamic_cast<CGPrefsSheet*>(&dialog);
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(uitest::WaitUntilPlaced(*sheet));
        for (const PageCase& c : cases) {
            SCOPED_TRACE(c.name);
            sheet->SetActivePage(c.index);
            wxWindow& page = *sheet->GetActivePage();
            ASSERT_TRUE(uitest::WaitUntilPlaced(page));
            uitest::SaveScreenshot(uitest::Shot(*sheet), wxString("prefs_spins_") + c.name);
            EXPECT_EQ(uitest::JoinFaults(uitest::ReadabilityFaults(*sheet)), "");
            for (const SpinField& f : c.fields) {
                SCOPED_TRACE(testing::Message() << "spin " << f.spin);
                auto* spin = dynamic_cast<CNumSpinCtrl*>(page.FindWindow(f.spin));
                wxWindow* edit = page.FindWindow(f.edit);
                ASSERT_TRUE(spin && edit);
                const wxRect e = edit->GetRect();
                const wxRect s = spin->GetRect();
                // GetRight is the last pixel inside the rectangle, so a field at x 10 with width
                // 40 ends at 49 and its spin must start at 50.
                EXPECT_EQ(s.x, e.GetRight() + 1) << "the spin starts where its field ends";
                // Halving whole heights rounds down, so the two middles may differ by one pixel.
                EXPECT_LE(std::abs((s.y + s.height / 2) - (e.y + e.height / 2)), 1) << "level with its field";

                // The mouse presses the spin's "+" half: its field, and no
                // other, counts one up.
                std::map<int, long> before;
                for (const SpinField& other : c.fields)
                    before[other.edit] = FieldValue(page, other.edit);
                // A field at its upper limit could not step up, so 10 or more is lowered to 5 and
                // the click must then give 6.
                if (before[f.edit] >= 10)
                    dynamic_cast<wxTextCtrl*>(edit)->SetValue("5");
                // Read again, because the line above may have changed the field since the
                // snapshot.
                before[f.edit] = FieldValue(page, f.edit);
                ASSERT_TRUE(uitest::WaitUntilPlaced(*spin));
                const wxRect screen = spin->GetScreenRect();
                wxUIActionSimulator sim;
                // A quarter of the width in from the right edge: a spin at x 100 with width 40 is
                // pressed at 129, right of its middle at 120.
                sim.MouseMove(wxPoint(screen.GetRight() - screen.width / 4, screen.y + screen.height / 2));
                uitest::Settle(100);
                sim.MouseClick();
                // Simulated input arrives through the event loop, so the new value is polled for
                // instead of read at once.
                EXPECT_TRUE(uitest::SettleUntil([&] { return FieldValue(page, f.edit) == before[f.edit] + 1; }))
                    << "the field shows " << FieldValue(page, f.edit) << ", was " << before[f.edit];
                for (const SpinField& other : c.fields)
                    if (other.edit != f.edit)
                        EXPECT_EQ(FieldValue(page, other.edit), before[other.edit]) << "field " << other.edit;
            }
        }
        uitest::ClickButton(dialog, IDCANCEL);
    });
    doctest::FrameCommand(kPreferencesCommand);
    // An ASSERT inside the responder leaves only the lambda, and a responder that is not called
    // checks nothing, so this flag is tested outside it.
    EXPECT_TRUE(ran) << "the sheet did not open";
}

} // namespace prefslayouttest
