// The "Track Properties" window over the shipped sample layout, opened by
// the view's Object Properties command on the track under the mouse: a
// numeric label is asked about, refused with No, applied with Yes and
// undone.
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include "doc/DocTestFixture.h"
#include "doc/KZMDoc.h"
#include "kit/ModelessMgr.h"
#include "kit/WxText.h"
#include "props/TrackPropsDlg.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "ui/PictureCompare.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "undo/TaskMgr.h"
#include "view/KZMView.h"
#include "view/tools/Tool.h"

namespace trackpropssampletest {

namespace fs = std::filesystem;

class TrackPropsSampleTest : public doctest::DocTest {};

TEST_F(TrackPropsSampleTest, ANumericLabelIsRefusedThenKeptAndUndone)
{
    const fs::path p = dir.Path() / "Sample.kzm";
    fs::copy_file(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", p);
    CKZMDoc* doc = Open(p);
    ASSERT_TRUE(doc);
    CKZMView* view = doc->GetFirstView();
    ASSERT_TRUE(view);
    view->Activate(true);
    Tracks& tracks = doc->GetLayout().GetTracks();
    ASSERT_GT(tracks.GetTrackList().GetCount(), 0);
    auto* track = dynamic_cast<Track*>(tracks.GetTrackList().GetAt(0));
    ASSERT_TRUE(track);
    const CString label = track->GetTag();

    // The mouse rests on the track.
    Tool* previous = SetCurrentTool(FindTool(ToolKind::Edit));
    GetCurrentTool().SetView(view);
    GetCurrentTool().hoverNumber = track->id;
    GetCurrentTool().hoverKind = HIT_TRACK;
    doctest::RunCommand(*view, 32974);
    GetCurrentTool().hoverNumber = -1;
    GetCurrentTool().hoverKind = 0;
    SetCurrentTool(previous);
    doctest::Pump();
    auto* dialog = dynamic_cast<TrackPropsExDlg*>(view->GetModelessMgr()->FindDialog(IDD_TRACK_PROPS_EX));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->IsShown());
    dialog->Move(40, 40);
    uitest::Settle();
    uitest::ComparePictureWithFixture(uitest::Shot(*dialog), "track_props_sample");
    // The buttons keep the margin of the window's sides from its foot: the
    // window's lower edge (a resize handle's line under a desktop's frame)
    // reads as its edge, not as a line drawn under the buttons.
    wxWindow* ok = dialog->FindWindow(IDOK);
    wxWindow* visibility = dialog->FindWindow(1160); // the frame at the left edge
    ASSERT_TRUE(ok && visibility);
    const int sideMargin = visibility->GetPosition().x;
    EXPECT_GE(dialog->GetClientSize().y - ok->GetRect().GetBottom() - 1, sideMargin - 1) // rounding
        << "buttons end at " << ok->GetRect().GetBottom() << " of " << dialog->GetClientSize().y;
    const std::vector<std::string> faults = uitest::ReadabilityFaults(*dialog);
    EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);

    auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(IDC_TRK_LABEL));
    ASSERT_TRUE(edit);
    edit->SetValue("12");
    boxes.Answer(IDNO);
    uitest::ClickButton(*dialog, IDC_TRK_APPLY);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(track->GetTag(), label);
    boxes.Answer(IDYES);
    uitest::ClickButton(*dialog, IDC_TRK_APPLY);
    EXPECT_EQ(track->GetTag(), "12");
    ASSERT_TRUE(doc->UndoTask());
    doctest::Pump();
    EXPECT_EQ(track->GetTag(), label);
    EXPECT_EQ(FromWx(edit->GetValue()), label.IsEmpty() ? CString() : label) << "the window shows the undone label";
    view->GetModelessMgr()->CloseAll();
    doctest::Pump();
}

} // namespace trackpropssampletest
