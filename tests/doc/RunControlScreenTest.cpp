// Rewind All as a user meets it on the shipped sample: chosen from the
// Tools menu by keys, its question comes up in a real box, which is read
// on the screen and answered with the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "common/WaitBound.h"
#include "doc/ViewTestFixture.h"
#include "kit/WxMessageBox.h"
#include "script/RewindPoint.h"
#include "script/TScriptMgr.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"
#include "trains/TrainPlacement.h"
#include "ui/ReadableCheck.h"
#include "undo/TaskMgr.h"

namespace doctest {

namespace {

bool& MenuOpened()
{
    static bool opened = false;
    return opened;
}

void NoteMenuOpened(wxMenuEvent& e)
{
    MenuOpened() = true;
    e.Skip();
}

// The menu of the bar opened with its Alt key, then Down to the command
// and Return; false when the command is not in it or the menu never opens.
bool ChooseFromMenu(CMainFrame& frame, const wxString& title, int altKey, int command)
{
    wxMenuBar* bar = frame.GetMenuBar();
    const int index = bar ? bar->FindMenu(title) : wxNOT_FOUND;
    if (index == wxNOT_FOUND)
        return false;
    wxMenu* menu = bar->GetMenu(static_cast<size_t>(index));
    menu->UpdateUI(&frame);
    int downs = -1;
    int steps = 0;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator() || !item->IsEnabled())
            continue;
        if (item->GetId() == UiIdForCommand(command)) {
            downs = steps;
            break;
        }
        ++steps;
    }
    if (downs < 0)
        return false;
    frame.Raise();
    frame.SetFocus();
    uitest::Settle(200);
    MenuOpened() = false;
    frame.Bind(wxEVT_MENU_OPEN, &NoteMenuOpened);
    wxUIActionSimulator keys;
    keys.Char(altKey, wxMOD_ALT);
    const bool up = uitest::SettleUntil([] { return MenuOpened(); });
    frame.Unbind(wxEVT_MENU_OPEN, &NoteMenuOpened);
    if (!up)
        return false;
    uitest::Settle(200);
    for (int i = 0; i < downs; ++i) {
        keys.Char(WXK_DOWN);
        uitest::Settle(30);
    }
    keys.Char(WXK_RETURN);
    return true;
}

void CollectTexts(wxWindow& parent, std::vector<wxStaticText*>& out)
{
    for (wxWindow* child : parent.GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child); text && text->IsShown() && !text->GetLabel().empty())
            out.push_back(text);
        CollectTexts(*child, out);
    }
}

// The program's real boxes; while one is up it is measured as it stands
// on the screen, then its button is clicked with the mouse.
class MeasuredBoxes : public IMessageBoxService {
public:
    explicit MeasuredBoxes(int button) : m_button(button), m_previous(GetMessageBoxService())
    {
        SetMessageBoxService(this);
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTick(); });
    }
    ~MeasuredBoxes() override
    {
        m_timer.Stop();
        SetMessageBoxService(m_previous);
    }
    MessageBoxAnswer Show(const MessageBoxRequest& request) override
    {
        shown.push_back(request.text);
        m_last = wxRect();
        m_still = 0;
        m_clicked = false;
        m_timer.Start(100);
        const MessageBoxAnswer answer = m_real.Show(request);
        m_timer.Stop();
        answers.push_back(answer.button);
        return answer;
    }

    std::vector<CString> shown;
    std::vector<int> answers;
    wxSize boxSize;
    int widestLine = 0;
    int charWidth = 0;
    int lines = 0;
    std::vector<std::string> faults;
    wxImage picture;

private:
    static wxDialog* OpenBox()
    {
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog->IsModal() && dialog->IsShownOnScreen())
                return dialog;
        return nullptr;
    }
    void OnTick()
    {
        wxDialog* box = OpenBox();
        if (!box || m_clicked)
            return;
        // Measured once the window manager has placed it and it stands still.
        const wxRect now = box->GetScreenRect();
        m_still = now == m_last ? m_still + 1 : 0;
        m_last = now;
        if (m_still < 3)
            return;
        boxSize = box->GetSize();
        charWidth = box->GetCharWidth();
        std::vector<wxStaticText*> texts;
        CollectTexts(*box, texts);
        lines = 0;
        widestLine = 0;
        for (wxStaticText* text : texts) {
            // The check box's own label is a static text in some themes.
            if (text->GetLabel().Find("again") != wxNOT_FOUND)
                continue;
            ++lines;
            widestLine = std::max(widestLine, text->GetSize().x);
        }
        faults = uitest::ReadabilityFaults(*box);
        picture = uitest::Shot(*box);
        wxWindow* button = box->FindWindow(m_button);
        if (!button)
            return;
        m_clicked = true;
        wxUIActionSimulator mouse;
        mouse.MouseMove(button->ClientToScreen(wxPoint(button->GetSize().x / 2, button->GetSize().y / 2)));
        mouse.MouseClick();
    }

    int m_button;
    IMessageBoxService* m_previous;
    CWxMessageBoxService m_real;
    wxTimer m_timer;
    wxRect m_last;
    int m_still = 0;
    bool m_clicked = false;
};

} // namespace

