// The modal "Layout Link" dialog over the started program, run as the view
// runs it for a track and as the track properties run it for several: its
// document entries with the self link, Browse, Unlink, the refusals, names
// found whatever their case, and the note of a multiple selection.
#include "doc/DocTestFixture.h"

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "scriptui/SimulatedTyping.h"

#include "app/AppViewServices.h"
#include "kit/WxText.h"
#include "script/LayoutLinkDlg.h"
#include "view/ViewCommandServices.h"

namespace doctest {

namespace layout_link_dlg_test {

// Answers the file dialog and keeps what it was asked with.
struct FileAnswer : IFolderBrowser {
    // Takes the place of the program-wide folder browser for as long as the object lives, and the
    // destructor puts the remembered one back. Objects of this kind that overlap must therefore
    // end in the reverse order of their creation.
    FileAnswer() : previous(GetFolderBrowser()) { SetFolderBrowser(this); }
    ~FileAnswer() override { SetFolderBrowser(previous); }
    CString BrowseForFolder(const char*, const char*) override { return CString(); }
    // Opens no window: the arguments are stored for the test to compare, and the prepared answer
    // comes back as if the user had picked that file. Set answer before the dialog's Browse button
    // is pressed.
    CString AskFileName(const char* f, const char* ext, const char* initial, bool open) override
    {
        filter = f;
        extension = ext;
        start = initial;
        opened = open;
        return answer;
    }
    IFolderBrowser* previous;
    CString answer, filter, extension, start;
    bool opened = false;
};

// Each test starts with the layout "links" open and works on the second track of its list. Most go
// through EditTrack, which runs the real command while a responder plays the user; the last one
// builds the dialog itself.
class LayoutLinkDlgTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        doc = OpenActive("links");
        // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests use
        // doc, view and track without checking them again.
        ASSERT_NE(doc, nullptr);
        view = doc->GetFirstView();
        // Index 1 is the second track of the list. A test that sets a link through GetAt(1) is
        // thus changing this same object.
        track = dynamic_cast<Track*>(doc->GetLayout().GetTracks().GetTrackList().GetAt(1));
        ASSERT_NE(track, nullptr);
    }
    // The view's command on the track, the dialog driven by the responder.
    bool EditTrack(DialogResponder responder)
    {
        // The responder has to be in place before the command runs, because the modal call returns
        // only once the dialog has closed. It runs inside that call, so responders may capture a
        // test's locals by reference. The command returns true after OK and false after Cancel.
        dialogs.Answer(std::move(responder));
        return GetViewCommandServices().EditLayoutLink(*view, *track);
    }
    static wxComboBox& DocumentBox(wxDialog& d)
    {
        return *dynamic_cast<wxComboBox*>(d.FindWindow(IDC_LINK_DOCUMENT));
    }
    static wxTextCtrl& IdEdit(wxDialog& d) { return *dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_LINK_ID)); }
    // SetSelection changes the box without sending an event, so the event a user's choice would
    // cause is built and sent by hand. Without it the dialog's own reaction to the choice would
    // not run.
    static void ChooseEntry(wxDialog& d, int index)
    {
        wxComboBox& box = DocumentBox(d);
        box.SetSelection(index);
        wxCommandEvent event(wxEVT_COMBOBOX, IDC_LINK_DOCUMENT);
        event.SetEventObject(&box);
        // The event carries the row as well, so a handler that reads the index from the event and
        // one that asks the box get the same answer.
        event.SetInt(index);
        box.GetEventHandler()->ProcessEvent(event);
        Pump();
    }
    static void TypeInto(wxDialog& d, wxWindow& control, const char* text)
    {
        uitest::ClickAndType(d, control, text, true);
    }
    static void Press(wxDialog& d, int id)
    {
        // A fatal assertion leaves only this helper. A responder whose click failed carries on
        // with its next line, so the final Cancel or OK is still tried.
        ASSERT_TRUE(uitest::ClickButton(d, id));
        Pump();
    }

    // A member, so the scripted answers stay in force for the whole test, including tests that
    // open the dialog several times.
    ScriptedDialogs dialogs;
    CKZMDoc* doc = nullptr;
    CKZMView* view = nullptr;
    Track* track = nullptr;
};

