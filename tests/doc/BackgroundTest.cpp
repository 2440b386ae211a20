// The background picture of a document: which file it comes from, its
// sizes when drawn from the scenery, and writing it back only where it came
// from; and the scenery pictures a layout refers to.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/image.h>

#include "MessageBox.h"
#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "track/Layout.h"
#include "view/DisplayFlags.h"
#include "doc/DocTestFixture.h"

using namespace doctest;

namespace {

// Writes a one-colour picture whose red value serves as its mark, so tests can tell later which
// picture a file holds. The extension picks the format: .png gives PNG, any other gives JPEG.
void WritePicture(const fs::path& p, int width, int height, unsigned char red)
{
    wxImage img(width, height);
    img.SetRGB(wxRect(0, 0, width, height), red, 10, 10);
    ASSERT_TRUE(img.SaveFile(wxString::FromUTF8(p.string()),
                             p.extension() == ".png" ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG));
}

// Reads the mark back from the top left pixel. A file that cannot be loaded gives -1, so a check
// for more than 150 also fails when the file is gone. Callers compare with limits and not exact
// values because JPEG may shift the colour a little.
int RedOf(const fs::path& p)
{
    wxImage img;
    if (!img.LoadFile(wxString::FromUTF8(p.string())))
        return -1;
    return img.GetRed(0, 0);
}

CString Str(const fs::path& p)
{
    return CString(p.string().c_str());
}

// The data folder pointed at a folder of the test.
struct DataFolder {
    // The old value is taken in the initializer, before the body overwrites the setting; the
    // destructor puts it back even when an assertion leaves the test early.
    explicit DataFolder(const fs::path& p) : old(GetSettings()[SettingNo::DataDirectory6].value)
    {
        GetSettings()[SettingNo::DataDirectory6].value = Str(p);
    }
    ~DataFolder() { GetSettings()[SettingNo::DataDirectory6].value = old; }
    CString old;
};

} // namespace

