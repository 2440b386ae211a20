// Anchoring controls to a resized window (never to a negative size), the
// smallest size from a marker control, and the resizable property sheet.
#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include "kit/DialogTemplates.h"
#include "kit/DlgItemResizer.h"
#include "kit/ModalRun.h"
#include "kit/ResizableSheet.h"
#include "ui/UiTestSupport.h"

using uitest::Pump;

namespace {

CRect RectOf(const wxWindow* w)
{
    const wxRect r = w->GetRect();
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

// A 400 x 300 window with one control at 100,50 - 200,80 per case.
class Resizer : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = new wxDialog(nullptr, wxID_ANY, "resize", wxPoint(20, 20), wxDefaultSize,
                                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        m_window->SetClientSize(400, 300);
        // A window with one child stretches it; the tests' windows have two.
        new wxStaticText(m_window, wxID_ANY, "", wxPoint(0, 0), wxSize(1, 1));
    }
    void TearDown() override
    {
        m_window->Destroy();
        Pump();
    }
    wxWindow* AddControl(const CRect& r = CRect(100, 50, 200, 80))
    {
        return new wxStaticText(m_window, wxID_ANY, "x", wxPoint(r.left, r.top), wxSize(r.Width(), r.Height()),
                                wxST_NO_AUTORESIZE);
    }
    void SetClient(int w, int h) { m_window->SetClientSize(w, h); }
    wxDialog* m_window = nullptr;
};

} // namespace

TEST_F(Resizer, AnchorFlagsMoveAndStretchControls)
{
    struct Case {
        int flags;
        CRect expected; // after growing the window from 400 x 300 to 600 x 360
    };
    const Case cases[] = {
        {ANCHOR_RIGHT | ANCHOR_BOTTOM, {300, 110, 400, 140}},                             // 10
        {ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM, {100, 50, 400, 140}},   // 15
        {ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP, {100, 50, 400, 80}},                    // 7
        {ANCHOR_LEFT | ANCHOR_TOP, {100, 50, 200, 80}},                                   // 5
        {ANCHOR_PROP_LEFT | ANCHOR_PROP_RIGHT, {150, 50, 300, 80}},                       // 96
        {ANCHOR_PROP_TOP | ANCHOR_PROP_BOTTOM | ANCHOR_LEFT, {100, 60, 200, 96}},         // 385
        {ANCHOR_RIGHT | ANCHOR_PROP_LEFT | ANCHOR_TOP, {150, 50, 400, 80}},               // 38
    };
    for (const Case& c : cases) {
        SetClient(400, 300);
        wxWindow* control = AddControl();
        CDlgItemResizer resizer;
        resizer.AddItem(control, c.flags);
        EXPECT_EQ(resizer.GetReferenceWidth(), 400);
        SetClient(600, 360);
        resizer.Resize(m_window);
        EXPECT_EQ(RectOf(control), c.expected) << "flags " << c.flags;
        // Back to the reference size, every control is where it started.
        SetClient(400, 300);
        resizer.Resize(m_window);
        EXPECT_EQ(RectOf(control), CRect(100, 50, 200, 80)) << "flags " << c.flags;
        control->Destroy();
    }
}

