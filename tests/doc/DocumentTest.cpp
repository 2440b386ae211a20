// The layout document through the program's document manager: the file and
// its sections, opening errors, layout ids, new layouts, saving, and the
// deferred start. Child frames are real windows on the test display.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "MessageBox.h"
#include "app/KZMApp.h"
#include "common/FullDisk.h"
#include "common/TempDir.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "foundation/FileUtil.h"
#include "script/ScrVariableMgr.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "doc/KZMDocManager.h"
#include "view/KZMView.h"
#include "foundation/FileRefs.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/ModalRun.h"
#include "ops/TrackLocn.h"
#include "track/Jxn.h"
#include "track/Station.h"
#include "track/Track.h"
#include "trains/Car.h"
#include "trains/CarMgrEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ui/ReadableCheck.h"
#include "ui/UiTestSupport.h"
#include "doc/DocTestFixture.h"

namespace fs = std::filesystem;
using namespace doctest;

namespace {

// Positions of the sections in the written text, -1 when absent.
std::vector<size_t> SectionPositions(const std::string& text)
{
    std::vector<size_t> at;
    // The tags stand in the order a save is expected to write them, so a caller can compare
    // neighbouring entries. The search is case-sensitive and takes the first match; index 0 is the
    // winview section.
    for (const char* tag : {"<winview", "<modules", "<scripts", "<variables", "<notes"})
        at.push_back(text.find(tag));
    return at;
}

} // namespace

// Kept.kzm exists while Lost.kzm and Gone.kzm do not, so one opening meets both a readable module
// and two absent ones. The absent ones have to survive a save, or a module that is missing for a
// while would drop out of the layout for good.
TEST_F(DocTest, AModuleWhoseLayoutIsGoneIsNamedOnceAndSavedBack)
{
    const fs::path p = dir.Path() / "Modular.kzm";
    MakeLayoutFile(p, "Modular");
    MakeLayoutFile(dir.Path() / "Kept.kzm", "Kept");
    {
        std::string text = ReadAll(p);
        // The last closing tag is the root's, so inserting there makes the modules section the
        // final child of the layout.
        const size_t end = text.rfind("</layout>");
        ASSERT_NE(end, std::string::npos);
        text.insert(end, "<modules><module filename=\"Kept.kzm\" id=\"1\"></module>"
                             "<module filename=\"Lost.kzm\" id=\"2\" branch=\"1\"></module>"
                             "<module filename=\"Gone.kzm\" id=\"3\"></module></modules>");
        std::ofstream(p, std::ios::binary) << text;
    }
    // A module layout open as a document is read from its file, the
    // document left as it was.
    CKZMDoc* kept = Open(dir.Path() / "Kept.kzm");
    ASSERT_NE(kept, nullptr);
    // Taken before the second opening, so that any junctions the module reading might add to the
    // open document would show as a difference.
    const int keptJxns = kept->GetLayout().GetTracks().GetJxnList().GetCount();
    CKZMDoc* doc = Open(p);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(CKZMDoc::GetOpenDocuments().size(), 2u);
    EXPECT_FALSE(kept->IsModified());
    EXPECT_EQ(kept->GetLayout().GetTracks().GetJxnList().GetCount(), keptJxns);
    EXPECT_EQ(doc->GetModules().GetModule(0).GetSize(), CSize(4800, 2400));
    // Two modules are missing but one box names both. This is an ASSERT because the next lines
    // index the first box.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.Find("Lost.kzm"), -1);
    EXPECT_NE(boxes.Shown()[0].text.Find("Gone.kzm"), -1);
    ASSERT_EQ(doc->GetModules().GetCount(), 3);
    EXPECT_EQ(doc->GetModules().GetModule(1).GetName(), CString("??"));
    doc->Modify(true);
    ASSERT_TRUE(doc->Save());
    const std::string saved = ReadAll(p);
    // The placeholder name must not reach the file: file name, id and branch come back as they
    // were read. The searched text stops before the end of the tag, so further attributes may
    // follow.
    EXPECT_NE(saved.find("<module filename=\"Lost.kzm\" id=\"2\" branch=\"1\""), std::string::npos);
    EXPECT_NE(saved.find("<module filename=\"Gone.kzm\" id=\"3\""), std::string::npos);
    // With the modified mark off, closing has no changes to ask about.
    doc->Modify(false);
    Manager().CloseDocuments(true);
    Pump();
}