TEST_F(LayoutLinkDlgTest, EntriesListOtherLayoutsThenTheSelfLink)
{
    const fs::path other = dir.Path() / "other.kzm";
    MakeLayoutFile(other, "other");
    ASSERT_NE(Open(other), nullptr);
    // Opening the second layout came last, so the first view is activated again before the command
    // runs on its track.
    view->Activate(true);
    Pump();

    std::vector<wxString> entries;
    wxString proposedId;
    ASSERT_TRUE(EditTrack([&](wxDialog& d) {
        for (unsigned i = 0; i < DocumentBox(d).GetCount(); ++i)
            entries.push_back(DocumentBox(d).GetString(i));
        proposedId = IdEdit(d).GetValue();
        EXPECT_FALSE(d.FindWindow(IDC_LINK_MULTIPLE)->IsShown());
        // The self link is the last entry, so its index follows from the count: with two entries
        // it is 1.
        ChooseEntry(d, static_cast<int>(entries.size()) - 1);
        // The list entry reads "Self Link (links.kzm)", yet the box must show the bare "Self Link"
        // once it is chosen. The dialog makes that change in answer to the selection event, and
        // the bare text is what the track stores.
        EXPECT_EQ(DocumentBox(d).GetValue(), "Self Link");
        Press(d, IDOK);
    }));
    EXPECT_EQ(entries, (std::vector<wxString>{"other.kzm", "Self Link (links.kzm)"}));
    EXPECT_EQ(proposedId, "A");
    EXPECT_TRUE(track->HasLink());
    EXPECT_EQ(track->GetLinkLayoutName(), "Self Link");
    EXPECT_EQ(track->GetLinkTrackRef(), "A");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(LayoutLinkDlgTest, LinkedTargetsJoinTheEntriesOnceWhateverTheirCase)
{
    const fs::path first = dir.Path() / "first.kzm";
    const fs::path second = dir.Path() / "second.kzm";
    MakeLayoutFile(first, "first");
    MakeLayoutFile(second, "second");
    // Only the first file is opened. The second exists on disk alone, so it can enter the list
    // only through the track that links to it.
    ASSERT_NE(Open(first), nullptr);
    view->Activate(true);
    Pump();
    // The layout names its targets as a case-blind system wrote them.
    Tracks& t = doc->GetLayout().GetTracks();
    // "FIRST.KZM" names the layout that is already open as first.kzm. Comparing with case would
    // list it twice; the expected result has three entries, not four.
    ASSERT_TRUE(dynamic_cast<Track*>(t.GetTrackList().GetAt(0))->SetLink("X", "FIRST.KZM"));
    ASSERT_TRUE(dynamic_cast<Track*>(t.GetTrackList().GetAt(1))->SetLink("Y", "Second.kzm"));

    std::vector<wxString> entries;
    wxString shown;
    EXPECT_FALSE(EditTrack([&](wxDialog& d) {
        for (unsigned i = 0; i < DocumentBox(d).GetCount(); ++i)
            entries.push_back(DocumentBox(d).GetString(i));
        shown = DocumentBox(d).GetValue();
        Press(d, IDCANCEL);
    }));
    EXPECT_EQ(entries, (std::vector<wxString>{"first.kzm", "second.kzm", "Self Link (links.kzm)"}));
    // The track's own target shows as the file found beside the layout.
    EXPECT_EQ(shown, "second.kzm");
    // Cancel leaves the stored name in its old spelling: the box showed "second.kzm", but the
    // track still holds "Second.kzm".
    EXPECT_EQ(track->GetLinkLayoutName(), "Second.kzm");
}

TEST_F(LayoutLinkDlgTest, BrowseOffersLayoutsAndShowsTheChosenFileBesideTheLayout)
{
    const fs::path other = dir.Path() / "other.kzm";
    MakeLayoutFile(other, "other");
    // Must outlive the EditTrack call, since Browse asks the installed object for the file while
    // the dialog is running.
    FileAnswer files;
    files.answer = other.string().c_str();
    ASSERT_TRUE(EditTrack([&](wxDialog& d) {
        Press(d, IDC_LINK_BROWSE);
        // The answer was a full path, but a file in the layout's own folder is shown by its name
        // alone. The stored link is checked below against the full path.
        EXPECT_EQ(DocumentBox(d).GetValue(), "other.kzm");
        TypeInto(d, IdEdit(d), "T7");
        Press(d, IDOK);
    }));
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText().c_str();
    EXPECT_EQ(files.filter, "Velmorantis (*.kzm)|*.kzm|All files (*.*)|*.*|");
    EXPECT_EQ(files.extension, ".kzm");
    EXPECT_TRUE(files.opened);
    EXPECT_EQ(track->GetLinkTrackRef(), "T7");
    EXPECT_EQ(track->GetLinkLayoutName(), CString(other.string().c_str()));
}

TEST_F(LayoutLinkDlgTest, UnlinkThenOkRemovesTheLink)
{
    const fs::path other = dir.Path() / "other.kzm";
    MakeLayoutFile(other, "other");
    ASSERT_TRUE(track->SetLink("B", other.string().c_str()));
    // OK with both fields empty is accepted and removes the link, so the command returns true.
    // Filling just one of the two is what gets refused.
    ASSERT_TRUE(EditTrack([&](wxDialog& d) {
        EXPECT_EQ(IdEdit(d).GetValue(), "B");
        EXPECT_EQ(DocumentBox(d).GetValue(), "other.kzm");
        EXPECT_TRUE(d.FindWindow(IDC_LINK_UNLINK)->IsEnabled());
        Press(d, IDC_LINK_UNLINK);
        EXPECT_EQ(IdEdit(d).GetValue(), "");
        EXPECT_EQ(DocumentBox(d).GetValue(), "");
        EXPECT_FALSE(d.FindWindow(IDC_LINK_UNLINK)->IsEnabled());
        Press(d, IDOK);
    }));
    EXPECT_FALSE(track->HasLink());
}

TEST_F(LayoutLinkDlgTest, RefusesHalfLinksAndMissingFilesAndStaysOpen)
{
    const fs::path missing = dir.Path() / "nowhere.kzm";
    const struct {
        const char* document;
        const char* id;
        // Held as a CString because the third message is put together at run time from the
        // temporary folder's path; a plain pointer into that temporary would dangle.
        CString message;
    } cases[] = {
        {"", "X", "Invalid link: both document and ID fields must be filled"},
        {"Self Link", "", "Invalid link: both document and ID fields must be filled"},
        {"nowhere.kzm", "X", CString("Linked file does not exist: ") + missing.string().c_str()},
    };
    for (const auto& c : cases) {
        // Forgets the previous case's message, so that LastText below can come only from this
        // round.
        boxes.Clear();
        bool stayed = false;
        EXPECT_FALSE(EditTrack([&](wxDialog& d) {
            DocumentBox(d).ChangeValue(c.document);
            IdEdit(d).ChangeValue(c.id);
            Press(d, IDOK);
            // Read straight after OK, while the responder is still running: a refused OK must
            // leave the dialog on the screen. The Cancel that follows is needed to end the modal
            // call.
            stayed = d.IsShown();
            Press(d, IDCANCEL);
        }));
        EXPECT_TRUE(stayed) << c.document;
        EXPECT_EQ(boxes.LastText(), c.message) << c.document;
        EXPECT_FALSE(track->HasLink());
    }
}

TEST_F(LayoutLinkDlgTest, TypedNameIsFoundWhateverItsCase)
{
    // Layouts written on a case-blind system name their partners freely.
    const fs::path other = dir.Path() / "Other.kzm";
    // The file on disk is "Other.kzm" and the typed name is "OTHER.KZM". The stored link must
    // carry the spelling found on disk, as a full path.
    MakeLayoutFile(other, "other");
    ASSERT_TRUE(EditTrack([&](wxDialog& d) {
        TypeInto(d, DocumentBox(d), "OTHER.KZM");
        Press(d, IDOK);
    }));
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText().c_str();
    EXPECT_EQ(track->GetLinkLayoutName(), CString(other.string().c_str()));
}

TEST_F(LayoutLinkDlgTest, SeveralTracksWithDifferentValues)
{
    const struct {
        const char* document;
        const char* id;
        bool note;
        const char* shown;
    } cases[] = {
        {"--", "--", true, "<multiple selection>"},
        {"Self Link", "--", true, "Self Link"},
        {"--", "C", false, "<multiple selection>"},
    };
    for (const auto& c : cases) {
        // Built directly with the values as a caller with several tracks passes them; no track
        // goes in. "--" stands for a value that differs between the tracks, and document and ID
        // can each be "--" independently.
        CLayoutLinkDlg dialog(*doc, c.document, c.id, &Frame());
        bool noteShown = false, idEnabled = false;
        wxString shown;
        dialogs.Answer([&](wxDialog& d) {
            noteShown = d.FindWindow(IDC_LINK_MULTIPLE)->IsShown();
            // The label is compared in every round, even in the third, where the note itself stays
            // hidden.
            EXPECT_EQ(d.FindWindow(IDC_LINK_MULTIPLE)->GetLabel(),
                      "Multiple selection.\nCannot change Link ID.");
            idEnabled = IdEdit(d).IsEnabled();
            shown = DocumentBox(d).GetValue();
            Press(d, IDOK);
        });
        // OK must be accepted even though "--" names no file. For "--" with "C", the box shows
        // "<multiple selection>", but GetDocument has to return "--", not the text on display.
        EXPECT_EQ(dialog.DoModal(), IDOK) << c.document << c.id;
        EXPECT_EQ(noteShown, c.note);
        EXPECT_EQ(idEnabled, !c.note);
        EXPECT_EQ(shown, c.shown);
        // The caller gets its values back unchanged; no track was touched.
        EXPECT_EQ(dialog.GetDocument(), c.document);
        EXPECT_EQ(dialog.GetLinkId(), c.id);
        EXPECT_FALSE(track->HasLink());
    }
}

} // namespace layout_link_dlg_test

} // namespace doctest