TEST_F(DocTest, BackgroundFileIsTheCandidateElseJpgJpegPngBesideTheLayout)
{
    const fs::path layout = dir.Path() / "yard.kzm";
    // Each row lists the files present, the candidate asked for and the expected choice. An
    // existing candidate wins even over a picture named after the layout; "gone.bmp" does not
    // exist, so the search falls back to yard.png; with nothing there the result is empty.
    struct Case {
        std::vector<const char*> files;
        const char* candidate;
        const char* expected;
    } cases[] = {
        {{"yard.png", "yard.jpeg", "yard.jpg"}, "", "yard.jpg"},
        {{"yard.png", "yard.jpeg"}, "", "yard.jpeg"},
        {{"yard.png"}, "", "yard.png"},
        {{"yard.png", "other.bmp"}, "other.bmp", "other.bmp"},
        {{"yard.png"}, "gone.bmp", "yard.png"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        // The files of the previous row must go first, or the yard.jpg of the first row would win
        // in the rows after it.
        for (const auto& e : fs::directory_iterator(dir.Path()))
            fs::remove(e.path());
        // The content is no picture at all: the choice is made by the file's existence, without
        // loading it.
        for (const char* f : c.files)
            WriteAll(dir.Path() / f, "x");
        // An empty name must stay an empty string; joined to the folder it would become the
        // folder's own path.
        const CString candidate = *c.candidate ? Str(dir.Path() / c.candidate) : CString();
        const CString expected = *c.expected ? Str(dir.Path() / c.expected) : CString();
        EXPECT_EQ(ResolveBackgroundFile(candidate, Str(layout)), expected) << c.expected;
    }
}

TEST_F(DocTest, LayoutWithoutAPictureNameOpensTheJpegBesideItBeforeABitmap)
{
    const fs::path kzm = dir.Path() / "yard.kzm";
    MakeLayoutFile(kzm, "Yard");
    WritePicture(dir.Path() / "yard.jpeg", 8, 8, 200);
    // The bitmap cannot be decoded, so picking it would not give the document a background; the
    // empty box list at the end shows that no failure was reported.
    WriteAll(dir.Path() / "yard.bmp", "not a picture");
    CKZMDoc* doc = Open(kzm);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->HasBackground());
    EXPECT_EQ(doc->GetBackgroundFile(), Str(dir.Path() / "yard.jpeg"));
    EXPECT_EQ(doc->GetLayout().GetBackgroundPath(), Str(dir.Path() / "yard.jpeg"));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(BackgroundPicture, AreaIsLimitedKeepingTheProportions)
{
    // 9600 x 4800 is 46,080,000 pixels and comes down to 5608 x 2804, which is 15,724,832, still
    // two to one. 3000 x 2000 is small enough to stay as it is, and an empty size must pass
    // through without a division by zero.
    EXPECT_EQ(LimitPictureArea(9600, 4800), CSize(5608, 2804));
    EXPECT_EQ(LimitPictureArea(3000, 2000), CSize(3000, 2000));
    EXPECT_EQ(LimitPictureArea(0, 0), CSize(0, 0));
}

TEST_F(DocTest, SceneryDrawnIntoANewBackgroundAndTheCabViewBitmap)
{
    Recorder rec;
    CKZMDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    layout.SetWidth(9600);
    layout.SetHeight(4800);
    // 0x53 contains neither 0x1000 nor 0x04, so finding both bits of 0x1004 set afterwards proves
    // that the drawing switched them on.
    doc->SetViewFlags(0x53);
    ASSERT_TRUE(doc->DrawSceneryToNewBackground());
    EXPECT_TRUE(rec.StatusContains("Drawing scenery to background"));
    EXPECT_TRUE(doc->HasBackground());
    // The pixel size is the limited one, while the origin and size on the layout below still cover
    // the full 9600 x 4800: the smaller picture is stretched over the layout.
    EXPECT_EQ(doc->GetBackground().GetWidth(), 5608);
    EXPECT_EQ(doc->GetBackground().GetHeight(), 2804);
    EXPECT_EQ(layout.GetBackgroundOrigin(), CPoint(0, 0));
    EXPECT_EQ(layout.GetBackgroundSize(), CSize(9600, 4800));
    EXPECT_EQ(doc->GetViewFlags() & 0x1004u, 0x1004u);
    EXPECT_TRUE(doc->GetBackgroundFile().IsEmpty());

    // Drawing onto an existing background keeps its pixel size.
    ASSERT_TRUE(doc->DrawSceneryOntoBackground());
    EXPECT_EQ(doc->GetBackground().GetWidth(), 5608);

    // The separate bitmap follows the layout's current size at one eighth of each side: 25000 / 8
    // = 3125 and 10000 / 8 = 1250. It does not exist until it is asked for.
    layout.SetWidth(25000);
    layout.SetHeight(10000);
    EXPECT_FALSE(doc->HasBackgroundBitmap());
    const wxImage* bitmap = doc->CreateBackgroundBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 3125);
    EXPECT_EQ(bitmap->GetHeight(), 1250);
    EXPECT_EQ(doc->CreateBackgroundBitmap(), bitmap); // made once
    doc->DeleteBackgroundBitmap();
    EXPECT_FALSE(doc->HasBackgroundBitmap());
}

// A layout with no picture named and yard.jpg beside it.
class BackgroundWriteTest : public DocTest {
protected:
    // Opens the layout, checks that the picture came from yard.jpg, and then marks it as changed
    // so that the next save has to deal with it. It uses EXPECT because ASSERT cannot be used in a
    // function that returns a value; callers check the result for null themselves.
    CKZMDoc* OpenYard()
    {
        MakeLayoutFile(kzm, "Yard");
        WritePicture(jpg, 16, 8, 200);
        CKZMDoc* doc = Open(kzm);
        EXPECT_NE(doc, nullptr);
        if (doc) {
            EXPECT_TRUE(doc->HasBackground());
            EXPECT_EQ(doc->GetBackgroundFile(), Str(jpg));
            Changed(*doc);
        }
        return doc;
    }
    // A darker picture than the file's, changed in the program.
    static void Changed(CKZMDoc& doc)
    {
        // Red 40 against the 200 in the file: below 100 means the changed picture was written,
        // above 150 means the file still holds the original.
        wxImage img(16, 8);
        img.SetRGB(wxRect(0, 0, 16, 8), 40, 10, 10);
        // The picture is replaced through the const accessor, which tells the document nothing, so
        // both the background's changed flag and the document's modified flag are set by hand.
        const_cast<wxImage&>(doc.GetBackground()) = img;
        doc.SetBackgroundChanged(true);
        doc.Modify(true);
    }
    // Both paths are built from the base class's folder, which exists by the time these members
    // are initialized.
    const fs::path kzm = dir.Path() / "yard.kzm";
    const fs::path jpg = dir.Path() / "yard.jpg";
};