TEST_F(DocTest, SaveWritesDeclarationSectionsInOrderAndReopensTheSame)
{
    const fs::path p = dir.Path() / "A.kzm";
    MakeLayoutFile(p, "Alpha", "AL7");
    const fs::path module = dir.Path() / "Mod.kzm";
    MakeLayoutFile(module, "Module");
    CKZMDoc* doc = Open(p);
    ASSERT_NE(doc, nullptr);
    // The variables section is written only for a layout that has this set; without it the section
    // order check below would find no variables tag.
    doc->GetLayout().SetSaveVars(true);
    GetScriptVariables().Clear();
    GetScriptVariables().SetValue("speed", "25");
    // The line break inside the value checks that CR and LF both come through the XML unchanged;
    // an XML reader may otherwise fold them into a single LF.
    GetScriptVariables().SetValue("lines", "one\r\ntwo");
    TScript script;
    script.text = "PAUSE 2\r\n";
    doc->GetLayout().GetScripts().AddScript(script);
    CModule m;
    // The path is absolute here, but the module lies in the layout's own folder, so the save is
    // expected to write the bare name Mod.kzm. The number becomes the id attribute and the chain
    // becomes branch.
    m.path = module.string().c_str();
    m.number = 3;
    m.chain = 2;
    doc->GetModules().AddModule(m);
    doc->GetNotes().SetWindowRect("10,20,110,220");
    // The file holds the reciprocal of the zoom: 0.5 is written as zoom="2" and read back as 0.5.
    doc->GetFirstView()->SetZoom(0.5f);
    doc->SetViewFlags(0x4c5e);
    doc->Modify(true);
    ASSERT_TRUE(doc->Save());

    const std::string text = ReadAll(p);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the declaration followed directly by the root tag.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<layout ", 0), 0u);
    EXPECT_NE(text.find("zoom=\"2\""), std::string::npos);
    const std::vector<size_t> at = SectionPositions(text);
    for (size_t i = 0; i < at.size(); ++i) {
        // A missing section has to stop the test here, because npos is the largest value and would
        // pass the order comparison below.
        ASSERT_NE(at[i], std::string::npos) << i;
        if (i > 0) {
            EXPECT_LT(at[i - 1], at[i]) << i;
        }
    }
    EXPECT_NE(text.find("<module filename=\"Mod.kzm\" id=\"3\" branch=\"2\""), std::string::npos);
    EXPECT_TRUE(boxes.Shown().empty());
    doc->Modify(false);
    Manager().CloseDocuments(true);
    Pump();
    // The program's table outlives the document. Emptied here, it can get its values back only
    // from the file.
    GetScriptVariables().Clear();

    CKZMDoc* again = Open(p);
    ASSERT_NE(again, nullptr);
    Layout& l = again->GetLayout();
    EXPECT_EQ(l.GetName(), "Alpha");
    EXPECT_EQ(l.GetIdentifier(), "AL7");
    EXPECT_EQ(l.GetTracks().GetTrackList().GetCount(), 2);
    EXPECT_EQ(l.GetScripts().GetCount(), 1);
    CString value;
    // Set as "lines" and asked for as "LINES": the lookup ignores case.
    ASSERT_TRUE(GetScriptVariables().GetValue("LINES", value));
    EXPECT_EQ(value, "one\r\ntwo");
    ASSERT_EQ(again->GetModules().GetCount(), 1);
    EXPECT_EQ(again->GetModules().GetModules()[0].chain, 2);
    EXPECT_EQ(again->GetNotes().GetWindowRect(), "10,20,110,220");
    EXPECT_FLOAT_EQ(again->GetFirstView()->GetZoom(), 0.5f);
    // Opening switches VF_TRAINS on whatever the file says, so it is added to the expected flags.
    EXPECT_EQ(again->GetViewFlags(), 0x4c5eu | VF_TRAINS);

    // The first road style took the track bits, so activating the view keeps
    // them; a style changed since then is what the view shows next time.
    RoadStyle& style = l.GetTracks().GetRoadStyles().GetStyle(0);
    // All four parts of the style are on, which is the starting point for switching two of them
    // off below.
    EXPECT_EQ(std::vector<int>({style.showtr, style.showra, style.showt, style.showrb}),
              std::vector<int>({1, 1, 1, 1}));
    CKZMView* view = again->GetFirstView();
    view->OnActivateView(true, view, nullptr);
    EXPECT_EQ(again->GetViewFlags(), 0x4c5eu | VF_TRAINS);
    style.showra = 0;
    style.showrb = 0;
    view->OnActivateView(true, view, nullptr);
    // Clearing the two style fields takes away exactly the VF_RAILS and VF_ROADBED bits on the
    // next activation; all other flags stay as they were.
    EXPECT_EQ(again->GetViewFlags(), (0x4c5eu | VF_TRAINS) & ~(VF_RAILS | VF_ROADBED));
}

