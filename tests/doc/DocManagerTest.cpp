// The document manager: the open dialog, module definitions, backups opened
// as layouts, Save All, and the look-ups of open documents, linked layouts
// and named windows.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/filehistory.h>

#include "app/MainFrame.h"
#include "doc/DocTestFixture.h"
#include "doc/Heartbeat.h"
#include "track/LayoutLinks.h"
#include "track/LayoutUnits.h"
#include "track/TrackFixtures.h"
#include "trains/SpeedController.h"
#include "view/KZMView.h"

namespace doctest {

namespace {

// Answers the open dialog with several files and keeps what it was shown.
struct MultiBrowser : Recorder {
    // Returns `chosen` as it stands, so an empty list acts as a cancelled dialog. The `Recorder`
    // base installs the object as the folder browser on construction, so declaring one is enough
    // to catch the next open command.
    std::vector<CString> AskFileNames(const char* filter, const char*, const char* initial) override
    {
        filters.push_back(filter);
        proposed.push_back(initial);
        return chosen;
    }
    std::vector<CString> chosen;
    std::vector<CString> filters;
};

// Notes whether the heartbeat was held while each box was shown.
struct HeldBoxes : ScriptedMessageBoxes {
    MessageBoxAnswer Show(const MessageBoxRequest& request) override
    {
        // The state is read before the base class answers, so each entry tells how things stood
        // when that box came up.
        heldWhileShown.push_back(IsTickSuspended());
        return ScriptedMessageBoxes::Show(request);
    }
    std::vector<bool> heldWhileShown;
};

// Counts the Module Manager requests.
struct ModuleRecorder : Recorder {
    void ShowModuleManager(CKZMDoc& doc) override { shownFor.push_back(&doc); }
    std::vector<CKZMDoc*> shownFor;
};

// The document manager is shared by all tests of the process, so files opened by earlier tests
// would otherwise decide where the dialog starts. Removing entry 0 until the count is zero empties
// the list; without a history nothing happens.
void ClearHistory()
{
    if (wxFileHistory* history = wxDocManager::GetDocumentManager()->GetFileHistory())
        while (history->GetCount() > 0)
            history->RemoveFileFromHistory(0);
}

// Goes straight to the document manager, not through the main window as `FrameCommand` does, and
// leaves it to the caller to pump the events that follow.
void Command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    GetKZMApp()->DocManager()->ProcessEvent(event);
}

CString PathText(const fs::path& p)
{
    return CString(p.string().c_str());
}

} // namespace

TEST_F(DocTest, TheOpenDialogOffersEveryReadableKindAndOpensAllTheFilesChosen)
{
    EXPECT_STREQ(kOpenFileFilter,
                 "Readable files|*.kzm;*.bmp;*.jpg;*.gif;*.png|Velmorantis (*.kzm)|*.kzm|"
                 "Bitmap (*.bmp)|*.bmp|Jpeg (*.jpg)|*.jpg|Gif (*.gif)|*.gif|Png (*.png)|*.png|"
                 "All files (*.*)|*.*||");
    std::vector<fs::path> files;
    // The names are deliberately out of alphabetical order: the comparison of `opened` below then
    // shows that layouts open in the order chosen, not sorted.
    for (const char* name : {"c.kzm", "a.kzm", "b.kzm"}) {
        files.push_back(dir.Path() / name);
        MakeLayoutFile(files.back(), name);
    }
    ClearHistory();
    MultiBrowser browser;
    for (const fs::path& p : files)
        browser.chosen.push_back(PathText(p));
    Command(wxID_OPEN);
    Pump();
    ASSERT_EQ(browser.filters.size(), 1u);
    EXPECT_STREQ(browser.filters[0].c_str(), kOpenFileFilter);
    // Nothing open and nothing recent: the data folder's layouts.
    EXPECT_EQ(browser.proposed[0], GetLayoutsFolder() + "/*.kzm");
    std::vector<CString> opened;
    for (CKZMDoc* doc : CKZMDoc::GetOpenDocuments())
        opened.push_back(doc->GetDocumentPath());
    EXPECT_EQ(opened, (std::vector<CString>{PathText(files[0]), PathText(files[1]),
                                            PathText(files[2])}));
    // The last file chosen, b.kzm, is the one remembered.
    EXPECT_EQ(GetLastLayoutPath(), PathText(files[2]));

    // With a layout open the dialog starts at its file; cancelled, it opens nothing.
    browser.chosen.clear();
    Command(wxID_OPEN);
    Pump();
    ASSERT_EQ(browser.proposed.size(), 2u);
    // A .kzm name without a star is a file, not a folder pattern such as the one proposed the
    // first time.
    EXPECT_NE(browser.proposed[1].Find(".kzm"), -1);
    EXPECT_EQ(browser.proposed[1].Find("*"), -1);
    EXPECT_EQ(CKZMDoc::GetOpenDocuments().size(), 3u);

    // Nothing open: the folder of the most recent file.
    Manager().CloseDocuments(true);
    Pump();
    Command(wxID_OPEN);
    ASSERT_EQ(browser.proposed.size(), 3u);
    // All three files lie in the same folder, so the result does not depend on which of them the
    // history lists first.
    EXPECT_EQ(browser.proposed[2], PathText(dir.Path()) + "/*.kzm");
}