TEST_F(BackgroundWriteTest, YesOverwritesTheLoadedFile)
{
    Recorder rec;
    CKZMDoc* doc = OpenYard();
    ASSERT_NE(doc, nullptr);
    // Cleared after opening, so the count below covers the question of the save alone.
    boxes.Clear();
    boxes.Answer(IDYES);
    ASSERT_TRUE(doc->Save());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.Find("OK to overwrite original file"), -1);
    // Yes writes straight to the loaded file, so no file name was asked for.
    EXPECT_TRUE(rec.proposed.empty());
    EXPECT_LT(RedOf(jpg), 100);
    EXPECT_FALSE(doc->IsBackgroundChanged());
}

TEST_F(BackgroundWriteTest, NoSavesUnderTheNewNameWhichTheLayoutThenNames)
{
    Recorder rec;
    CKZMDoc* doc = OpenYard();
    ASSERT_NE(doc, nullptr);
    const fs::path fresh = dir.Path() / "fresh.png";
    // Queued for the name dialog that follows the No; without a queued name the dialog counts as
    // cancelled.
    rec.answers.push_back(Str(fresh));
    boxes.Answer(IDNO);
    ASSERT_TRUE(doc->Save());
    ASSERT_EQ(rec.proposed.size(), 1u);
    EXPECT_EQ(rec.proposed[0], Str(dir.Path() / "yard.jpg"));
    EXPECT_GT(RedOf(jpg), 150); // the original stays
    EXPECT_LT(RedOf(fresh), 100);
    EXPECT_EQ(doc->GetLayout().GetBackgroundPath(), Str(fresh));
    // The saved layout names the picture relative to its own folder, while the layout in memory
    // holds the full path.
    EXPECT_NE(ReadAll(kzm).find("bitmap=\"fresh.png\""), std::string::npos);
    EXPECT_EQ(doc->GetBackgroundFile(), Str(fresh));
}

TEST_F(BackgroundWriteTest, CancelOrNoNameStopsTheSave)
{
    Recorder rec;
    CKZMDoc* doc = OpenYard();
    ASSERT_NE(doc, nullptr);
    // Kept to show that a stopped save does not touch the layout file either: the picture is
    // settled before the layout is written.
    const std::string before = ReadAll(kzm);
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(doc->Save());
    boxes.Answer(IDNO); // and the name dialog is cancelled
    EXPECT_FALSE(doc->Save());
    // Both flags stay set after the two failed attempts, so the changes are still there for
    // another save.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->IsBackgroundChanged());
    EXPECT_GT(RedOf(jpg), 150);
    EXPECT_EQ(ReadAll(kzm), before);
}

TEST_F(BackgroundWriteTest, AnotherTargetThanTheLoadedFileAlwaysAsks)
{
    Recorder rec;
    CKZMDoc* doc = OpenYard();
    ASSERT_NE(doc, nullptr);
    // The reference now names another existing picture, which was never loaded.
    const fs::path other = dir.Path() / "other.png";
    WritePicture(other, 4, 4, 220);
    // The reference now differs from the file the picture was loaded from. Writing there would
    // destroy a picture the user never saw in the program, so the save must ask for a name.
    doc->GetLayout().SetBackgroundPath(Str(other));
    boxes.Clear();
    EXPECT_FALSE(doc->Save()); // the name dialog is cancelled
    EXPECT_TRUE(boxes.Shown().empty()); // no overwrite question for a file not loaded
    ASSERT_EQ(rec.proposed.size(), 1u);
    // The proposal is the layout's name with the .png ending that the referenced picture has; with
    // yard.jpg loaded and referenced it was yard.jpg.
    EXPECT_EQ(rec.proposed[0], Str(dir.Path() / "yard.png"));
    EXPECT_GT(RedOf(other), 150);
    EXPECT_GT(RedOf(jpg), 150);

    // A picture made in the program has no file: it asks as well.
    ASSERT_TRUE(doc->DrawSceneryToNewBackground());
    const fs::path named = dir.Path() / "drawn.png";
    rec.answers.push_back(Str(named));
    ASSERT_TRUE(doc->Save());
    // One name was asked for by the cancelled save and one by this one.
    EXPECT_EQ(rec.proposed.size(), 2u);
    EXPECT_TRUE(fs::exists(named));
    EXPECT_EQ(doc->GetLayout().GetBackgroundPath(), Str(named));
}