// The counterpart of the section order test: the view section is written for a plain layout too,
// while modules, scripts, variables and notes each need a reason to appear.
TEST_F(DocTest, SectionsAreLeftOutUnderTheirConditions)
{
    const fs::path p = dir.Path() / "Plain.kzm";
    MakeLayoutFile(p, "Plain");
    CKZMDoc* doc = Open(p);
    ASSERT_NE(doc, nullptr);
    // Variables without savevars are not written; nothing else asks for a section.
    GetScriptVariables().SetValue("x", "1");
    doc->Modify(true);
    ASSERT_TRUE(doc->Save());
    const std::vector<size_t> at = SectionPositions(ReadAll(p));
    EXPECT_NE(at[0], std::string::npos);
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_EQ(at[i], std::string::npos) << i;
}

TEST_F(DocTest, MalformedFilesSayFormatErrorAndOpenNothing)
{
    // The texts with a nul are built with an explicit length, since a string made from a plain
    // literal would end at the first nul. In the "nul inside" case 27 is 17 characters of opening
    // tag, the nul, and 9 of closing tag.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"unclosed", "<layout name=\"x\"><tracks>"},
        {"nul first", std::string("\0<layout name=\"x\"/>", 20)},
        {"nul inside", std::string("<layout name=\"x\">\0</layout>", 27)},
        {"wrong root", "<scenery name=\"x\"></scenery>"},
        {"no xml", "just some words"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the text checked below cannot be left over from the case
        // before.
        boxes.Clear();
        const fs::path p = dir.Path() / "bad.kzm";
        WriteAll(p, c.text);
        EXPECT_EQ(Open(p), nullptr);
        EXPECT_EQ(boxes.LastText(), "Format error reading xml file");
        // A failed opening must also take its half-made document off the list of open ones, or it
        // would count in later id and close handling.
        EXPECT_TRUE(CKZMDoc::GetOpenDocuments().empty());
    }
}

TEST_F(DocTest, ALayoutLargerThanAnyRealOneIsRefusedBeforeItIsRead)
{
    // A good layout, but for the blanks after it that make it 65 MB.
    const fs::path p = dir.Path() / "Huge.kzm";
    MakeLayoutFile(p, "Huge");
    {
        // Append mode keeps the layout already in the file. Blanks after the root element are
        // legal XML, so the size alone is the reason for the refusal.
        std::ofstream out(p, std::ios::binary | std::ios::app);
        // One block is 2^20 bytes, so 65 of them make 65 MB; the small layout in front disappears
        // in the rounding to "65.0".
        const std::string blanks(1 << 20, ' ');
        for (int mb = 0; mb < 65; ++mb)
            out << blanks;
    }
    boxes.Clear();
    EXPECT_EQ(Open(p), nullptr);
    const CString text = boxes.LastText();
    // Position 0 means that the message starts with this text; anything after it is left open.
    EXPECT_EQ(text.Find("Format error reading xml file: the file is 65.0 MB, more than the 64 MB"), 0) << text;
    EXPECT_TRUE(CKZMDoc::GetOpenDocuments().empty());
}

TEST_F(DocTest, LayoutIdsAreUniqueAmongOpenDocuments)
{
    const fs::path a = dir.Path() / "one.kzm";
    const fs::path b = dir.Path() / "two.kzm";
    const fs::path c = dir.Path() / "three.kzm";
    MakeLayoutFile(a, "any", "AB1");
    MakeLayoutFile(b, "any", "ab2");
    MakeLayoutFile(c, "ab"); // no id: made up after reading
    ASSERT_NE(Open(a), nullptr);
    ASSERT_NE(Open(b), nullptr);
    CKZMDoc* third = Open(c);
    ASSERT_NE(third, nullptr);
    // The id is made from the start of the name in capitals and the first free number. AB1 is
    // taken, and so is ab2 because case does not count, which leaves AB3.
    EXPECT_EQ(third->GetLayout().GetIdentifier(), "AB3");

    // With AB1 to AB98 all taken, "00".
    for (CKZMDoc* doc : CKZMDoc::GetOpenDocuments())
        doc->Modify(false);
    Manager().CloseDocuments(true);
    // This vector owns the documents, while the manager is handed plain pointers. They have to
    // stay alive for as long as they are registered.
    std::vector<std::unique_ptr<CKZMDoc>> held;
    for (int n = 1; n <= 98; ++n) {
        auto doc = std::make_unique<CKZMDoc>();
        doc->GetLayout().SetIdentifier(CString("AB") + IntToStr(n));
        Manager().AddDocument(doc.get());
        held.push_back(std::move(doc));
    }
    // The name "abc" gives the prefix AB from its first two letters. With numbers 1 to 98 in use
    // the search gives up and returns the fixed ending 00, which is not checked for being free.
    EXPECT_EQ(CKZMDoc::MakeLayoutId("abc"), "AB00");
    EXPECT_EQ(CKZMDoc::MakeLayoutId("x"), "X1");
    // Taken out of the manager before the vector destroys them, so that it is not left with
    // pointers to dead documents.
    for (auto& doc : held)
        Manager().RemoveDocument(doc.get());
}

