// The developer's layout batches over the running program: "Renumber
// layout" marks and redraws the open layout, and the folder batches write
// thumbnails and notes without closing, saving or changing open documents.
#include "doc/DocTestFixture.h"

#include <wx/image.h>

#include "content/ChooserSheet.h"
#include "content/FavItemsList.h"
#include "devtools/DevActions.h"
#include "foundation/FileUtil.h"

namespace devbatchestest {

using namespace doctest;

class DevBatchesTest : public DocTest {
protected:
    // The io member refers to the three strings beside it, so a test may set file after
    // construction and read output after the action. The strings are declared first because io
    // binds to them, and a copied Inputs would still refer to the strings of the original.
    struct Inputs {
        CString file, aux, output;
        DevActionIO io{file, aux, output, nullptr};
    };
    // A layout of the size (layout units) with the description.
    static void WriteLayout(const fs::path& p, int width, int height, const char* description)
    {
        Layout layout;
        // The layout is named after its file without the extension, so Big.kzm holds a layout
        // called "Big".
        layout.SetName(p.stem().string().c_str());
        layout.SetWidth(width);
        layout.SetHeight(height);
        layout.SetDescription(description);
        ASSERT_TRUE(SaveLayoutFile(layout, p.string().c_str()));
    }
};

TEST_F(DevBatchesTest, RenumberMarksTheLayoutModifiedAndSaysSoOnce)
{
    // With no layout open the action has nothing to renumber and must stay silent, which the empty
    // box list checks.
    Manager().CloseDocuments(true);
    Pump();
    Inputs in;
    RenumberActiveLayout(in.io);
    EXPECT_TRUE(boxes.Shown().empty());

    CKZMDoc* doc = OpenActive("renumber");
    ASSERT_NE(doc, nullptr);
    // Clears the mark first, so a modified document afterwards is the batch's doing.
    doc->Modify(false);
    RenumberActiveLayout(in.io);
    // The list covers both calls, so one box also confirms that the call without a layout added
    // none.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), "Renumbered");
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DevBatchesTest, FolderBatchesLeaveOpenDocumentsAlone)
{
    const fs::path folder = dir.Path() / "batch";
    fs::create_directories(folder / "_skipped");
    // Twice as wide as high, and with a closing "Press F1" line for the notes batch to remove.
    WriteLayout(folder / "Big.kzm", 3000, 1500, "Big one.\r\nFrom the club.\r\nPress F1");
    WriteLayout(folder / "_skipped" / "Hidden.kzm", 3000, 1500, "Hidden");
    MakeLayoutFile(folder / "Open.kzm", "Open");
    // Taken before the document is opened and changed, to compare with the file once the batches
    // are done.
    const CString openFile = ReadTextFile((folder / "Open.kzm").string().c_str(), false, false);

    CKZMDoc* doc = Open(folder / "Open.kzm");
    ASSERT_NE(doc, nullptr);
    // Makes memory and disk differ on purpose. A batch that saved the document would change the
    // file, and one that reloaded it would lose this name.
    doc->GetLayout().SetName("Unsaved name");
    doc->Modify(true);

    Inputs in;
    in.file = folder.string().c_str();
    MakeLayoutThumbnails(in.io);
    // The two are Big and Open; the layout under _skipped is not counted and gets no picture.
    EXPECT_GE(in.output.Find("2 thumbnails written"), 0) << in.output;
    wxImage thumb;
    ASSERT_TRUE(thumb.LoadFile((folder / "Big_t.jpg").string()));
    // 3000 by 1500 shrinks to 600 by 300, a fifth on both sides, so the proportions are kept.
    EXPECT_EQ(thumb.GetWidth(), 600);
    EXPECT_EQ(thumb.GetHeight(), 300);
    EXPECT_FALSE(fs::exists(folder / "_skipped" / "Hidden_t.jpg"));

    ExtractLayoutNotes(in.io);
    // Only Big.kzm is rewritten. Open.kzm belongs to the open document, and the output says it was
    // left alone.
    EXPECT_GE(in.output.Find("1 layouts saved"), 0) << in.output;
    EXPECT_GE(in.output.Find("left alone"), 0) << in.output;
    Layout big;
    ReadLayoutText(big, ReadTextFile((folder / "Big.kzm").string().c_str(), false, false), "");
    // The "Press F1" line is gone, and with it the line break and the full stop that came before
    // it.
    EXPECT_EQ(big.GetDescription(), "Big one.\r\nFrom the club");

    // The open document is still open, unsaved and as the user left it.
    const auto open = CKZMDoc::GetOpenDocuments();
    EXPECT_NE(std::find(open.begin(), open.end(), doc), open.end());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetLayout().GetName(), "Unsaved name");
    EXPECT_EQ(ReadTextFile((folder / "Open.kzm").string().c_str(), false, false), openFile);
    EXPECT_TRUE(boxes.Shown().empty());

    // A folder that does not exist is reported in the output text.
    in.file = (dir.Path() / "missing").string().c_str();
    MakeLayoutGallery(in.io);
    EXPECT_GE(in.output.Find("Cannot read the folder"), 0);
}

TEST_F(DevBatchesTest, ToolBarsAndScriptReferenceGoToTheOutputBox)
{
    Inputs in;
    DumpToolBars(in.io);
    // A result of 0 means the text begins with this heading, while for the wait conditions below
    // any later position will do.
    EXPECT_EQ(in.output.Find("Main Tools\r\n\t"), 0) << in.output;
    in.file = "0";
    ListScriptReference(in.io);
    EXPECT_EQ(in.output.Find("Flow Commands\r\n"), 0);
    EXPECT_GT(in.output.Find("Wait Conditions\r\n"), 0);
}

TEST_F(DevBatchesTest, SceneryNamesOfTheChooserTreeAreListed)
{
    // This is the application's own tree, not a private one, so the folders added here have to be
    // taken out again at the end.
    FavItemsList* tree = GetChooserFavourites();
    ASSERT_NE(tree, nullptr);
    FavItem* scenery = tree->FindFolder("Scenery");
    ASSERT_NE(scenery, nullptr);
    FavItem* rocks = tree->AddFolder("Rock Scenery", "/scn/rocks", scenery);
    tree->AddFolder("Boulders", "/scn/rocks/b", rocks);
    FavItem* trees = tree->AddFolder("Trees", "/scn/trees", scenery);

    Inputs in;
    ListSceneryAndLoadNames(in.io);
    // Each folder is followed by its children before the next sibling: Boulders, inside Rock
    // Scenery, comes ahead of Trees.
    EXPECT_GE(in.output.Find("Rock Scenery\tscenery folder\r\nBoulders\tfolder\r\nTrees\tfolder\r\n"), 0)
        << in.output;

    // Boulders was added without keeping its pointer, so it is removed through its parent, which
    // must still be in the tree at that point.
    tree->RemoveDescendants(rocks);
    tree->RemoveItem(rocks);
    tree->RemoveItem(trees);
}

} // namespace devbatchestest