TEST(SceneryPictures, FoundElsewhereIsReloadedAndStoredRelativeMissingIsReported)
{
    ScopedTempDir dir("scnpic");
    const fs::path data = dir.Path() / "data";
    fs::create_directories(data / "Scenery" / "trees");
    fs::create_directories(data / "Layouts");
    WritePicture(data / "Scenery" / "trees" / "oak.png", 4, 4, 200);
    // Declared after the temporary folder, so the setting is put back before the folder is
    // removed.
    DataFolder folder(data);

    Layout layout;
    layout.SetWidth(2000);
    layout.SetHeight(1000);
    Tracks& tracks = layout.GetTracks();
    // Adds a rectangle filled with the given picture. The returned pointer stays in use after the
    // object has been added to the scenery list.
    const auto addPicture = [&](const CString& file) {
        ScnObj* s = ScnObj::ScnObjInRect(&tracks, CRect(100, 100, 300, 300), SCN_RECT);
        s->SetFillPicture(file);
        tracks.GetScenery().Add(s);
        return s;
    };
    // None of these paths exist. An oak.png does lie below the data folder's Scenery, so this one
    // can be found by its file name; elm.png is nowhere, and two objects share it.
    ScnObj* moved = addPicture(Str(dir.Path() / "old" / "oak.png"));
    ScnObj* gone = addPicture(Str(dir.Path() / "old" / "elm.png"));
    ScnObj* gone2 = addPicture(Str(dir.Path() / "old" / "elm.png"));

    const fs::path kzm = data / "Layouts" / "park.kzm";
    TextTable missing;
    // The first pass collects the missing files in the table. The found picture gets its new full
    // path and no mark, while the missing ones are marked with OBJ_MARK, which the clearing step
    // further down relies on.
    ResolveSceneryImages(Str(kzm), false, &missing, tracks.GetScenery());
    EXPECT_EQ(moved->GetFillBitmap(), Str(data / "Scenery" / "trees" / "oak.png"));
    EXPECT_FALSE(moved->HasFlags(OBJ_MARK));
    EXPECT_TRUE(gone->HasFlags(OBJ_MARK));
    ASSERT_EQ(missing.GetRowCount(), 1); // one row for the same file
    EXPECT_EQ(missing.GetAt(0, 0), CString("Scenery image not found"));

    // The second pass runs with true and without a table. The layout saved afterwards holds the
    // path from the trees folder on, written with a backslash.
    ResolveSceneryImages(Str(kzm), true, nullptr, tracks.GetScenery());
    ASSERT_TRUE(SaveLayoutFile(layout, Str(kzm)));
    EXPECT_NE(ReadAll(kzm).find("trees\\oak.png"), std::string::npos);

    // Objects whose picture is missing lose the picture fill and turn white; the one that was
    // found keeps its picture.
    ClearMissingSceneryImages(tracks.GetScenery());
    for (ScnObj* s : {gone, gone2}) {
        EXPECT_FALSE(s->HasBitmapFill());
        EXPECT_EQ(s->GetStyle().fill.color, RGB(255, 255, 255));
    }
    EXPECT_TRUE(moved->HasBitmapFill());
}

TEST(SceneryPictures, OpenDialogStartsWithTheFilterOfThePicturesExtension)
{
    // The extension is matched without regard to case, so .JPEG gets filter 2 like .jpg, but the
    // start name keeps the spelling given. An extension without a filter of its own, such as .tif,
    // gets 0 and still starts with its own pattern.
    struct Case {
        const char* path;
        int filter;
        const char* start;
    } cases[] = {
        {"/p/tree.png", 4, "/p/*.png"}, {"/p/a.bmp", 1, "/p/*.bmp"}, {"/p/a.jpg", 2, "/p/*.jpg"},
        {"/p/a.JPEG", 2, "/p/*.JPEG"},  {"/p/a.gif", 3, "/p/*.gif"}, {"/p/a.anm", 5, "/p/*.anm"},
        {"/p/a.tif", 0, "/p/*.tif"},
    };
    for (const Case& c : cases) {
        const SceneryImageDialogStart s = SceneryImageDialogFor(c.path);
        EXPECT_EQ(s.filterIndex, c.filter) << c.path;
        EXPECT_EQ(s.initialName, CString(c.start)) << c.path;
    }
    // Without a current picture the dialog starts in the Scenery folder of the application data
    // and shows all files.
    const SceneryImageDialogStart none = SceneryImageDialogFor(CString());
    EXPECT_EQ(none.filterIndex, 0);
    EXPECT_EQ(none.initialName, GetAppDataFolder() + "/Scenery/*.*");
}