TEST_F(DocTest, IdInUseSkipsTheAskingLayoutAndIgnoresCase)
{
    const fs::path a = dir.Path() / "first.kzm";
    MakeLayoutFile(a, "Linked", "LI1");
    CKZMDoc* first = Open(a);
    ASSERT_NE(first, nullptr);
    CKZMDoc probe;
    // The probe was never opened, so excluding its layout excludes nothing in the list and "li1"
    // matches the open LI1. The next call excludes the owner of that id and finds no other.
    EXPECT_TRUE(CKZMDoc::IsLayoutIdInUse("li1", &probe.GetLayout()));
    EXPECT_FALSE(CKZMDoc::IsLayoutIdInUse("li1", &first->GetLayout()));
}

TEST_F(DocTest, DuplicateIdOfALinkedLayoutIsFixedOnlyWhenTheUserSaysYes)
{
    // "linked" says whether the second layout has linked tracks, "asked" whether a question is
    // expected, and "id" is what the second layout should end up with.
    const struct {
        const char* name;
        bool linked;
        int answer;
        bool asked;
        const char* id;
    } cases[] = {
        {"yes", true, IDYES, true, "DU2"},
        {"no", true, IDNO, true, "du1"},
        {"cancel", true, IDCANCEL, true, "du1"},
        {"no linked tracks: no question", false, IDYES, false, "du1"},
    };
    const fs::path first = dir.Path() / "first.kzm";
    MakeLayoutFile(first, "Dup", "DU1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path second = dir.Path() / "second.kzm";
        // Written anew in each round, since the linking differs from case to case and both layouts
        // must start with the same id apart from case.
        MakeLayoutFile(second, "Dup", "du1", c.linked);
        ASSERT_NE(Open(first), nullptr);
        boxes.Clear();
        // A remembered answer from an earlier round would otherwise settle the question without a
        // box.
        ClearRememberedMessageAnswers();
        boxes.Answer(c.answer);
        CKZMDoc* doc = Open(second);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetLayout().GetIdentifier(), CString(c.id));
        // Only a changed id marks the document as modified; refusing, or not being asked, leaves
        // it as it was read.
        EXPECT_EQ(doc->IsModified(), c.asked && c.answer == IDYES);
        // Yes brings two boxes, the question and then the notice of the new id. No and Cancel
        // bring the question alone, and a layout without linked tracks brings none.
        ASSERT_EQ(boxes.Shown().size(), c.asked ? (c.answer == IDYES ? 2u : 1u) : 0u);
        if (c.asked) {
            EXPECT_NE(boxes.Shown()[0].text.Find("same ID = DU1."), -1);
        }
        if (c.asked && c.answer == IDYES) {
            EXPECT_NE(boxes.Shown()[1].text.Find("ID = DU2 is now assigned to layout Dup ["), -1);
        }
        for (CKZMDoc* d : CKZMDoc::GetOpenDocuments())
            d->Modify(false);
        Manager().CloseDocuments(true);
        Pump();
    }
}

TEST_F(DocTest, NewLayoutTakesSizeAndScaleSettings)
{
    Settings& s = GetSettings();
    const struct {
        const char* x;
        const char* y;
        int width, height;
    } cases[] = {
        {"1200", "800", 1200, 800},
        {"0", "800", 9600, 800},   // a zero size setting gives its default
        {"1200", "0", 1200, 4800},
        {"0", "0", 9600, 4800},
    };
    // A scale other than the 3 put back at the end, so that the check below shows the setting
    // being used.
    s.SetInt(SettingNo::Scale, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.x) + "x" + c.y);
        s[SettingNo::SizeTotalX].value = c.x;
        s[SettingNo::SizeTotalY].value = c.y;
        CKZMDoc* doc = New();
        ASSERT_NE(doc, nullptr);
        // Each direction falls back by itself: with "0" and "800" the width becomes 9600 while the
        // height stays 800.
        EXPECT_EQ(doc->GetLayout().GetWidth(), c.width);
        EXPECT_EQ(doc->GetLayout().GetHeight(), c.height);
        EXPECT_EQ(doc->GetLayout().GetScale(), 1);
        Manager().CloseDocuments(true);
        Pump();
    }
    // The settings are shared by the whole program, so they are set back for the tests that run
    // after this one.
    s[SettingNo::SizeTotalX].value = "9600";
    s[SettingNo::SizeTotalY].value = "4800";
    s.SetInt(SettingNo::Scale, 3);
}