TEST_F(DocTest, ALayoutOpenedFromItsBackupAsksForANameOnSave)
{
    const fs::path p = dir.Path() / "Kept.kzm";
    MakeLayoutFile(p, "Kept");
    CKZMDoc* doc = Open(p);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->WriteBackup());
    // The path is copied out while the document still exists; `doc` must not be used after
    // `CloseDocument` below.
    const fs::path backup(doc->GetBackupPath().c_str());
    ASSERT_TRUE(fs::exists(backup));
    doc->Modify(false);
    Manager().CloseDocument(doc, true);
    Pump();

    CKZMDoc* copy = Open(backup);
    ASSERT_NE(copy, nullptr);
    // The copy keeps the layout's name from the file's contents but takes no path from the backup,
    // so a save cannot silently write over it.
    EXPECT_TRUE(copy->GetDocumentPath().IsEmpty());
    EXPECT_EQ(copy->GetLayout().GetName(), "Kept");
    // Its answer queue is empty, so `AskFileName` returns an empty string, which the save takes as
    // a cancel.
    Recorder rec;
    copy->Modify(true);
    EXPECT_FALSE(copy->Save()); // the name dialog is cancelled
    EXPECT_EQ(rec.proposed.size(), 1u);
    // "_bak.kzm" is eight characters long, hence `Right(8)`: the proposed name must not be that of
    // a backup.
    EXPECT_NE(rec.proposed[0].Right(8), CString("_bak.kzm"));
    fs::remove(backup);
}

TEST_F(DocTest, SavingUnderAnotherExtensionProposesTheLayoutExtension)
{
    CKZMDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    // Name and saved mark together make the document look as if it had been saved as Plan.bmp,
    // though no such file is written. The modified mark then gives `Save` something to do.
    doc->SetFilename(wxString::FromUTF8((dir.Path() / "Plan.bmp").string()));
    doc->SetDocumentSaved(true);
    doc->Modify(true);
    Recorder rec;
    EXPECT_FALSE(doc->Save());
    ASSERT_EQ(rec.proposed.size(), 1u);
    EXPECT_EQ(rec.proposed[0], PathText(dir.Path() / "Plan.kzm"));
}

TEST_F(DocTest, AModuleDefinitionOpensInTheModuleManagerOfAnEmptyLayout)
{
    const fs::path module = dir.Path() / "Mod.kzm";
    MakeLayoutFile(module, "Mod");
    // The extension is in capitals, so the test also covers recognising it regardless of case. The
    // definition names Mod.kzm without a folder and lies beside it.
    const fs::path mdef = dir.Path() / "Set.MDEF";
    WriteAll(mdef, "<?xml version=\"1.0\"?>\n<modules><module filename=\"Mod.kzm\" id=\"1\" "
                   "branch=\"0\"/></modules>\n");
    ModuleRecorder rec;

    // An empty layout takes the modules.
    CKZMDoc* empty = New();
    ASSERT_NE(empty, nullptr);
    // Null is the expected result here: the definition is read into the open layout and does not
    // become a document, so the count stays at one.
    EXPECT_EQ(Manager().CreateDocument(wxString::FromUTF8(mdef.string()), wxDOC_SILENT), nullptr);
    EXPECT_EQ(CKZMDoc::GetOpenDocuments().size(), 1u);
    EXPECT_EQ(empty->GetModules().GetCount(), 1);
    EXPECT_EQ(rec.shownFor, std::vector<CKZMDoc*>{empty});

    // A layout with track keeps its own: a new blank layout is made for them.
    CKZMDoc* full = Open(module);
    ASSERT_NE(full, nullptr);
    // The active layout is the one considered for the modules, so `full` has to be active before
    // the definition is opened, or the empty layout could take them again.
    full->GetFirstView()->Activate(true);
    ASSERT_EQ(GetKZMApp()->GetActiveDoc(true), full);
    Manager().CreateDocument(wxString::FromUTF8(mdef.string()), wxDOC_SILENT);
    Pump();
    // The three are `empty`, `full` and the blank layout made for the modules; the pointer checks
    // below show that the manager was opened for the third.
    ASSERT_EQ(CKZMDoc::GetOpenDocuments().size(), 3u);
    EXPECT_EQ(full->GetModules().GetCount(), 0);
    ASSERT_EQ(rec.shownFor.size(), 2u);
    EXPECT_NE(rec.shownFor[1], full);
    EXPECT_NE(rec.shownFor[1], empty);
    EXPECT_EQ(rec.shownFor[1]->GetModules().GetCount(), 1);
    EXPECT_FALSE(GetKZMApp()->IsQuietNew());
}