// A window passing through a size far below the one it opened at, as a
// sheet does while the desktop frames it: the stretched control shrinks to
// nothing, never below (which the toolkit refuses with a critical message),
// and comes back whole.
TEST_F(Resizer, AWindowFarSmallerThanItOpenedGivesNoNegativeSize)
{
    wxWindow* control = AddControl();
    CDlgItemResizer resizer;
    resizer.AddItem(control, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    SetClient(40, 20);
    resizer.Resize(m_window);
    EXPECT_GE(control->GetSize().x, 0);
    EXPECT_GE(control->GetSize().y, 0);
    SetClient(400, 300);
    resizer.Resize(m_window);
    EXPECT_EQ(RectOf(control), CRect(100, 50, 200, 80));
}

TEST_F(Resizer, HideOutsideSuspendedDestroyedAndSavedLayout)
{
    wxWindow* edge = AddControl(CRect(300, 250, 390, 290));
    wxWindow* plain = AddControl();
    CDlgItemResizer resizer;
    resizer.AddItem(edge, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_HIDE_OUTSIDE);
    resizer.AddItem(plain, 0); // flags 0 register nothing
    EXPECT_EQ(resizer.GetCount(), 1);

    // Shrunk so that the control no longer fits: hidden where it was.
    SetClient(350, 280);
    resizer.Resize(m_window);
    EXPECT_FALSE(edge->IsShown());
    EXPECT_EQ(RectOf(edge), CRect(300, 250, 390, 290));
    SetClient(400, 300);
    resizer.Resize(m_window);
    EXPECT_TRUE(edge->IsShown());

    // Suspended, nothing moves; a destroyed control is skipped.
    wxWindow* moving = AddControl();
    resizer.AddItem(moving, ANCHOR_RIGHT);
    resizer.SetSuspended(true);
    SetClient(500, 300);
    resizer.Resize(m_window);
    EXPECT_EQ(RectOf(moving), CRect(100, 50, 200, 80));
    resizer.SetSuspended(false);
    edge->Destroy();
    resizer.Resize(m_window);
    EXPECT_EQ(RectOf(moving), CRect(200, 50, 300, 80));

    // After the owner placed a control itself, SaveLayout makes that the reference.
    moving->SetSize(10, 10, 50, 20);
    resizer.SaveLayout(m_window);
    EXPECT_EQ(resizer.GetReferenceWidth(), 500);
    SetClient(520, 300);
    resizer.Resize(m_window);
    EXPECT_EQ(RectOf(moving), CRect(30, 10, 80, 30));
}

TEST_F(Resizer, MinimumSizeFromMarkerAndProportionalPlacement)
{
    wxWindow* marker = new wxStaticText(m_window, 1627, "", wxPoint(0, 0), wxSize(150, 90));
    marker->Hide();
    EXPECT_TRUE(SetMinTrackSizeFromControl(m_window, 1627));
    EXPECT_EQ(m_window->GetMinClientSize(), wxSize(150, 90));
    EXPECT_FALSE(SetMinTrackSizeFromControl(m_window, 4242));

    wxWindow* control = AddControl(CRect(100, 60, 200, 90));
    ScaleControlToRect(m_window, control, CRect(0, 0, 200, 150));
    EXPECT_EQ(RectOf(control), CRect(50, 30, 100, 45));
}

TEST_F(Resizer, ResizableSheetStretchesItsPageAndKeepsButtonsInTheCorner)
{
    static bool added = DialogTemplates::AddXrc(R"(<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="9201">
    <label>Page</label>
    <size>180,80d</size>
    <object class="wxStaticText" name="1300"><label>stretching</label><pos>7,7d</pos><size>166,66d</size></object>
  </object>
</resource>)", "resizer tests");
    ASSERT_TRUE(added);

    class CPage : public CResizablePropertyPage {
    public:
        CPage() : CResizablePropertyPage(9201) {}
        bool OnInitDialog() override
        {
            m_resizer.AddItem(this, 1300, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
            return CResizablePropertyPage::OnInitDialog();
        }
    };
    class CSheet : public CResizablePropertySheet {
    public:
        CSheet() : CResizablePropertySheet("Resizable") { AddPage(&page); }
        CString GetPositionKey() const override { return "Resizable_Sheet"; }
        CPage page;
    };

    ScriptedDialogs script;
    CSheet sheet;
    script.Answer([&](wxDialog& d) {
        EXPECT_TRUE(d.HasFlag(wxRESIZE_BORDER));
        const wxSize start = d.GetClientSize();
        EXPECT_EQ(d.GetMinClientSize(), start); // never smaller than it opened
        wxWindow* ok = d.FindWindow(IDOK);
        wxWindow* label = d.FindWindow(1300);
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(label, nullptr);
        const CRect okBefore = RectOf(ok);
        const CRect labelBefore = RectOf(label);
        CRect pageBefore;
        sheet.GetPageRect(pageBefore);

        d.SetClientSize(start.x + 120, start.y + 70);
        uitest::PumpUntil([&] { return RectOf(ok).left == okBefore.left + 120; });
        CRect expected = okBefore;
        expected.OffsetRect(120, 70);
        EXPECT_EQ(RectOf(ok), expected);
        EXPECT_EQ(RectOf(sheet.GetBook()).Width(), pageBefore.Width() + 120);
        CRect pageAfter;
        sheet.GetPageRect(pageAfter);
        EXPECT_EQ(pageAfter.Size(), CSize(pageBefore.Width() + 120, pageBefore.Height() + 70));
        // The page's own control follows the page.
        EXPECT_TRUE(uitest::PumpUntil([&] { return RectOf(label).Width() == labelBefore.Width() + 120; }));
        EXPECT_EQ(RectOf(label).Height(), labelBefore.Height() + 70);
        d.EndModal(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
}