TEST_F(DocTest, FileSavedIsShownOnlyAfterASaveThatSucceeded)
{
    Recorder rec;
    CKZMDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    doc->GetLayout().SetName("Fresh");
    const wxString before = doc->GetFilename();

    // Cancelled Save As: the path stays, nothing is said to be saved.
    EXPECT_FALSE(doc->SaveAs());
    EXPECT_EQ(doc->GetFilename(), before);
    EXPECT_FALSE(rec.StatusContains("File saved at"));
    // With no answer queued the recorder cancels the dialog, but it still notes the proposed path,
    // which is built from the layout's name.
    ASSERT_FALSE(rec.proposed.empty());
    EXPECT_TRUE(rec.proposed.back().Right(10) == "Fresh.kzm" ||
                rec.proposed.back().Find("Fresh.kzm") >= 0);

    // A Save As that cannot be written fails, says so and keeps the old file.
    const fs::path target = dir.Path() / "Old.kzm";
    // The target must already exist, so that a failed write can be seen not to have cut it short
    // or emptied it.
    WriteAll(target, "old content");
    rec.answers.push_back(target.string().c_str());
    EXPECT_FALSE(WithFullDisk([&] { return doc->SaveAs(); }));
    EXPECT_EQ(ReadAll(target), "old content");
    EXPECT_NE(boxes.LastText().Find("Failed to save"), -1);
    EXPECT_NE(boxes.LastText().Find("left as it was"), -1);
    // The document takes the new path only once the write has succeeded; otherwise a later plain
    // Save would go to a file the user never got.
    EXPECT_EQ(doc->GetFilename(), before);
    EXPECT_FALSE(rec.StatusContains("File saved at"));

    // A Save As that works says so and takes the new path.
    const fs::path good = dir.Path() / "Fresh.kzm";
    rec.answers.push_back(good.string().c_str());
    EXPECT_TRUE(doc->SaveAs());
    EXPECT_TRUE(fs::exists(good));
    EXPECT_TRUE(rec.StatusContains("File saved at"));
    EXPECT_EQ(CString(doc->GetFilename().utf8_string()), CString(good.string().c_str()));
}

TEST_F(DocTest, FailedSaveLeavesTheOldFileWhole)
{
    const fs::path p = dir.Path() / "Keep.kzm";
    MakeLayoutFile(p, "Keep");
    const std::string original = ReadAll(p);
    CKZMDoc* doc = Open(p);
    ASSERT_NE(doc, nullptr);
    // Changes what a save would write, so a file that had been touched could not compare equal to
    // the original.
    doc->GetLayout().SetName("Changed");
    doc->Modify(true);
    Recorder rec;
    {
        const bool saved = WithFullDisk([&] { return doc->Save(); });
        EXPECT_FALSE(saved);
        // The document still counts as modified after the failure, so that its changes are not
        // lost unasked on closing.
        EXPECT_TRUE(doc->IsModified());
        EXPECT_NE(boxes.LastText().Find("left as it was"), -1);
        EXPECT_FALSE(rec.StatusContains("File saved at"));
        EXPECT_EQ(ReadAll(p), original);
    }
    // A folder that cannot be written (not when running as root).
    chmod(dir.Path().c_str(), 0500);
    // Root passes permission checks whatever the mode says, so the folder is tested for being
    // really unwritable before a failure is expected.
    if (::access(dir.Path().c_str(), W_OK) != 0) {
        EXPECT_FALSE(doc->Save());
        EXPECT_TRUE(doc->IsModified());
        EXPECT_FALSE(rec.StatusContains("File saved at"));
    }
    // Write permission has to come back before the save below, and for the temporary folder to be
    // cleared away.
    chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(ReadAll(p), original);
    EXPECT_TRUE(doc->Save());
    EXPECT_NE(ReadAll(p).find("name=\"Changed\""), std::string::npos);
    // Nothing of the temporary file is left beside it.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        files += e.path().extension() == ".vmtmp" ? 100 : 1;
    // A leftover temporary file counts 100 and any other file 1, so a sum of 1 means the layout
    // alone; one leftover beside it would give 101.
    EXPECT_EQ(files, 1);
}