TEST_F(DocTest, SaveAllHoldsTheHeartbeatWhileItAsks)
{
    CKZMDoc* a = New();
    CKZMDoc* b = New();
    ASSERT_TRUE(a && b);
    auto& manager = static_cast<CKZMDocManager&>(Manager());
    // Answering No twice asks about both layouts and lets the call succeed; a cancel at the first
    // box ends it with false, and the second layout is never asked about.
    const struct {
        std::vector<int> answers;
        bool result;
        size_t asked;
    } cases[] = {{{IDNO, IDNO}, true, 2}, {{IDCANCEL}, false, 1}};
    for (const auto& c : cases) {
        // Both are marked again in each pass, so every case starts with two modified layouts
        // whatever the one before left.
        a->Modify(true);
        b->Modify(true);
        HeldBoxes held;
        for (int answer : c.answers)
            held.Answer(answer);
        EXPECT_EQ(manager.SaveAllModified(), c.result);
        // One comparison checks two things: the number of boxes, and that the heartbeat was held
        // at each. The first case expects {true, true}, the second {true}.
        EXPECT_EQ(held.heldWhileShown, std::vector<bool>(c.asked, true));
        // The hold must end on the cancelled path as well as on the successful one.
        EXPECT_FALSE(IsTickSuspended());
    }
}

TEST_F(DocTest, OpenDocumentsAreFoundByLayoutTrainAndPath)
{
    const fs::path pa = dir.Path() / "Alpha.kzm";
    MakeLayoutFile(pa, "Alpha");
    CKZMDoc* a = Open(pa);
    CKZMDoc* b = New();
    ASSERT_TRUE(a && b);
    const int index = b->GetLayout().GetTrains().CreateTrain(true, false);
    // `CreateTrain` gives a position in the list, not the train's id, so the train is fetched by
    // index and its own `id` is used for the look-ups below.
    Train* train = b->GetLayout().GetTrains().GetTrainAt(index);
    ASSERT_NE(train, nullptr);
    Layout other;

    EXPECT_EQ(FindDocOfLayout(&a->GetLayout()), a);
    EXPECT_EQ(FindDocOfLayout(&other), nullptr);
    EXPECT_EQ(FindDocOfTrain(train), b);
    EXPECT_EQ(FindDocOfTrain(nullptr), nullptr);
    // The file was opened under its mixed-case path; finding it in capitals shows that case is
    // ignored.
    CString upper = PathText(pa);
    upper.MakeUpper();
    EXPECT_EQ(FindDocByPath(upper), a);
    EXPECT_EQ(FindDocByPath(""), nullptr);
    EXPECT_EQ(FindDocByPath(PathText(dir.Path() / "Beta.kzm")), nullptr);
    b->GetFirstView()->Activate(true);
    // "SelfLink" is no path but stands for the active layout, which is why `b` is activated first.
    EXPECT_EQ(FindDocByPath("SelfLink"), b);

    EXPECT_TRUE(TrainHasSingleCar(b->GetLayout(), train->id));
    // An id that no train has gives false, just as a train with several cars does.
    EXPECT_FALSE(TrainHasSingleCar(b->GetLayout(), train->id + 1));
    Car second;
    second.id = 999;
    second.SetLength(100);
    train->AddCar(second);
    EXPECT_FALSE(TrainHasSingleCar(b->GetLayout(), train->id));
    // The train now has two cars, one of them flagged, so one is left to count.
    train->GetCars()[0].flags |= CARF_CROSSING_LINK;
    EXPECT_EQ(CountCarsNotCrossing(*train), 1);
    SyncLinkPartner(train); // no link record: nothing happens
    SyncLinkPartner(nullptr);
}

TEST_F(DocTest, TheWaybillWindowIsFoundByItsKeyWithNoLayoutOpen)
{
    EXPECT_EQ(FindNamedWindow("Script Central"), nullptr);
    EXPECT_FALSE(IsNamedWindowVisible("waybill"));
    auto* waybill = new wxDialog(GetKZMApp()->MainFrame(), wxID_ANY, "Waybill");
    // `WaybillWindow()` returns a reference to the stored pointer, so the test can register its
    // own dialog without opening a layout.
    WaybillWindow() = waybill;
    EXPECT_EQ(FindNamedWindow("waybill"), waybill);
    // The window is registered but not yet shown: being found and being visible are separate
    // answers.
    EXPECT_FALSE(IsNamedWindowVisible("WayBill"));
    waybill->Show();
    EXPECT_TRUE(IsNamedWindowVisible("WAYBILL"));
    // The pointer is cleared before the dialog is destroyed, so no look-up can reach a dead
    // window.
    WaybillWindow() = nullptr;
    waybill->Destroy();
    Pump();
}

