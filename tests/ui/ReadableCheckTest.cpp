// The readability check finds each kind of fault a reader meets and passes a
// window laid out by sizers.
#include <functional>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/ReadableCheck.h"
#include "ui/UiTestSupport.h"

namespace {

// Runs the readability check against real dialogs, with one fresh dialog for each test. A test
// fills the dialog, by sizer or at fixed pixels, and then calls FaultsShown, which shows it and
// returns what the check found as one string. An empty string means the window passed; the tests
// for faults search the string for a piece of the expected line. Controls must be added before
// that call, because the check reads the window as it stands then.
class ReadableCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dialog = new wxDialog(nullptr, wxID_ANY, "readable", wxPoint(40, 40), wxDefaultSize);
        m_dialog->SetClientSize(300, 200);
    }
    void TearDown() override
    {
        // Destroying a top-level window only queues it for deletion, so events are pumped
        // afterwards.
        m_dialog->Destroy();
        uitest::Pump();
    }
    std::string FaultsShown()
    {
        m_dialog->Show();
        // A wait that fails marks the test but does not stop it: ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(uitest::PumpUntil([&] { return m_dialog->IsShownOnScreen(); }));
        return uitest::JoinFaults(uitest::ReadabilityFaults(*m_dialog));
    }
    wxDialog* m_dialog = nullptr;
};

TEST_F(ReadableCheck, PassesAWindowLaidOutBySizers)
{
    auto* rows = new wxBoxSizer(wxVERTICAL);
    rows->Add(new wxStaticText(m_dialog, wxID_ANY, "Default cars to pull:"), 0, wxALL, 4);
    rows->Add(new wxSpinCtrl(m_dialog, wxID_ANY, "10"), 0, wxALL, 4);
    rows->Add(new wxCheckBox(m_dialog, wxID_ANY, "Sound on"), 0, wxALL, 4);
    rows->Add(new wxButton(m_dialog, wxID_OK, "Close"), 0, wxALL, 4);
    m_dialog->SetSizerAndFit(rows);
    EXPECT_EQ(FaultsShown(), "");
}

TEST_F(ReadableCheck, NamesEachKindOfFault)
{
    struct Case {
        const char* what;
        std::function<void(wxDialog&)> build;
        // Other faults in the same result do not fail the case.
        const char* expected; // a piece of the fault's line
    };
    const Case cases[] = {
        {"a cut label", [](wxDialog& d) { new wxStaticText(&d, wxID_ANY, "Speed in km/h", {4, 4}, {30, 20}); },
         "text cut"},
        {"a cut button", [](wxDialog& d) { new wxButton(&d, wxID_ANY, "Generate First Switchlist", {4, 4}, {60, 30}); },
         "label cut"},
        {"a cut number", [](wxDialog& d) { new wxTextCtrl(&d, wxID_ANY, "1000", {4, 4}, {30, -1}); },
         "needs"},
        {"a control past the edge",
         [](wxDialog& d) { new wxButton(&d, wxID_ANY, "OK", {260, 4}, {90, 30}); }, "outside its parent"},
        {"two controls on each other",
         [](wxDialog& d) {
             // A covers x 4 to 94 and y 4 to 34; B starts at 50,10, so they share 44 x 24 pixels.
             new wxButton(&d, wxID_ANY, "A", {4, 4}, {90, 30});
             new wxButton(&d, wxID_ANY, "B", {50, 10}, {90, 30});
         },
         "lies over"},
        {"a control across a group box's frame",
         [](wxDialog& d) {
             // The box ends at x 154 and the button runs from 130 to 190, so it crosses the right
             // edge.
             new wxStaticBox(&d, wxID_ANY, "Speeds", {4, 4}, {150, 80});
             new wxButton(&d, wxID_ANY, "+", {130, 30}, {60, 30});
         },
         "stands out of its group box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one dialog, so a control left from the last case could add its fault to
        // this one.
        m_dialog->DestroyChildren();
        // A window with one child stretches it over the whole window.
        new wxStaticText(m_dialog, wxID_ANY, "", wxPoint(280, 180), wxSize(4, 4));
        c.build(*m_dialog);
        const std::string faults = FaultsShown();
        EXPECT_NE(faults.find(c.expected), std::string::npos) << faults;
        m_dialog->Hide();
    }
}

TEST_F(ReadableCheck, PassesALabelBrokenIntoTheLinesItHas)
{
    new wxStaticText(m_dialog, wxID_ANY, "", wxPoint(280, 180), wxSize(4, 4));
    const int line = m_dialog->GetTextExtent("W").y;
    // Wide enough for "Default cars" but not the whole text, which must wrap. Measuring keeps this
    // true for other fonts.
    const int width = m_dialog->GetTextExtent("Default cars").x + 4;
    new wxStaticText(m_dialog, wxID_ANY, "Default cars to pull", {4, 4}, {width, 2 * line + 2});
    EXPECT_EQ(FaultsShown(), "");
    m_dialog->Hide();
    // One line short.
    m_dialog->DestroyChildren();
    new wxStaticText(m_dialog, wxID_ANY, "", wxPoint(280, 180), wxSize(4, 4));
    // The width still forces two lines, but the height now holds one: with 16-pixel lines, 18
    // instead of 34.
    new wxStaticText(m_dialog, wxID_ANY, "Default cars to pull", {4, 4}, {width, line + 2});
    EXPECT_NE(FaultsShown().find("text cut"), std::string::npos);
}

TEST_F(ReadableCheck, NamesAWindowOffTheScreen)
{
    // Moved before it is shown, and without controls, so the window's own place is what is tested.
    m_dialog->Move(-200, -200);
    EXPECT_NE(FaultsShown().find("not whole on the screen"), std::string::npos);
}

} // namespace