TEST_F(DocTest, OpeningALayoutWithVariablesReplacesTheProgramTableAndEachSaveWritesItsOwn)
{
    const fs::path a = dir.Path() / "A.kzm";
    const fs::path b = dir.Path() / "B.kzm";
    MakeLayoutFile(a, "Aaa");
    MakeLayoutFile(b, "Bbb");
    // Puts the sections in front of the closing root tag, then swaps the 8 characters of "<layout
    // " for the same start with savevars set. Without that attribute the variables would not be
    // written again on saving.
    auto addSections = [&](const fs::path& p, const std::string& sections) {
        std::string text = ReadAll(p);
        text.insert(text.rfind("</layout>"), sections);
        text.replace(text.find("<layout "), 8, "<layout savevars=\"1\" ");
        WriteAll(p, text);
    };
    // Each carries variables of its own, B notes as well.
    addSections(a, "<variables><var name=\"avar\">1</var></variables>\r\n");
    addSections(b, "<variables><var name=\"bvar\">2</var></variables>\r\n"
                   "<Notes><note autofit=\"1\"><wndrect>1,2,3,4</wndrect></note></Notes>\r\n");
    CKZMDoc* docA = Open(a);
    ASSERT_NE(docA, nullptr);
    // Set while A is the layout in hand.
    GetScriptVariables().SetValue("fromA", "3");
    CKZMDoc* docB = Open(b);
    ASSERT_NE(docB, nullptr);
    for (CKZMDoc* doc : {docA, docB}) {
        wxWindow* frame = doc->GetFirstView() ? doc->GetFirstView()->GetFrame() : nullptr;
        ASSERT_NE(frame, nullptr);
        const std::vector<std::string> faults = uitest::ReadabilityFaults(*frame);
        EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
    }
    // One table serves every running script: B's section took the place of A's values.
    CString value;
    // The value is gone from the running table, yet A must still write it below, so A's values
    // have to be kept with A when B takes over.
    EXPECT_FALSE(GetScriptVariables().GetValue("avar", value));
    EXPECT_TRUE(GetScriptVariables().GetValue("bvar", value));
    // A script of A's sets a variable while B is in hand: it is A's.
    TScriptMgr& scriptsOfA = docA->GetLayout().GetScripts();
    TScript* master = scriptsOfA.FindById(scriptsOfA.AddMasterScript());
    ASSERT_NE(master, nullptr);
    // The current script tells the table whose layout an assignment belongs to. It is reset
    // afterwards, so that later changes are not credited to A.
    GetScriptVariables().SetCurrentScript(master);
    GetScriptVariables().SetValue("stepped", "\"4\"");
    GetScriptVariables().SetCurrentScript(nullptr);

    docA->Modify(true);
    ASSERT_TRUE(docA->Save());
    const std::string textA = ReadAll(a);
    // The value was set as a quoted "4" and is stored without its quotes. The angle brackets tie
    // the search to the text of an element, since a bare 4 could stand in any attribute.
    for (const char* own : {"avar", "fromA", ">4<"})
        EXPECT_NE(textA.find(own), std::string::npos) << own;
    EXPECT_EQ(textA.find("bvar"), std::string::npos);
    EXPECT_EQ(textA.find("<notes"), std::string::npos);
    docB->Modify(true);
    ASSERT_TRUE(docB->Save());
    const std::string textB = ReadAll(b);
    EXPECT_NE(textB.find("bvar"), std::string::npos);
    // Neither the values A read from its file nor those set for it later may leak into B, though
    // both documents used the one table.
    for (const char* other : {"avar", "fromA", "stepped"})
        EXPECT_EQ(textB.find(other), std::string::npos) << other;
}