TEST_F(DocTest, TheOpenPartnerRoutineOpensOrFindsTheLinkedLayout)
{
    const fs::path partner = dir.Path() / "Partner.kzm";
    MakeLayoutFile(partner, "Partner");
    CKZMDoc* from = New();
    ASSERT_NE(from, nullptr);
    // The order of the cases matters, as they share the open documents: "opened" brings the count
    // from 1 to 2, and "found open" must then reuse that layout and leave it at 2. "flag set" is
    // refused although its file exists.
    const struct {
        const char* name;
        CString path;
        int flag;
        bool result;
        size_t docs;
    } cases[] = {
        {"flag set", PathText(partner), 1, false, 1},
        {"no partner", "", 0, false, 1},
        {"missing file", PathText(dir.Path() / "Gone.kzm"), 0, false, 1},
        {"opened", PathText(partner), 0, true, 2},
        {"found open", PathText(partner), 0, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutLink link;
        link.layoutA = &from->GetLayout();
        link.partnerPath = c.path;
        boxes.Answer(IDOK);
        EXPECT_EQ(OpenLinkedLayout(link, c.flag), c.result);
        EXPECT_EQ(CKZMDoc::GetOpenDocuments().size(), c.docs);
        CKZMDoc* found = FindDocByPath(PathText(partner));
        // A successful call fills in `layoutB` with the partner's layout; after a refused one it
        // stays null.
        EXPECT_EQ(link.layoutB, c.result && found ? &found->GetLayout() : nullptr);
        EXPECT_TRUE(GetDocOpenFlags().layoutLinkOpening);
    }
}

// A train that runs onto a layout link, under the real tick, opens the
// partner layout and is copied into it.
TEST_F(DocTest, ATrainReachingALinkIsHandedToThePartnerLayout)
{
    SettingGuard accel(SettingNo::AccelFactor);
    // With the factor at zero the train takes its speed at once instead of building it up over
    // many ticks.
    GetSettings().SetInt(SettingNo::AccelFactor, 0);
    const fs::path first = dir.Path() / "first.kzm";
    const fs::path second = dir.Path() / "second.kzm";
    MakeLayoutFile(first, "First", "", true);
    MakeLayoutFile(second, "Second", "", true);
    CKZMDoc* doc = Open(second);
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    int linked = 0;
    // Track ids are given out when the layout is built, so the linked track is found by looking
    // for its link. `MakeLayoutFile` links one track only.
    for (CObj* obj : layout.GetTracks().GetTrackList().Items())
        if (auto* t = dynamic_cast<Track*>(obj); t && t->HasLink())
            linked = t->id;
    ASSERT_NE(linked, 0);
    const int index = layout.GetTrains().CreateTrain(true, true);
    Train* train = layout.GetTrains().GetTrainAt(index);
    ASSERT_NE(train, nullptr);
    TrkPos pos;
    // The train starts on the linked track itself, so it need not cross another track to reach the
    // link.
    pos.TrkPosOnTrack(&layout.GetTracks(), linked, 200, false);
    train->GetCars()[0].SetPosition(pos, true);
    train->ArrangeCars(false);
    train->SetDesiredSpeed(MphToRRUPerSec(60));
    train->ApplySpeed();

    // From here on only the loop drives the program, with the manual clock giving the time, so the
    // run does not depend on the machine's speed.
    GetKZMApp()->MainFrame()->StopHeartbeat();
    ManualTrainClock clock;
    ScopedTrainClock scope(clock);
    // Stops as soon as the partner is open. The limit of 3000 steps of 5, or 15000 clock units,
    // keeps a train that never arrives from hanging the test.
    for (int i = 0; i < 3000 && !FindDocByPath(PathText(first)); ++i) {
        clock.Advance(5);
        GetKZMApp()->OnTick();
    }
    CKZMDoc* partner = FindDocByPath(PathText(first));
    ASSERT_NE(partner, nullptr);
    // The partner's file was saved without trains, so the one counted is the copy handed over.
    EXPECT_EQ(partner->GetLayout().GetTrains().GetCount(), 1);
    // The main window serves every test of the process, so its heartbeat is set going again, and
    // the shared link records are emptied for the tests that follow.
    GetKZMApp()->MainFrame()->StartHeartbeat();
    GetLayoutLinks().Clear();
}

} // namespace doctest
