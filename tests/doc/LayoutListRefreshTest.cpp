// The layout list (File > Open Layout) opened right after a layout was
// saved into its folder: the new layout is listed at once, chosen, and
// its thumbnail shown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/listctrl.h>

#include "content/ChooserPage.h"
#include "content/ChooserPreview.h"
#include "content/ChooserSheet.h"
#include "content/FavItemsList.h"
#include "doc/DocTestFixture.h"
#include "foundation/Filename.h"
#include "kit/CommandIds.h"
#include "kit/ModalRun.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"

namespace doctest {

// Saves a new document into the Layouts folder, then runs the open command with a scripted answer
// that inspects the modal chooser while it is up. The chosen item, the selected row and the
// preview must all agree on the saved file.
TEST_F(DocTest, TheLayoutListShowsALayoutJustSavedIntoItsFolderWithItsThumbnail)
{
    const fs::path folder = fs::path(RemoveTrailingBackslash(GetAppDataFolder()).c_str()) / "Layouts";
    const fs::path saved = folder / "Just Saved.kzm";
    const fs::path thumbnail = folder / "Just Saved_t.jpg";
    // The program's list of the folder was read when it started.
    ASSERT_FALSE(fs::exists(saved));
    CKZMDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->DoSave(CString(saved.string().c_str()), true));
    // The list starts on the active layout, so the new document is made active before the command
    // runs.
    doc->GetFirstView()->Activate(true);
    Pump();

    ScriptedDialogs dialogs;
    // A failed ASSERT in the lambda leaves only the lambda; this flag separately proves that the
    // dialog came up.
    bool answered = false;
    dialogs.Answer([&](wxDialog& dialog) {
        answered = true;
        auto* sheet = dynamic_cast<CChooserSheet*>(&dialog);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(uitest::WaitUntilPlaced(dialog));
        CChooserPage& page = sheet->GetLocalPage();
        const FavItem* chosen = page.GetSelectedItem();
        ASSERT_NE(chosen, nullptr) << "no layout chosen";
        EXPECT_EQ(fs::path(ToInternalSeparators(chosen->path).c_str()), saved);
        wxListCtrl& list = *page.GetList();
        // Searching from -1 includes row 0; a result of -1 means no row is selected.
        const long row = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        ASSERT_GE(row, 0);
        EXPECT_EQ(list.GetItemText(row, 3).utf8_string(), "Just Saved.kzm");
        EXPECT_TRUE(uitest::SettleUntil([&] { return page.GetPreview()->HasPicture(); }));
        EXPECT_EQ(page.GetPreview()->GetShownItem(), chosen);
        EXPECT_THAT(uitest::ReadabilityFaults(dialog), ::testing::IsEmpty());
        sheet->EndDialog(wxID_CANCEL);
    });
    FrameCommand(ID_OPEN_LAYOUT);
    EXPECT_TRUE(answered);
    Manager().CloseDocuments(true);
    Pump();
    // A leftover layout would fail the not-yet-there check on the next run. Removing a file that
    // does not exist just returns false.
    fs::remove(saved);
    fs::remove(thumbnail);
}

} // namespace doctest