TEST_F(DocTest, StationsOfALayoutWithoutOpsBecomeLocationsOnOpening)
{
    const fs::path p = dir.Path() / "Stations.kzm";
    {
        // The layout is built in memory and written out, then goes out of scope, so the opened
        // document depends on the file alone.
        Layout layout;
        layout.SetName("Stations");
        layout.SetWidth(4800);
        layout.SetHeight(2400);
        Tracks& t = layout.GetTracks();
        // NewJxn returns a position in the list, while NewTrack wants ids, hence the step through
        // GetAt.
        const int a = t.GetJxnList().GetAt(t.NewJxn(100, 100, 0))->id;
        const int b = t.GetJxnList().GetAt(t.NewJxn(900, 100, 0))->id;
        auto* track = dynamic_cast<Track*>(t.GetTrackList().GetAt(t.NewTrack(a, b, false)));
        ASSERT_NE(track, nullptr);
        auto* station = static_cast<Station*>(
            t.GetStationList().GetAt(t.NewStation(CRect(0, 0, 1000, 200), "Ashford")));
        // The track refers to its station by number; the links are resolved afterwards, once both
        // objects exist.
        track->SetStationNumber(station->id);
        t.ResolveAllLinks();
        ASSERT_TRUE(SaveLayoutFile(layout, p.string().c_str()));
    }
    CKZMDoc* doc = Open(p);
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    // The station is replaced, not copied: its list is empty after opening, and "Ashford" is found
    // as a location under the short name AS.
    EXPECT_EQ(layout.GetTracks().GetStationList().GetCount(), 0);
    const TrackLocn* row = layout.GetTrackLocnMgr()->FindByName("AS");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->location, "Ashford");
    EXPECT_EQ(row->kind, TLK_INDUSTRY);
    // The conversion changes the layout, so the document counts as modified although the user has
    // done nothing yet.
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocTest, ReadOnlyLayoutIsSavedUnderANumberedName)
{
    const fs::path p = dir.Path() / "Ro.kzm";
    MakeLayoutFile(p, "Ro");
    {
        std::string text = ReadAll(p);
        text.replace(text.find("<layout "), 8, "<layout readonly=\"1\" ");
        WriteAll(p, text);
    }
    // Read after the read-only attribute was added, so it is the text the file must still have
    // once the save is cancelled.
    const std::string original = ReadAll(p);
    CKZMDoc* doc = Open(p);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->GetLayout().IsReadOnly());
    Recorder rec;
    doc->Modify(true);
    EXPECT_FALSE(doc->Save()); // the dialog is cancelled
    ASSERT_EQ(rec.proposed.size(), 1u);
    // Saving a read-only layout goes through the file dialog, with _1 put before the extension of
    // the current name.
    EXPECT_EQ(rec.proposed[0], CString((dir.Path() / "Ro_1.kzm").string().c_str()));
    EXPECT_EQ(ReadAll(p), original);

    // A file ending in _1.kzm is never read-only after opening.
    fs::copy_file(p, dir.Path() / "Ro_1.kzm");
    CKZMDoc* copy = Open(dir.Path() / "Ro_1.kzm");
    ASSERT_NE(copy, nullptr);
    // The copied file still carries readonly="1", so it is the ending of its name that lifts the
    // mark.
    EXPECT_FALSE(copy->GetLayout().IsReadOnly());
}

TEST_F(DocTest, SaveModifiedOnCloseFollowsTheAnswer)
{
    const fs::path p = dir.Path() / "Ask.kzm";
    MakeLayoutFile(p, "Ask");
    CKZMDoc* doc = Open(p);
    ASSERT_NE(doc, nullptr);
    doc->GetLayout().SetName("Asked");
    doc->Modify(true);
    boxes.Answer(IDCANCEL);
    // Cancel stops the closing itself, so the document stays open with its change for the second
    // try.
    EXPECT_FALSE(doc->Close());
    EXPECT_EQ(CKZMDoc::GetOpenDocuments().size(), 1u);
    boxes.Answer(IDYES);
    // Closing through the manager destroys the document, so doc must not be used after this; what
    // was saved is checked in the file.
    EXPECT_TRUE(Manager().CloseDocument(doc));
    Pump();
    EXPECT_NE(ReadAll(p).find("name=\"Asked\""), std::string::npos);
    EXPECT_NE(boxes.Shown()[0].text.Find("Do you want to save changes"), -1);
}

