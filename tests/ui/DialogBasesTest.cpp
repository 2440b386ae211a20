// The dialog bases: dialog font, templates, stored window positions, the
// modal run that tests answer, modeless windows and their manager, and
// property sheets.
#include <gtest/gtest.h>

#include <stdexcept>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "MessageBox.h"
#include "Profile.h"
#include "foundation/Settings.h"
#include "kit/DialogFont.h"
#include "kit/DialogTemplates.h"
#include "kit/FontableDialog.h"
#include "kit/FontablePropSheet.h"
#include "kit/ModalRun.h"
#include "kit/ModelessMgr.h"
#include "kit/WindowPos.h"
#include "ui/UiTestSupport.h"

using uitest::Pump;

namespace {

// Templates of the tests' own dialogs and pages.
const char* const kTestTemplates = R"(<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxDialog" name="9001">
    <title>Fixed</title>
    <size>120,60d</size>
    <style>wxCAPTION|wxSYSTEM_MENU|wxCLOSE_BOX</style>
    <object class="wxTextCtrl" name="1005"><pos>7,7d</pos><size>106,13d</size></object>
    <object class="wxButton" name="1"><label>OK</label><pos>7,40d</pos><size>50,14d</size><default>1</default></object>
    <object class="wxButton" name="2"><label>Cancel</label><pos>63,40d</pos><size>50,14d</size></object>
  </object>
  <object class="wxDialog" name="9002">
    <title>Sizable</title>
    <size>150,80d</size>
    <style>wxDEFAULT_DIALOG_STYLE|wxRESIZE_BORDER</style>
    <object class="wxListCtrl" name="1365"><pos>7,7d</pos><size>136,50d</size><style>wxLC_REPORT</style></object>
    <object class="wxButton" name="1"><label>OK</label><pos>93,62d</pos><size>50,14d</size></object>
  </object>
  <object class="wxPanel" name="9101">
    <label>First</label>
    <size>160,60d</size>
    <object class="wxCheckBox" name="1200"><label>Checked</label><pos>7,7d</pos><size>80,10d</size></object>
  </object>
  <object class="wxPanel" name="9102">
    <label>Second</label>
    <size>200,90d</size>
    <object class="wxTextCtrl" name="1201"><pos>7,7d</pos><size>100,13d</size></object>
  </object>
</resource>)";

// Each test starts with no stored window positions, font setting 0 and a new owner frame, so
// dialogs open at 8 points and in their own size unless the test says otherwise.
class DialogBases : public ::testing::Test {
protected:
    // The templates are registered once and shared by the tests of this fixture, which refer to
    // them by the numbers 9001, 9002, 9101 and 9102.
    static void SetUpTestSuite() { ASSERT_TRUE(DialogTemplates::AddXrc(kTestTemplates, "tests")); }
    void SetUp() override
    {
        // Several tests use the keys Probe_Dialog and List_Dialog, so a rectangle left by one
        // would place the dialogs of the next.
        DeleteProfileEntry(kWindowPosSection, nullptr);
        SetDialogFontSize(0);
        m_owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(300, 200));
    }
    void TearDown() override
    {
        // wxWidgets puts off the deletion of a top-level window until the event loop is idle;
        // pumping here finishes it before the next test makes its own frame.
        m_owner->Destroy();
        Pump();
    }
    wxFrame* m_owner = nullptr;
};

// A positioned dialog whose deletion and OK handling the tests count.
class CProbeDialog : public CModelessDialog {
public:
    // The counters belong to the test and may be null. They are pointers because a modeless dialog
    // can delete itself, and the count has to be readable after the object is gone.
    CProbeDialog(int templateId, wxWindow* parent, int* deleted = nullptr, int* oks = nullptr)
        : CModelessDialog(templateId, parent), m_deleted(deleted), m_oks(oks) {}
    ~CProbeDialog() override
    {
        if (m_deleted)
            ++*m_deleted;
    }
    CString GetPositionKey() const override { return "Probe_Dialog"; }
    void DoDataExchange(CDataExchange& dx) override
    {
        // Template 9002 has no control 1005, so the exchange is skipped when the probe is opened
        // with that template.
        if (GetDlgItem(1005))
            DDX_Text(dx, 1005, m_text);
    }
    void OnOK() override
    {
        // Counted before the base class runs, because its handling of OK can start the closing of
        // this dialog.
        if (m_oks)
            ++*m_oks;
        CModelessDialog::OnOK();
    }
    CString m_text;

private:
    int* m_deleted;
    int* m_oks;
};