namespace {

// yard.kzm with one attribute of its root given a value, opened and closed
// again as a user would.
class OpenYardTest : public DocTest {
protected:
    // Sets one attribute in the text of a fresh layout file and opens it. With "bgstobmap" and
    // "1", an existing empty bgstobmap="" becomes bgstobmap="1"; if the attribute is not there, it
    // is inserted right behind the root's name.
    CKZMDoc* OpenYardWith(const std::string& name, const std::string& value)
    {
        MakeLayoutFile(kzm, "Yard");
        std::string text = ReadAll(kzm);
        // The leading space keeps a longer attribute name that merely ends in the same letters
        // from matching.
        const std::string old = " " + name + "=\"\"";
        const std::string now = " " + name + "=\"" + value + "\"";
        if (const size_t at = text.find(old); at != std::string::npos)
            text.replace(at, old.size(), now);
        else
            text.replace(text.find("<layout"), 7, "<layout" + now);
        WriteAll(kzm, text);
        return Open(kzm);
    }
    void CloseAll()
    {
        Manager().CloseDocuments(true);
        Pump();
        // Cleared last, so boxes from the opening and the closing do not count in the checks of
        // the next opening.
        boxes.Clear();
    }
    const fs::path kzm = dir.Path() / "yard.kzm";
};

} // namespace

// A picture the layout names that is neither where named nor under the
// layout's name beside it: the layout opens and the message names the file.
TEST_F(OpenYardTest, AMissingNamedPictureIsReportedByNameOnceNothingStandsIn)
{
    CKZMDoc* doc = OpenYardWith("bitmap", "pictures\\gone.jpg");
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->HasBackground());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // The file names the picture with a backslash, the message shows it with a forward slash.
    EXPECT_EQ(boxes.Shown()[0].text, "Failed to load background file pictures/gone.jpg");
    CloseAll();

    // A picture of the layout's name beside it stands in without a word.
    WritePicture(dir.Path() / "yard.png", 8, 8, 200);
    doc = Open(kzm);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetBackgroundFile(), Str(dir.Path() / "yard.png"));
    EXPECT_TRUE(boxes.Shown().empty());
}

// A layout saved to keep its scenery in the background gets it drawn there
// on opening: into a new picture when it has none, else onto its own.
TEST_F(OpenYardTest, SceneryIsDrawnIntoTheBackgroundOnOpeningWhenTheLayoutAsks)
{
    CKZMDoc* doc = OpenYardWith("bgstobmap", "1");
    ASSERT_NE(doc, nullptr);
    const Layout& layout = doc->GetLayout();
    ASSERT_TRUE(doc->HasBackground());
    EXPECT_TRUE(doc->GetBackgroundFile().IsEmpty()); // made, not read
    // At this size the new picture takes the layout's full width and height, without being
    // reduced.
    EXPECT_EQ(doc->GetBackground().GetWidth(), layout.GetWidth());
    EXPECT_EQ(doc->GetBackground().GetHeight(), layout.GetHeight());
    EXPECT_TRUE(doc->IsBackgroundChanged());
    EXPECT_EQ(doc->GetViewFlags() & 0x1004u, 0x1004u);
    CloseAll();

    // The layout file still carries the request, so the second opening draws again, this time onto
    // a picture read from disk.
    WritePicture(dir.Path() / "yard.jpg", 32, 16, 200);
    doc = Open(kzm);
    ASSERT_NE(doc, nullptr);
    const Layout& again = doc->GetLayout();
    EXPECT_EQ(doc->GetBackgroundFile(), Str(dir.Path() / "yard.jpg"));
    // The picture keeps its own 32 pixels of width, but it is placed at the origin and spread over
    // the whole layout so that the scenery lands in the right place. It counts as changed although
    // it was just loaded.
    EXPECT_EQ(doc->GetBackground().GetWidth(), 32);
    EXPECT_TRUE(doc->IsBackgroundChanged());
    EXPECT_EQ(again.GetBackgroundOrigin(), CPoint(0, 0));
    EXPECT_EQ(again.GetBackgroundSize(), CSize(again.GetWidth(), again.GetHeight()));
    EXPECT_TRUE(boxes.Shown().empty());
}