TEST_F(DocTest, DeferredStartRunsOnceWithItsStatusTexts)
{
    // In place before the opening, so that status texts from the very first paint are caught too.
    Recorder rec;
    const fs::path p = dir.Path() / "Start.kzm";
    MakeLayoutFile(p, "Start");
    CKZMDoc* doc = Open(p);
    ASSERT_NE(doc, nullptr);
    // Repaints several times with the event loop running, which gives the deferred start repeated
    // chances to run again.
    for (int i = 0; i < 5; ++i) {
        doc->GetFirstView()->GetFrame()->Refresh();
        doc->GetFirstView()->GetFrame()->Update();
        Pump();
    }
    // A direct call on top of the repaints must not repeat the work: each text may still be
    // counted just once.
    doc->DeferredStart();
    EXPECT_TRUE(doc->IsStarted());
    int connecting = 0, ready = 0;
    for (const CString& s : rec.status) {
        connecting += s == "Connecting to web..." ? 1 : 0;
        ready += s == "Ready" ? 1 : 0;
    }
    EXPECT_EQ(connecting, 1);
    EXPECT_EQ(ready, 1);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocTest, QuarterTurnMarksTheBackgroundChanged)
{
    const fs::path picture = dir.Path() / "bg.png";
    wxImage img(40, 20);
    img.SetRGB(wxRect(0, 0, 40, 20), 200, 10, 10);
    ASSERT_TRUE(img.SaveFile(wxString::FromUTF8(picture.string()), wxBITMAP_TYPE_PNG));
    CKZMDoc* doc = Open(picture);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->HasBackground());
    // Opening a picture makes a layout around it, named after the picture but with the layout
    // extension.
    EXPECT_EQ(CString(doc->GetFilename().utf8_string()),
              CString((dir.Path() / "bg.kzm").string().c_str()));
    EXPECT_FALSE(doc->IsBackgroundChanged());
    const int width = doc->GetLayout().GetWidth();
    const int height = doc->GetLayout().GetHeight();
    doc->RotateLayoutQuarter(true);
    EXPECT_TRUE(doc->IsBackgroundChanged());
    EXPECT_TRUE(doc->IsModified());
    // The picture was 40 by 20, so a quarter turn makes it 20 wide; the layout's width and height
    // change places in the same way.
    EXPECT_EQ(doc->GetBackground().GetWidth(), 20);
    EXPECT_EQ(doc->GetLayout().GetWidth(), height);
    EXPECT_EQ(doc->GetLayout().GetHeight(), width);

    // The save writes the turned picture over its file (after asking).
    Recorder rec;
    // The queued path answers the Save As dialog, and the Yes below answers the question about
    // writing over the picture.
    rec.answers.push_back((dir.Path() / "bg.kzm").string().c_str());
    boxes.Answer(IDYES);
    ASSERT_TRUE(doc->SaveAs());
    EXPECT_FALSE(doc->IsBackgroundChanged());
    // Loaded again from disk, since the picture in memory was already turned before the save.
    wxImage back;
    ASSERT_TRUE(back.LoadFile(wxString::FromUTF8(picture.string())));
    EXPECT_EQ(back.GetWidth(), 20);
    EXPECT_EQ(back.GetHeight(), 40);
}

TEST_F(DocTest, OpeningTheSampleLinksEveryCarToTheShippedCollection)
{
    // A copy: the document may write beside the file it opened.
    const fs::path p = dir.Path() / "Sample.kzm";
    fs::copy_file(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", p);
    CKZMDoc* doc = Open(p);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetMissingContent().GetRowCount(), 0)
        << doc->GetMissingContent().FormatRows("\n").c_str();
    EXPECT_EQ(ActiveDefaultCollName, "Standard");
    Trains& trains = doc->GetLayout().GetTrains();
    // Without this a sample that lost its trains would pass, because the loop below would check
    // nothing.
    ASSERT_GT(trains.GetCount(), 0);
    for (int i = 0; i < trains.GetCount(); ++i)
        for (const Car& car : trains.GetTrainAt(i)->GetCars()) {
            EXPECT_TRUE(car.IsLinked()) << car.GetLabelOrDefault().c_str();
            EXPECT_EQ(car.GetCollectionName(), "Standard");
        }
    // Its train script is the document's to write: saved, it comes back as
    // shipped.
    const fs::path again = dir.Path() / "Again.kzm";
    ASSERT_TRUE(doc->DoSave(again.string().c_str(), true));
    // Returns the text from the opening tag up to the closing one, which is left out, or an empty
    // string when either is missing or they are out of order.
    const auto scriptsOf = [](const CString& text) {
        const int start = text.Find("<scripts>");
        const int end = text.Find("</scripts>");
        return start >= 0 && end > start ? text.Mid(start, end - start) : CString();
    };
    const CString shipped = scriptsOf(ReadTextFile(VM_SOURCE_DIR "/data/Layouts/Sample.kzm", true, true));
    // Makes sure a real script was cut out; if both files lacked the section, two empty strings
    // would compare equal below.
    EXPECT_NE(shipped.Find("engine=\"1\""), -1);
    EXPECT_EQ(scriptsOf(ReadTextFile(again.string().c_str(), true, true)), shipped);
}