// The sizable counterpart of the probe: its stored entry carries the column widths of list 1365
// after the rectangle. The nine default widths answer when there is no entry yet.
class CListDialog : public CPositionedDialog {
public:
    CListDialog() : CPositionedDialog(9002, nullptr) {}
    CString GetPositionKey() const override { return "List_Dialog"; }
    bool HasListColumns() const override { return true; }
    wxListCtrl* GetColumnList() const override { return GetDlgItemAs<wxListCtrl>(1365); }
    CString GetDefaultColumnWidths() const override { return "70, 70, 70, 100, 70, 55, 55, 55, 140"; }
};

class CProbeSheet : public CModelessPropertySheet {
public:
    CProbeSheet(const CString& caption, wxWindow* parent, int* deleted = nullptr)
        : CModelessPropertySheet(caption, parent), m_deleted(deleted)
    {
        // The page is added in the constructor's body because m_first, being a member, is
        // constructed after the base class and could not be handed to it earlier.
        AddPage(&m_first);
    }
    ~CProbeSheet() override
    {
        if (m_deleted)
            ++*m_deleted;
    }
    CString GetPositionKey() const override { return "Probe_Sheet"; }
    CPropertyPage m_first{9101};

private:
    int* m_deleted;
};

// Right and bottom are position plus size, so they lie one past the last pixel: a window at (40,
// 30) of 200 by 100 gives (40, 30, 240, 130). That is the form FormatWindowPos is given.
CRect ScreenRectOf(const wxWindow& w)
{
    const wxRect r = w.GetScreenRect();
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

} // namespace

// One setting drives two font texts, for dialogs and for message boxes. The cases cover the listed
// steps, numbers outside them and text that is no number.
TEST(DialogFont, SettingChoosesSizeAndFace)
{
    struct Case {
        const char* setting;
        const char* dialog;
        const char* box;
    };
    // Steps 0, 1 and 2 give 8, 10 and 12 points. Both 7 and -1 end at the largest, 14, while
    // "large" and an empty value are treated as step 0.
    const Case cases[] = {
        {"0", "8,0,0,0,MS Shell Dlg", "14,0,0,0,Segoe UI"},
        {"1", "10,0,0,0,MS Shell Dlg", "18,0,0,0,Segoe UI"},
        {"2", "12,0,0,0,MS Shell Dlg", "23,0,0,0,Segoe UI"},
        {"7", "14,0,0,0,MS Shell Dlg", "28,0,0,0,Segoe UI"},
        {"-1", "14,0,0,0,MS Shell Dlg", "28,0,0,0,Segoe UI"},
        {"large", "8,0,0,0,MS Shell Dlg", "14,0,0,0,Segoe UI"},
        {"", "8,0,0,0,MS Shell Dlg", "14,0,0,0,Segoe UI"},
    };
    for (const Case& c : cases) {
        // The text is put straight into the setting because SetDialogFontSize takes a number and
        // could not store "large" or an empty value.
        GetSettings()[SettingNo::VLDlgFontSize].value = c.setting;
        EXPECT_STREQ(DialogFontSpec(false).c_str(), c.dialog) << c.setting;
        EXPECT_STREQ(DialogFontSpec(true).c_str(), c.box) << c.setting;
    }
    SetDialogFontSize(2);
    EXPECT_STREQ(GetSettings()[SettingNo::VLDlgFontSize].value.c_str(), "2");
    // The Windows dialog face is the desktop's own font at the set size.
    const wxFont font = GetDialogFont();
    EXPECT_EQ(font.GetPointSize(), 12);
    EXPECT_EQ(font.GetFaceName(), wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName());
    // The settings are shared by the whole program, so the step goes back to 0 for tests that do
    // not set it themselves.
    SetDialogFontSize(0);
}