class RunControlScreenTest : public ViewTest {};

TEST_F(RunControlScreenTest, RewindAllAsksInABoxSizedToItsText)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    PlaceOnScreen(*view);
    ASSERT_TRUE(view->GetLayout()->HasAdvOps());
    MeasuredBoxes boxes(wxID_NO);
    ASSERT_TRUE(ChooseFromMenu(Frame(), "Tools", 'o', ID_REWIND_ALL));
    ASSERT_TRUE(uitest::SettleUntil([&] { return !boxes.answers.empty(); })) << "no box was answered";
    uitest::SaveScreenshot(boxes.picture, "rewind_all_box");

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].Find("This is an AO layout"), -1);
    EXPECT_EQ(boxes.answers[0], IDNO);
    EXPECT_FALSE(view->GetKZMDoc()->GetTaskMgr().CanUndo()) << "No rewinds nothing";
    // The question's long paragraph runs over several lines of a measure
    // a reader follows, and the box is no wider than its lines need.
    ASSERT_GT(boxes.charWidth, 0);
    EXPECT_GE(boxes.lines, 4);
    EXPECT_LE(boxes.widestLine, 75 * boxes.charWidth);
    EXPECT_LE(boxes.boxSize.x, boxes.widestLine + 20 * boxes.charWidth) << "box " << boxes.boxSize.x;
    EXPECT_TRUE(boxes.faults.empty()) << uitest::JoinFaults(boxes.faults);
}

// Rewind All puts the trains back and asks nothing more of the view: on a
// layout without operations (no active engine to show) the zoom and the
// scroll stay where the user left them.
TEST_F(RunControlScreenTest, RewindAllWithoutOperationsKeepsTheZoomAndTheScroll)
{
    CKZMView* view = OpenView(6000, 4000);
    ASSERT_NE(view, nullptr);
    PlaceOnScreen(*view);
    Layout& layout = *view->GetLayout();
    ASSERT_FALSE(layout.HasAdvOps());
    const int track = layout.GetTracks().GetTrackList().GetAt(0)->id;
    Train* train = AddTrainOfCars(layout, 1, {31, 32}, track, 400);
    layout.GetScripts().GetRewindPoint().GetPlacement().Capture(layout.GetTrains());
    for (Car& car : train->GetCars()) {
        TrkPos pos;
        pos.TrkPosOnTrack(&layout.GetTracks(), track, car.GetPos().GetDistFromStart() + 300, false);
        car.SetPosition(pos, true);
    }
    view->GetKZMDoc()->UpdateAllViews();
    view->SetZoom(0.7f);
    view->CenterOnLogicalPoint(CPoint(2500, 1800));
    uitest::Settle(300);
    const float zoom = view->GetZoomFactor();
    const CRect shown = view->GetVisibleRect();

    MeasuredBoxes boxes(wxID_NO);
    ASSERT_TRUE(ChooseFromMenu(Frame(), "Tools", 'o', ID_REWIND_ALL));
    // The rewind may put new train objects in place of the moved ones.
    const auto frontAt = [&] {
        Train* first = layout.GetTrains().GetTrainAt(0);
        return first && first->GetCarCount() > 0 ? first->GetCar(0)->GetPos().GetDistFromStart() : -1;
    };
    ASSERT_EQ(frontAt(), 700);
    ASSERT_TRUE(uitest::SettleUntil([&] { return frontAt() == 400; }))
        << "the train was not rewound";
    uitest::Settle(500);
    EXPECT_TRUE(boxes.shown.empty()) << "nothing to ask without operations";
    EXPECT_FLOAT_EQ(view->GetZoomFactor(), zoom);
    EXPECT_EQ(view->GetVisibleRect(), shown);
}

} // namespace doctest