// Sizes and places in a template are in dialog units, which follow the dialog's font. The same
// template is therefore made at two font steps and each result compared with the dialog's own
// conversion to pixels.
TEST_F(DialogBases, TemplateMakesControlsWithTheirIdsInDialogUnitsOfTheFont)
{
    wxSize small, large;
    // Step 0 has to be among the passes, as its client size is kept in small and compared again
    // with the plain dialog at the end.
    for (int setting : {0, 3}) {
        SetDialogFontSize(setting);
        CProbeDialog dlg(9001, m_owner);
        ASSERT_TRUE(dlg.CreateModeless());
        EXPECT_EQ(dlg.GetFont().GetPointSize(), setting == 0 ? 8 : 14);
        EXPECT_EQ(dlg.GetTitle(), "Fixed");
        auto* edit = dlg.GetDlgItemAs<wxTextCtrl>(1005);
        auto* ok = dlg.GetDlgItemAs<wxButton>(1);
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(dlg.GetDlgItem(2), nullptr);
        EXPECT_EQ(ok->GetLabel(), "OK");
        EXPECT_EQ(ok->GetPosition(), dlg.ConvertDialogToPixels(wxPoint(7, 40)));
        EXPECT_EQ(dlg.GetClientSize(), dlg.ConvertDialogToPixels(wxSize(120, 60)));
        (setting == 0 ? small : large) = dlg.GetClientSize();
    }
    // The fonts are 14 and 8 points, a ratio of 1.75. Asking for more than 1.5 leaves room for the
    // rounding of font metrics.
    EXPECT_GT(large.x, small.x * 3 / 2);
    EXPECT_GT(large.y, small.y * 3 / 2);

    // Without the dialog font a template keeps its own 8-point face.
    SetDialogFontSize(3);
    CProbeDialog plain(9001, m_owner);
    // Create is called directly here, unlike CreateModeless above. The setting is still 3, so 8
    // points and the small client size show that the setting played no part.
    ASSERT_TRUE(plain.Create(9001, m_owner));
    EXPECT_EQ(plain.GetFont().GetPointSize(), 8);
    EXPECT_EQ(plain.GetClientSize(), small);
}

TEST_F(DialogBases, MissingTemplateMakesNoWindow)
{
    // No template has the number 4242. A modal run reports this with -1, which differs from both
    // IDOK and IDCANCEL, and the modeless way with false; neither leaves a window handle behind.
    CProbeDialog dlg(4242, m_owner);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_FALSE(dlg.CreateModeless());
    EXPECT_EQ(dlg.GetHandle(), nullptr);
}

TEST_F(DialogBases, ModalRunIsAnsweredByTheTest)
{
    // One script serves the three runs below. Answers are queued before DoModal, which does not
    // return until the dialog has ended, and each run adds an entry to Shown.
    ScriptedDialogs script;
    {
        // The responder types into the edit and presses OK; the value arrives.
        CProbeDialog dlg(9001, m_owner);
        dlg.m_text = "old";
        script.Answer([](wxDialog& d) {
            auto* edit = dynamic_cast<wxTextCtrl*>(d.FindWindow(1005));
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->GetValue(), "old");
            edit->SetValue("typed");
            // The click is handed to the button's own handler, so it needs neither the mouse nor
            // an active window. As a command event it travels up from the button to the dialog,
            // where id 1 means OK.
            wxCommandEvent click(wxEVT_BUTTON, 1);
            click.SetEventObject(d.FindWindow(1));
            d.FindWindow(1)->GetEventHandler()->ProcessEvent(click);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // The value reached m_text through DoDataExchange when OK was handled; the responder
        // touched nothing but the control.
        EXPECT_STREQ(dlg.m_text.c_str(), "typed");
    }
    {
        // With no answer queued the dialog is cancelled, as with Escape.
        CProbeDialog dlg(9001, m_owner);
        dlg.m_text = "kept";
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_STREQ(dlg.m_text.c_str(), "kept");
    }
    {
        // A responder that leaves the dialog open is ended by the watchdog.
        script.SetTimeout(200); // short: the dialog is meant to stay open
        CProbeDialog dlg(9001, m_owner);
        script.Answer([](wxDialog&) {});
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // The three entries are the answered run, the cancelled one and this one. IDCANCEL alone
        // would not tell the last two apart, so timedOut is checked as well.
        ASSERT_EQ(script.Shown().size(), 3u);
        EXPECT_TRUE(script.Shown().back().timedOut);
        EXPECT_EQ(script.Shown().front().id, 9001);
    }
}

TEST_F(DialogBases, EnterPressesDefaultButtonAndEscapeCancels)
{
    // Template 9001 marks button 1 as the default, which is what makes Enter end the run with
    // IDOK.
    ScriptedDialogs script;
    CProbeDialog dlg(9001, m_owner);
    script.Answer([](wxDialog& d) {
        // With the focus in the edit field, Enter cannot count as a press of a focused button; it
        // has to be passed on to the default one.
        d.FindWindow(1005)->SetFocus();
        wxKeyEvent enter(wxEVT_CHAR_HOOK);
        enter.m_keyCode = WXK_RETURN;
        d.GetEventHandler()->ProcessEvent(enter);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// F1 presses the Help button on show: of a book only the current page's,
// and nothing when every Help button is hidden or disabled.
TEST_F(DialogBases, F1PressesTheHelpButtonOnShow)
{
    // A plain wxDialog is enough, since HandleDialogKey takes any dialog. It holds three Help
    // buttons: one on each notebook page and one of its own below the book.
    auto* dlg = new wxDialog(m_owner, wxID_ANY, "Help", wxDefaultPosition, wxSize(300, 260));
    auto* book = new wxNotebook(dlg, wxID_ANY, wxPoint(0, 0), wxSize(300, 150));
    std::vector<int> pressed;
    for (int page = 0; page < 2; ++page) {
        auto* panel = new wxPanel(book);
        new wxButton(panel, wxID_HELP, "Help", wxPoint(10, 10));
        book->AddPage(panel, page ? "Second" : "First");
        // The handler sits on the panel and gets the click as it travels up from the button. The
        // page number is captured by value because the loop variable is gone when the handler
        // runs.
        panel->Bind(wxEVT_BUTTON, [&pressed, page](wxCommandEvent&) { pressed.push_back(page); });
    }
    auto* own = new wxButton(dlg, IDHELP, "Help", wxPoint(10, 200));
    own->Bind(wxEVT_BUTTON, [&pressed](wxCommandEvent&) { pressed.push_back(IDHELP); });
    dlg->Show();
    Pump();
    const auto f1 = [&] {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_F1;
        return HandleDialogKey(*dlg, key, [] {});
    };

    // Two Help buttons are on show now, the dialog's own and that of the first page; the dialog's
    // own is the one pressed.
    EXPECT_TRUE(f1());
    own->Hide();
    book->SetSelection(1);
    EXPECT_TRUE(f1());
    book->SetSelection(0);
    EXPECT_TRUE(f1());
    // The second page's Help button is still enabled, but its page is not the current one, so F1
    // finds nothing to press and returns false.
    book->GetPage(0)->FindWindow(wxID_HELP)->Disable();
    EXPECT_FALSE(f1());
    // One entry for each call that returned true, in order: the dialog's own button, then the
    // second page, then the first. The last call added nothing.
    EXPECT_EQ(pressed, (std::vector<int>{IDHELP, 1, 0}));
    dlg->Destroy();
}

// An entry holds top, left, bottom, right, while CRect takes left, top, right, bottom. So
// "10,20,110,220" becomes CRect(20, 10, 220, 110), and formatting swaps the pairs back.
TEST(WindowPos, EntryTextAndKeepingOnScreen)
{
    CString extra = "untouched";
    EXPECT_EQ(ParseWindowPos("10,20,110,220", &extra), CRect(20, 10, 220, 110));
    EXPECT_TRUE(extra.IsEmpty());
    EXPECT_EQ(ParseWindowPos("10,20,110,220, 5,6,7", &extra), CRect(20, 10, 220, 110));
    // The extra text is what follows the fourth comma, unchanged, which is why the blank before
    // the 5 is still there.
    EXPECT_STREQ(extra.c_str(), " 5,6,7");
    EXPECT_EQ(ParseWindowPos("10,20", &extra), CRect(20, 10, 0, 0)); // missing numbers are 0
    EXPECT_STREQ(FormatWindowPos(CRect(20, 10, 220, 110), "").c_str(), "10,20,110,220");
    EXPECT_STREQ(FormatWindowPos(CRect(20, 10, 220, 110), "70,80").c_str(), "10,20,110,220,70,80");

    // The screen size is passed in, so these cases do not depend on the display the tests run on.
    const CSize screen(1280, 1024);
    struct Case {
        CRect stored, expected;
    };
    // A rectangle not wholly inside is centred with its size kept. For the third case, 300 by 200,
    // left is (1280 - 300) / 2 = 490 and top is (1024 - 200) / 2 = 412. In the fourth, crossing
    // two edges is enough: 200 by 100 goes to (540, 462).
    const Case cases[] = {
        {{100, 100, 400, 300}, {100, 100, 400, 300}},       // inside: unchanged
        {{0, 0, 1280, 1024}, {0, 0, 1280, 1024}},           // touching the edges counts as inside
        {{2000, 100, 2300, 300}, {490, 412, 790, 612}},     // on a monitor no longer there
        {{1200, -50, 1400, 50}, {540, 462, 740, 562}},      // partly outside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeepOnScreen(c.stored, screen), c.expected);
        EXPECT_EQ(KeepOnScreen(c.stored, screen).Size(), c.stored.Size());
    }
}

TEST_F(DialogBases, PositionIsStoredAndComesBack)
{
    // The expected centre is worked out from the first display, so the numbers hold on any screen
    // narrower than the stored right edge of 3500.
    const wxRect screen = wxDisplay(0u).GetGeometry();
    {
        // A fixed-border dialog takes only the stored corner.
        WriteProfileString(kWindowPosSection, "Probe_Dialog", "100,150,900,950");
        // The entry describes 800 by 800 pixels at left 150, top 100. The probe's template has no
        // resize border, so its size from the template has to stay.
        auto* dlg = new CProbeDialog(9001, m_owner);
        ASSERT_TRUE(dlg->CreateModeless());
        // Taken before the dialog is shown, so that the stored rectangle has had no chance to
        // change it.
        const wxSize size = dlg->GetSize();
        dlg->Show();
        Pump();
        EXPECT_EQ(dlg->GetPosition(), wxPoint(150, 100));
        EXPECT_EQ(dlg->GetSize(), size);

        // Hidden and shown again, it returns to the stored place.
        dlg->Move(300, 310);
        // The move was not saved, so the entry still says top 100, left 150, and showing the
        // dialog again applies that.
        dlg->Hide();
        dlg->Show();
        Pump();
        EXPECT_EQ(dlg->GetPosition(), wxPoint(150, 100));

        // Saving writes top, left, bottom, right.
        dlg->Move(40, 30);
        // The window system may carry out a move later; pumping first makes sure the new place is
        // the one saved.
        Pump();
        dlg->SavePosition();
        const CRect r = ScreenRectOf(*dlg);
        EXPECT_STREQ(GetProfileString(kWindowPosSection, "Probe_Dialog").c_str(),
                     FormatWindowPos(r, "").c_str());
        EXPECT_EQ(r.TopLeft(), CPoint(40, 30));
        dlg->Destroy();
        Pump();
    }
    {
        // A sizable dialog takes the whole rectangle; one stored off the
        // screen is centred with its size.
        WriteProfileString(kWindowPosSection, "List_Dialog", "100,3000,400,3500");
        // The entry is 500 wide and 300 high with its left edge at 3000. On a display of 1280 by
        // 1024 the centred corner would be (390, 362).
        CListDialog dlg;
        ASSERT_TRUE(dlg.CreateModeless());
        dlg.Show();
        Pump();
        const CRect r = ScreenRectOf(dlg);
        EXPECT_EQ(r.Size(), CSize(500, 300));
        EXPECT_EQ(r.TopLeft(), CPoint(screen.width / 2 - 250, screen.height / 2 - 150));

        // Maximised, closing leaves the previous entry as it was.
        const CString before = GetProfileString(kWindowPosSection, "List_Dialog");
        dlg.Maximize();
        Pump();
        // Maximising is a request that a window manager may ignore or that has no effect without
        // one, so the check is made only when it took effect.
        if (dlg.IsMaximized()) {
            dlg.SavePosition();
            EXPECT_STREQ(GetProfileString(kWindowPosSection, "List_Dialog").c_str(), before.c_str());
        }
        dlg.Hide();
    }
}

TEST_F(DialogBases, ColumnWidthsAreStoredAfterTheRectangle)
{
    CListDialog dlg;
    ASSERT_TRUE(dlg.CreateModeless());
    // SetUp removed the stored entries, so these widths come from GetDefaultColumnWidths.
    const std::vector<int> defaults = dlg.GetSavedColumnWidths();
    EXPECT_EQ(defaults, (std::vector<int>{70, 70, 70, 100, 70, 55, 55, 55, 140}));

    auto* list = dlg.GetDlgItemAs<wxListCtrl>(1365);
    ASSERT_NE(list, nullptr);
    // The template's list has no columns of its own; these two supply the widths that SavePosition
    // writes.
    list->AppendColumn("a", wxLIST_FORMAT_LEFT, 40);
    list->AppendColumn("b", wxLIST_FORMAT_LEFT, 90);
    dlg.Show();
    Pump();
    dlg.SavePosition();
    // Only the end of the entry is compared, because the rectangle before it depends on the
    // desktop.
    EXPECT_TRUE(GetProfileString(kWindowPosSection, "List_Dialog").Right(6) == ",40,90");
    // With an entry present its two widths are returned as they are; they are not filled up to
    // nine from the defaults.
    EXPECT_EQ(dlg.GetSavedColumnWidths(), (std::vector<int>{40, 90}));

    // An entry written when the list had 8 columns gives 9: the 7th twice.
    WriteProfileString(kWindowPosSection, "List_Dialog", "1,2,3,4,10,20,30,40,50,60,70,80");
    EXPECT_EQ(dlg.GetSavedColumnWidths(), (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 70, 80}));
    dlg.Hide();
}

// Dialogs are known to the manager by template number. The counter follows four deletions in turn:
// the refused second dialog, the one closed by the user, the one that could not be made and the
// one left for CloseAll.
TEST_F(DialogBases, ModelessMgrKeepsOneDialogPerTemplate)
{
    ModelessMgr mgr(m_owner);
    int deleted = 0;
    int oks = 0;
    auto* first = new CProbeDialog(9001, m_owner, &deleted, &oks);
    wxDialog* shown = mgr.OpenDialog(first);
    ASSERT_EQ(shown, first);
    shown->Show();
    shown->Hide(); // a hidden one is still the open instance

    auto* second = new CProbeDialog(9001, m_owner, &deleted, &oks);
    // OpenDialog takes over the object it is given. When the template is already open it deletes
    // the new object and returns the open one, so a caller must go on with the returned pointer
    // and not with its own.
    EXPECT_EQ(mgr.OpenDialog(second), first);
    EXPECT_EQ(deleted, 1); // the second object is gone
    EXPECT_EQ(mgr.FindDialog(9001), first);
    EXPECT_EQ(mgr.FindDialog(9002), nullptr);
    EXPECT_EQ(mgr.GetCount(), 1);

    // Another template is a second window; ShowAll shows both.
    auto* other = new CProbeDialog(9002, m_owner, &deleted, &oks);
    ASSERT_EQ(mgr.OpenDialog(other), other);
    mgr.ShowAll(true);
    EXPECT_TRUE(first->IsShown());
    EXPECT_TRUE(other->IsShown());
    mgr.ShowAll(false);
    EXPECT_FALSE(first->IsShown());

    // Closing from the caption runs the dialog's OK: the owner forgets it
    // at once and the object deletes itself.
    first->Show();
    // Close goes through CProbeDialog::OnOK. The manager has dropped the dialog by the time the
    // call returns, but the object is deleted during the Pump below, after which first must not be
    // used.
    first->Close();
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(mgr.FindDialog(9001), nullptr);
    EXPECT_EQ(mgr.GetCount(), 1);
    Pump();
    EXPECT_EQ(deleted, 2);

    // A template that cannot be made is not registered.
    EXPECT_EQ(mgr.OpenDialog(new CProbeDialog(4242, m_owner, &deleted)), nullptr);
    // This object is gone without a Pump, unlike a dialog whose window had been made.
    EXPECT_EQ(deleted, 3);

    mgr.CloseAll();
    // The count falls to 0 at once, while the deletion of the remaining dialog is checked after
    // the event loop has run.
    EXPECT_EQ(mgr.GetCount(), 0);
    Pump();
    EXPECT_EQ(deleted, 4);
}

// Sheets have no template number, so the manager finds them by caption: the whole text has to
// match, but not the case.
TEST_F(DialogBases, ModelessMgrMatchesSheetCaptionsExactlyIgnoringCase)
{
    ModelessMgr mgr(m_owner);
    int deleted = 0;
    auto* sheet = new CProbeSheet("Script Central", m_owner, &deleted);
    ASSERT_EQ(mgr.OpenSheet(sheet), sheet);
    EXPECT_EQ(sheet->GetParent(), m_owner);

    // The differing case still means the same sheet, so the new object is deleted and the open one
    // returned, as with dialogs.
    EXPECT_EQ(mgr.OpenSheet(new CProbeSheet("script CENTRAL", m_owner, &deleted)), sheet);
    EXPECT_EQ(deleted, 1);
    // A caption that is only the beginning of an open one is another sheet.
    auto* shorter = new CProbeSheet("Script", m_owner, &deleted);
    EXPECT_EQ(mgr.OpenSheet(shorter), shorter);
    EXPECT_EQ(mgr.FindSheet("Script"), shorter);
    EXPECT_EQ(mgr.FindSheet("SCRIPT CENTRAL"), sheet);
    // An empty caption finds nothing, though it could be taken as the beginning of both open ones.
    EXPECT_EQ(mgr.FindSheet(""), nullptr);
    EXPECT_EQ(mgr.GetCount(), 2);

    // Destroying a sheet tells the owner, which forgets it; Remove destroys.
    sheet->Destroy();
    // Checked before any Pump: the manager must forget a sheet as soon as its destruction starts,
    // or it could hand out a window about to go.
    EXPECT_EQ(mgr.GetCount(), 1);
    mgr.Remove(shorter);
    EXPECT_EQ(mgr.GetCount(), 0);
    Pump();
    // The three are the refused duplicate, the sheet destroyed directly and the one taken out by
    // Remove.
    EXPECT_EQ(deleted, 3);
}

TEST_F(DialogBases, SheetMakesPagesFromTemplatesAndInitialisesThemWhenShown)
{
    // One class serves both pages and counts how often each is initialised and applied. Its
    // members hold the values that the controls start from and that OK writes back.
    class CCountingPage : public CPropertyPage {
    public:
        using CPropertyPage::CPropertyPage;
        bool OnInitDialog() override
        {
            ++inits;
            return CPropertyPage::OnInitDialog();
        }
        void DoDataExchange(CDataExchange& dx) override
        {
            // Each template has just one of the two controls, 1200 in 9101 and 1201 in 9102, so
            // the template number decides which exchange is made.
            if (GetTemplateId() == 9101)
                DDX_Check(dx, 1200, checked);
            else
                DDX_Text(dx, 1201, text);
        }
        bool OnApply() override
        {
            ++applies;
            return CPropertyPage::OnApply();
        }
        int inits = 0, applies = 0;
        bool checked = true;
        CString text = "page two";
    };
    // The pages are members and live as long as the sheet object, so their counters can still be
    // read after DoModal returns. The order of adding gives them the indexes 0 and 1.
    class CSheet : public CFontablePropSheet {
    public:
        CSheet() : CFontablePropSheet("Two Pages")
        {
            AddPage(&one);
            AddPage(&two);
        }
        CCountingPage one{9101};
        CCountingPage two{9102};
    };

    // Step 1 is 10 points, the size the responder expects of the sheet's font.
    SetDialogFontSize(1);
    ScriptedDialogs script;
    CSheet sheet;
    script.Answer([&](wxDialog& d) {
        EXPECT_EQ(d.GetFont().GetPointSize(), 10);
        EXPECT_EQ(sheet.one.inits, 1);
        EXPECT_EQ(sheet.two.inits, 0); // not shown yet
        auto* box = dynamic_cast<wxCheckBox*>(d.FindWindow(1200));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->GetValue());
        // This changes the control alone; the page's checked member follows when OK is handled,
        // which the test looks at after the run.
        box->SetValue(false);
        // Making the second page active is what initialises it. Both pages have been shown by the
        // time OK is pressed, and each is then applied once.
        EXPECT_TRUE(sheet.SetActivePage(1));
        EXPECT_EQ(sheet.two.inits, 1);
        // The sheet fits the largest page.
        EXPECT_GE(sheet.two.GetSize().x, d.ConvertDialogToPixels(wxSize(200, 90)).x);
        wxCommandEvent click(wxEVT_BUTTON, IDOK);
        click.SetEventObject(d.FindWindow(IDOK));
        d.FindWindow(IDOK)->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_FALSE(sheet.one.checked);
    EXPECT_EQ(sheet.one.applies, 1);
    EXPECT_EQ(sheet.two.applies, 1);
    // The caption comes from the label in template 9101, as the page was given no text in code.
    EXPECT_EQ(sheet.GetPage(0)->GetCaption(), CString("First"));
    SetDialogFontSize(0);
}

// The sheet's window exists before the page is added, so InsertPage has to make the page's window
// at once. The sheet's own list and the book must both count two pages.
TEST_F(DialogBases, InsertPageAddsToALiveSheetAndRefusesNull)
{
    auto* sheet = new CProbeSheet("Live", m_owner);
    ASSERT_TRUE(sheet->Create());
    auto* added = new CPropertyPage(9102);
    sheet->InsertPage(added);
    EXPECT_EQ(sheet->GetPageCount(), 2);
    EXPECT_EQ(sheet->GetBook()->GetPageCount(), 2u);
    // Control 1201 exists only in template 9102, so finding it shows that the new page was really
    // built inside the sheet.
    EXPECT_NE(sheet->FindWindow(1201), nullptr);
    EXPECT_THROW(sheet->InsertPage(nullptr), std::invalid_argument);

    // The stored extra text comes back with the rectangle.
    sheet->m_placementExtra = "3";
    sheet->Show();
    Pump();
    sheet->SavePosition();
    // Emptied so that the "3" seen after showing again can only have come from the stored entry.
    sheet->m_placementExtra.Empty();
    sheet->Hide();
    sheet->Show();
    EXPECT_STREQ(sheet->m_placementExtra.c_str(), "3");
    sheet->Destroy(); // the page made with new goes with the sheet
    Pump();
}

// Removing a page takes it out of the sheet's list and the book and hides it, but its window and
// the contents of its controls stay for a later AddPage.
TEST_F(DialogBases, ARemovedPageKeepsItsWindowAndComesBackAsItWas)
{
    auto* sheet = new CProbeSheet("Live", m_owner);
    ASSERT_TRUE(sheet->Create());
    auto* second = new CPropertyPage(9102);
    sheet->InsertPage(second);
    ASSERT_EQ(sheet->GetBook()->GetPageCount(), 2u);
    // The text is put in the control and in no member, so it can come back only if the same window
    // is used again.
    second->SetDlgItemText(1201, "kept");
    sheet->RemovePage(second);
    EXPECT_EQ(sheet->GetPageCount(), 1);
    EXPECT_EQ(sheet->GetBook()->GetPageCount(), 1u);
    EXPECT_FALSE(second->IsShown());
    sheet->AddPage(second);
    EXPECT_EQ(sheet->GetPageCount(), 2);
    EXPECT_EQ(sheet->GetBook()->GetPageCount(), 2u);
    EXPECT_EQ(second->GetDlgItemText(1201), "kept");
    // AddPage puts the returning page at the end, which is index 1 after the sheet's own first
    // page.
    EXPECT_EQ(sheet->GetPageIndex(second), 1);
    // Taken out again, its window still goes with the sheet's.
    sheet->RemovePage(second);
    sheet->Destroy();
    Pump();
}
