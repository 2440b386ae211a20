// The car-collection editor over a collection written to a temporary
// folder: the AAR tag boxes, the load page, OK and Cancel with the file and
// the deleted types' pictures, the images page and the AAR car types window.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/TempDir.h"
#include "content/CarClassifDlg.h"
#include "content/CarCollSheet.h"
#include "content/ChooserPage.h"
#include "content/ContentPickers.h"
#include "content/FavItemsList.h"
#include "doc/CarCommands.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/TextForms.h"
#include "kit/ArrowSpin.h"
#include "kit/ImageEditor.h"
#include "kit/ModalRun.h"
#include "kit/PopupTracking.h"
#include "kit/RemoveDeleteDlg.h"
#include "panels/CarPanel.h"
#include "track/LayoutUnits.h"
#include "trains/AarCodes.h"
#include "trains/CarCollectionEx.h"
#include "ui/ScreenGrab.h"
#include "ui/ReadableCheck.h"

namespace carcollsheettest {

namespace fs = std::filesystem;

// One car type to be written. The width has a default, so a test gives it only where the width
// matters, as the one with 138 does.
struct TypeSpec {
    const char* name;
    const char* aar;
    int width = 140;
};

// A collection file with a side and a top picture per type in the folder
// named like it; a load collection lies under "Loads".
class CollectionFiles {
public:
    // Writes the collection with one object and loads it into another, so that a test starts from
    // what the file holds and not from values left in memory. Every type gets a real side picture,
    // and a top picture unless withTops is false.
    CollectionFiles(bool loads, const std::vector<TypeSpec>& types, bool withTops = true)
    {
        const fs::path folder = loads ? m_dir.Path() / "Loads" : m_dir.Path();
        m_images = folder / "Coll";
        fs::create_directories(m_images);
        m_file = (folder / "Coll.xml").string();
        CarCollectionEx written("Coll", CString(m_file));
        written.SetImagesFolder(CString(m_images.string()));
        for (const TypeSpec& spec : types) {
            CartypeEx t(&written);
            t.name = spec.name;
            t.aar = spec.aar;
            t.length = 700;
            t.width = spec.width;
            t.GetSideImage().path = Picture(std::string(spec.name) + ".png", 40, 20);
            if (withTops)
                t.GetTopImage().path = Picture(std::string(spec.name) + "_t.png", 40, 10);
            written.GetTypes().push_back(t);
        }
        written.sorted = true; // the file order is the order the tests name
        EXPECT_TRUE(written.WriteFile(CString(m_file)));
        // A fresh object under the same name and path: only what went through the file can be in
        // it.
        collection = std::make_unique<CarCollectionEx>("Coll", CString(m_file));
        EXPECT_TRUE(collection->EnsureLoaded(nullptr));
    }

    // Saves a plain red PNG in the collection's pictures folder and returns its full path. The
    // tests also use it for a picture that belongs to no type. wxImage needs its PNG handler
    // registered by then, or the save fails.
    CString Picture(const std::string& name, int w, int h) const
    {
        wxImage image(w, h);
        image.SetRGB(wxRect(0, 0, w, h), 200, 10, 10);
        const fs::path p = m_images / name;
        EXPECT_TRUE(image.SaveFile(p.string(), wxBITMAP_TYPE_PNG));
        return CString(p.string());
    }
    const std::string& File() const { return m_file; }
    const fs::path& Images() const { return m_images; }
    std::vector<CString> Names() const
    {
        std::vector<CString> names;
        for (const CartypeEx& t : collection->GetTypes())
            names.push_back(t.name);
        return names;
    }
    // The file as another reader sees it.
    CarCollectionEx Reread() const
    {
        CarCollectionEx again("Coll", CString(m_file));
        again.EnsureLoaded(nullptr);
        return again;
    }

    // The collection the editor works on. Tests look into it while the sheet is open, to see what
    // is stored before OK.
    std::unique_ptr<CarCollectionEx> collection;

private:
    ScopedTempDir m_dir{"carcoll"};
    fs::path m_images;
    std::string m_file;
};

// Runs the editor; `act` works the open sheet and ends it.
int RunSheet(CarCollectionEx& collection, std::function<void(CCarCollSheet&)> act, ScriptedDialogs& dialogs,
             int typeIndex = 0)
{
    // The answer is queued before the editor opens, because the call below does not return until
    // the sheet has ended. The cast is to a reference, so a dialog of another class throws instead
    // of being worked as a sheet.
    dialogs.Answer([act](wxDialog& d) { act(dynamic_cast<CCarCollSheet&>(d)); });
    RunCarCollSheet(collection, typeIndex, nullptr, nullptr, 0);
    // The result of the last dialog recorded, or -1 when none was shown, so that a sheet that
    // never opened is not taken for one that was closed.
    return dialogs.Shown().empty() ? -1 : dialogs.Shown().back().result;
}

// Replaces the field's whole text at once, without key strokes. The tests count on the page
// answering this as it answers typing: the load length, for one, is read from the type right
// afterwards.
void Type(CDialogItems& page, int id, const char* text)
{
    page.SetDlgItemText(id, text);
}

TEST(CarCollSheetTest, TheTagBoxesWriteTheTagOfALoadsAarText)
{
    CollectionFiles files(true, {{"Coal", "HM,HT"}});
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    const struct {
        int stretchable, onTop;
        const char* expected;
    } steps[] = {{1, 0, "HM,HT,(S)"}, {1, 1, "HM,HT,(ST)"}, {0, 1, "HM,HT,(T)"}, {0, 0, "HM,HT"}};
    // The steps go through all four states of the two boxes on one open sheet, so each new tag
    // must take the place of the one before: "(S)" becomes "(ST)", then "(T)", and at the end the
    // text is bare again.
    RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
        CCarPage& page = sheet.GetCarPage();
        EXPECT_FALSE(sheet.HasLoadPage()) << "a load collection has no Load tab";
        for (const auto& s : steps) {
            page.CheckDlgButton(IDC_CT_STRETCHABLE, s.stretchable);
            page.CheckDlgButton(IDC_CT_LOAD_ON_TOP, s.onTop);
            // Called by hand once both boxes are set, so that one call sees the pair and no
            // half-way state is written.
            page.OnTagBoxes();
            EXPECT_EQ(page.GetDlgItemText(IDC_CT_AAR), s.expected);
        }
        sheet.OnSheetOK();
    }, dialogs);
    // The last step cleared both boxes, so OK has to store the codes without a tag.
    EXPECT_EQ(files.collection->GetTypes()[0].aar, "HM,HT");
}

TEST(CarCollSheetTest, LoadLengthOfAHundredPercentIsStoredAsNone)
{
    CollectionFiles files(false, {{"Box", "XM"}});
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    std::vector<int> stored;
    RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
        ASSERT_TRUE(sheet.HasLoadPage()) << "a boxcar carries loads";
        sheet.SetActivePage(&sheet.GetLoadPage());
        CLoadPage& page = sheet.GetLoadPage();
        // 120 and 80 are stored as they are, 100 as 0, the value for no special length. The 100
        // stands between the others so that the 0 must replace a real value.
        for (const char* percent : {"120", "100", "80"}) {
            Type(page, IDC_LD_PERCENT, percent);
            // Read from the type while the sheet is open: the number is stored as the text changes
            // and does not wait for OK.
            stored.push_back(files.collection->GetTypes()[0].loadlen);
        }
        Type(page, IDC_LD_PERCENT, "100");
        sheet.OnSheetOK();
    }, dialogs);
    EXPECT_EQ(stored, (std::vector<int>{120, 0, 80}));
    // Only a load setting changed, and the file was written all the same.
    EXPECT_TRUE(files.Reread().GetCount() == 1);
    EXPECT_EQ(files.Reread().GetTypes()[0].loadlen, 0);
}

TEST(CarCollSheetTest, OkWithoutAChangeLeavesTheFileAlone)
{
    CollectionFiles files(false, {{"Box", "XM"}, {"Tank", "TM"}});
    // The file is dated a day back, so that even a rewrite within the same clock tick would show
    // as a new time.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(files.File(), old);
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    // Starts as true, so the check below fails if the sheet's work never got as far as asking.
    bool modified = true;
    std::vector<int> currents;
    RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
        // Every page shown once: showing is no change.
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            sheet.SetActivePage(i);
        sheet.SetActivePage(0);
        // The down arrow shows the next type, the up arrow the one before.
        auto* arrows = sheet.GetCarPage().GetDlgItemAs<CArrowSpin>(IDC_CT_SPIN);
        ASSERT_NE(arrows, nullptr);
        // With two types the first step goes from 0 to 1, the second finds no further type and
        // stays at 1, and Step(1) goes back to 0.
        arrows->Step(-1);
        currents.push_back(sheet.GetCarPage().m_current);
        arrows->Step(-1);
        currents.push_back(sheet.GetCarPage().m_current);
        arrows->Step(1);
        currents.push_back(sheet.GetCarPage().m_current);
        modified = sheet.IsModified();
        sheet.OnSheetOK();
    }, dialogs);
    EXPECT_FALSE(modified);
    EXPECT_EQ(currents, (std::vector<int>{1, 1, 0})) << "the last type stays";
    EXPECT_EQ(fs::last_write_time(files.File()), old);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText().c_str();
}

TEST(CarCollSheetTest, CancelAsksAndRestoresEveryTypeInOrder)
{
    const struct {
        bool loads;
        const char* question;
    } cases[] = {{false, "Cancel and lose changes to car collection?"},
                 {true, "Cancel and lose changes to Load collection?"}};
    // The same run for a car and for a load collection; only the wording of the question differs.
    for (const auto& c : cases) {
        CollectionFiles files(c.loads, {{"Box", "XM"}, {"Tank", "TM"}, {"Hopper", "HM"}});
        const std::vector<CString> before = files.Names();
        ScriptedDialogs dialogs;
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDYES);   // the name change
        boxes.Answer(IDYES);   // delete "Tank"?
        boxes.Answer(IDNO);    // the first Cancel stays
        boxes.Answer(IDYES);   // the second one goes
        bool stayedOpen = false;
        const int result = RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
            CCarPage& page = sheet.GetCarPage();
            Type(page, IDC_CT_NAME, "Renamed");
            // Moves on to "Tank", the type at index 1, which is therefore the one deleted below.
            // Leaving the first type is what stores its new name.
            page.Navigate(1); // commits the new name
            ASSERT_EQ(files.collection->GetTypes()[0].name, "Renamed");
            // This answer is for the dialog that DeleteType opens, so it has to be queued before
            // the call.
            dialogs.AnswerWith(CRemoveDeleteDlg::IDREMOVE);
            page.DeleteType();
            // The count is 3 again: three types, less "Tank", plus the new one. That is why the
            // check after the first Cancel looks at the new name too.
            page.AddType();
            sheet.OnSheetCancel();
            stayedOpen = files.collection->GetCount() == 3 && files.collection->GetTypes()[0].name == "Renamed";
            sheet.OnSheetCancel();
        }, dialogs);
        EXPECT_TRUE(stayedOpen) << "No keeps every change";
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(files.Names(), before);
        // A restored type must belong to the collection being edited, not to a copy kept for
        // Cancel.
        for (const CartypeEx& t : files.collection->GetTypes())
            EXPECT_EQ(t.GetCollection(), files.collection.get());
        ASSERT_GE(boxes.Shown().size(), 3u);
        // The third box is the first Cancel's question: the name change and the deletion asked
        // before it.
        EXPECT_EQ(boxes.Shown()[2].text, c.question);
    }
}

TEST(CarCollSheetTest, AFailedSaveKeepsTheSheetOpenAndSaysSo)
{
    CollectionFiles files(false, {{"Box", "XM"}});
    // A folder where the file was: the new content cannot take its name.
    fs::remove(files.File());
    fs::create_directory(files.File());
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);  // the failure
    boxes.Answer(IDYES); // Cancel and lose the changes
    const int result = RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
        sheet.SetActivePage(&sheet.GetCollPage());
        Type(sheet.GetCollPage(), IDC_COLL_DESCRIPTION, "new words");
        sheet.OnSheetOK();
        // This can only do its work if the failed OK left the sheet open; the result is then
        // IDCANCEL and not IDOK.
        sheet.OnSheetCancel();
    }, dialogs);
    EXPECT_EQ(result, IDCANCEL) << "OK did not close the sheet";
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_NE(boxes.Shown()[0].text.Find("Unable to save"), -1) << boxes.Shown()[0].text.c_str();
}

TEST(CarCollSheetTest, DeletedPicturesGoOnlyAfterOkHasSaved)
{
    CollectionFiles files(false, {{"Box", "XM"}, {"Tank", "TM"}});
    const fs::path side = files.Images() / "Tank.png";
    const fs::path top = files.Images() / "Tank_t.png";
    // Cancel comes first because it restores the type and leaves the pictures, so the second round
    // finds both types again. The other way round there would be no "Tank" left to delete.
    for (const bool ok : {false, true}) {
        ScriptedDialogs dialogs;
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDYES); // delete "Tank"?
        boxes.Answer(IDYES); // Cancel: lose the changes
        bool keptUntilOk = false;
        CString shownAfter;
        RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
            sheet.GetCarPage().GoToIndex(1);
            dialogs.AnswerWith(CRemoveDeleteDlg::IDDELETE);
            sheet.GetCarPage().DeleteType();
            // Looked at between the deletion and the closing: the type has left the list while
            // both its pictures are still on the disk.
            keptUntilOk = fs::exists(side) && fs::exists(top) && files.collection->GetCount() == 1;
            // The last type went: the new last one is shown.
            shownAfter = sheet.GetCarPage().GetDlgItemText(IDC_CT_NAME);
            ok ? sheet.OnSheetOK() : sheet.OnSheetCancel();
        }, dialogs);
        EXPECT_TRUE(keptUntilOk);
        EXPECT_EQ(shownAfter, "Box");
        // After OK the pictures are gone, after Cancel they are still there; the count in the file
        // below tells the same story, 1 against 2.
        EXPECT_EQ(fs::exists(side), !ok) << "after " << (ok ? "OK" : "Cancel");
        EXPECT_EQ(fs::exists(top), !ok);
        EXPECT_EQ(files.Reread().GetCount(), ok ? 1 : 2);
    }
}

TEST(CarCollSheetTest, ClickedCodesReplaceOrJoinTheAarText)
{
    CollectionFiles files(false, {{"Box", "XM"}});
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    // A trailing comma asks for one more code. "XM" gives way to the clicked "HM", "XM," takes it
    // as "XM,HM", and a code already in the text is not added twice.
    const struct {
        const char* typed;
        const char* clicked;
        const char* expected;
    } cases[] = {
        {"XM", "HM", "HM"},
        {"XM,", "HM", "XM,HM"},
        {"XM,HM,", "HM", "XM,HM,"}, // listed already: nothing changes
    };
    RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
        CCarPage& page = sheet.GetCarPage();
        page.OpenAarWindow();
        // The window stays open beside the sheet, so it is reached through the sheet class and not
        // through a queued dialog answer.
        CCarClassifDlg* window = CCarCollSheet::GetAarWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->IsLoadableOnly()) << "a car collection's editor lists every code";
        for (const auto& c : cases) {
            Type(page, IDC_CT_AAR, c.typed);
            window->SelectCode(c.clicked);
            // Selecting a row and reporting the click are separate steps here; the field is
            // compared only after the second.
            window->NotifyListClicked();
            EXPECT_EQ(page.GetDlgItemText(IDC_CT_AAR), c.expected) << c.typed;
        }
        // Codes are put in capitals, and the Class box follows the text, as the next lines check
        // against the table's own name for the class.
        page.SetAarText("xm");
        EXPECT_EQ(page.GetDlgItemText(IDC_CT_AAR), "XM");
        auto* classes = page.GetDlgItemAs<wxChoice>(IDC_CT_CLASS);
        EXPECT_EQ(CString(classes->GetStringSelection().utf8_string()), GetAarTypesManager()->GetClassText("XM"));
        // A code that the table does not know falls under the class "Other".
        page.SetAarText("QQ9");
        EXPECT_EQ(classes->GetStringSelection(), "Other");
        sheet.OnSheetCancel();
    }, dialogs);
    EXPECT_EQ(CCarCollSheet::GetAarWindow(), nullptr) << "the window goes with the sheet";
}

// The type is written without a top picture, so Paint must first make one: a copy of the generic
// picture, named after the type and entered in the field, which is then given to the editor.
TEST(CarCollSheetTest, PaintingAMissingTopImageStartsFromTheGenericOne)
{
    CollectionFiles files(false, {{"Box", "XM"}}, false);
    std::vector<std::vector<CString>> launched;
    // Notes the command line as the program followed by its arguments and starts nothing. True
    // tells the caller that the start went well.
    ImageEditorLauncher previous = SetImageEditorLauncher([&](const CString& program, const std::vector<CString>& args) {
        std::vector<CString> line{program};
        line.insert(line.end(), args.begin(), args.end());
        launched.push_back(line);
        return true;
    });
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES); // Cancel: lose the changes
    const fs::path made = files.Images() / "Box_t.bmp";
    RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
        sheet.SetActivePage(&sheet.GetImagePage());
        CImagePage& page = sheet.GetImagePage();
        EXPECT_TRUE(page.GetDlgItemText(IDC_IMG_TOP).IsEmpty());
        // The flag chooses the picture: false is the top one, as the field checked next shows.
        page.Paint(false);
        EXPECT_EQ(page.GetDlgItemText(IDC_IMG_TOP), CString(made.string()));
        sheet.OnSheetCancel();
    }, dialogs);
    // The launcher in place refers to this test's local list, so the former one must return before
    // the test ends.
    SetImageEditorLauncher(previous);
    EXPECT_TRUE(fs::exists(made));
    // The equal size is the sign that the new file was copied from the generic picture.
    EXPECT_EQ(fs::file_size(made), fs::file_size(GetGenericTopImagePath().str()));
    ASSERT_EQ(launched.size(), 1u);
    // The stored default names no program here: the desktop's editor opens
    // the path, given as one argument.
    EXPECT_EQ(launched[0], (std::vector<CString>{"xdg-open", CString(made.string())}));
}

TEST(CarCollSheetTest, TheImageEditorSettingNamesTheProgram)
{
    std::vector<CString> line;
    ImageEditorLauncher previous = SetImageEditorLauncher([&](const CString& program, const std::vector<CString>& args) {
        line = {program};
        line.insert(line.end(), args.begin(), args.end());
        return true;
    });
    // A reference to the live setting, so that each assignment in the loop is what the editor call
    // reads; the line after it takes a real copy to restore from.
    CString& setting = GetSettings()[SettingNo::PaintExeName].value;
    const CString kept = setting;
    // An empty setting and "mspaint.exe" fall back to the desktop's opener, and blanks around a
    // name are cut off. A text with blanks and a semicolon inside stays one program name and is
    // not split into words or commands.
    const struct {
        const char* setting;
        const char* program;
    } cases[] = {{"mspaint.exe", "xdg-open"}, {"", "xdg-open"}, {" gimp ", "gimp"}, {"my editor; rm -rf x", "my editor; rm -rf x"}};
    for (const auto& c : cases) {
        setting = c.setting;
        // The path holds a blank and a semicolon too, and must arrive as one unchanged argument.
        OpenInImageEditor("/tmp/a b;c.png");
        EXPECT_EQ(line, (std::vector<CString>{c.program, "/tmp/a b;c.png"})) << c.setting;
    }
    setting = kept;
    SetImageEditorLauncher(previous);
}

// --- the AAR car types window

std::vector<CString> ListColumn(wxListCtrl* list, int column)
{
    std::vector<CString> texts;
    // Goes by row position, so the texts come in the order the list shows them and tell how it is
    // sorted.
    for (long row = 0; row < list->GetItemCount(); ++row)
        texts.push_back(CString(list->GetItemText(row, column).utf8_string()));
    return texts;
}

TEST(CarCollSheetTest, TheAarWindowSortsByColumnKeepingRowsTogether)
{
    const AARTypesMgrEx* table = GetAarTypesManager();
    ASSERT_NE(table, nullptr);
    // The sort column and direction are static and outlast a window. They are reset here so that
    // an earlier test cannot change the first order, and again at the end for later ones.
    CCarClassifDlg::s_sortColumn = -1;
    CCarClassifDlg::s_descending = false;
    ScriptedDialogs dialogs;
    std::vector<std::vector<CString>> orders;
    bool rowsTogether = true;
    size_t listed = 0;
    dialogs.Answer([&](wxDialog& d) {
        auto& dlg = dynamic_cast<CCarClassifDlg&>(d);
        EXPECT_TRUE(dlg.IsLoadableOnly()) << "no editor opened it";
        wxListCtrl* list = dlg.GetList();
        listed = static_cast<size_t>(list->GetItemCount());
        // The first 1 sorts the class column upwards, the second 1 turns it round, and the 0 then
        // sorts the code column in the direction already set, downwards.
        for (const int column : {1, 1, 0}) {
            dlg.SortByColumn(column);
            orders.push_back(ListColumn(list, column));
        }
        for (long row = 0; row < list->GetItemCount(); ++row) {
            // The item data holds the row's index in the table and moves with the row when the
            // list is sorted. Both cells are compared with that table row, so a sort that moved
            // one column alone would be caught.
            const AarTypeRow& r = table->Rows()[static_cast<size_t>(list->GetItemData(row))];
            rowsTogether = rowsTogether && CString(list->GetItemText(row, 0).utf8_string()) == r.code &&
                           CString(list->GetItemText(row, 1).utf8_string()) == r.classText;
        }
        dlg.OnOK();
    });
    CCarClassifDlg dlg(nullptr, CString());
    dlg.DoModal();
    // The expected number of rows is counted from the table itself: opened without an editor, the
    // window lists the freight codes only.
    size_t freight = 0;
    for (const AarTypeRow& r : table->Rows())
        freight += table->IsFreightCode(r.code) ? 1 : 0;
    EXPECT_EQ(listed, freight);
    ASSERT_EQ(orders.size(), 3u);
    // Compares the plain bytes, with no regard to language or case. Run over the list from its
    // end, the same order proves a descending sort.
    const auto byteOrder = [](const CString& a, const CString& b) { return a.str() < b.str(); };
    EXPECT_TRUE(std::is_sorted(orders[0].begin(), orders[0].end(), byteOrder));
    EXPECT_TRUE(std::is_sorted(orders[1].rbegin(), orders[1].rend(), byteOrder)) << "again: descending";
    EXPECT_TRUE(std::is_sorted(orders[2].rbegin(), orders[2].rend(), byteOrder)) << "another column keeps the direction";
    EXPECT_TRUE(rowsTogether);
    CCarClassifDlg::s_sortColumn = -1;
    CCarClassifDlg::s_descending = false;
}

TEST(CarCollSheetTest, TheAarWindowOpensOnItsInitialCodesAndReturnsTheSelection)
{
    ScriptedDialogs dialogs;
    dialogs.Answer([](wxDialog& d) { dynamic_cast<CCarClassifDlg&>(d).OnOK(); });
    CCarClassifDlg dlg(nullptr, "XM,HM");
    dlg.DoModal();
    std::vector<CString> got = dlg.result;
    // Sorted before comparing, because this test is about which codes come back and not about
    // their order.
    std::sort(got.begin(), got.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
    EXPECT_EQ(got, (std::vector<CString>{"HM", "XM"}));
}

TEST(CarCollSheetTest, SwitchingToTheUkEditionRefillsTheOpenEditor)
{
    // A UK table whose boxcar class reads differently.
    const CString data = GetAppDataFolder();
    // The UK table is the shipped one with a single class name changed. That name is looked up
    // rather than written here, so the test still works when the shipped text changes.
    CString text = ReadTextFile(data + "/carcodes.csv", true, false);
    const CString usClass = GetAarTypesManager()->GetClassText("XM");
    text.Replace(usClass, "Box Van");
    ASSERT_TRUE(WriteTextFile(data + "/carcodes_UK.csv", text, true));
    CString& edition = GetSettings()[SettingNo::ForeignVersion].value;
    const CString kept = edition;

    CollectionFiles files(false, {{"Box", "XM"}});
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    CString shown;
    RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
        CCarPage& page = sheet.GetCarPage();
        page.OpenAarWindow();
        CCarClassifDlg* window = CCarCollSheet::GetAarWindow();
        ASSERT_NE(window, nullptr);
        // The choice is set as a member, carried to the controls by UpdateData(false), as in MFC,
        // and then reported as a user's change would be.
        window->m_edition = 1;
        window->UpdateData(false);
        window->OnEditionChanged();
        shown = CString(page.GetDlgItemAs<wxChoice>(IDC_CT_CLASS)->GetStringSelection().utf8_string());
        sheet.OnSheetCancel();
    }, dialogs);
    EXPECT_EQ(edition, "UK");
    EXPECT_EQ(shown, "Box Van");
    // The setting goes back before the reload, so that the table is read again for the edition in
    // force before the test; the file made for the UK edition is removed after that.
    edition = kept;
    GetAarTypesManager()->Reload();
    fs::remove((data + "/carcodes_UK.csv").str());
}

} // namespace carcollsheettest

namespace carcollsheettest {

TEST(CarCollSheetTest, TheCarChoosersPropertiesOpenTheEditorOnTheSelectedType)
{
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    bool enabled = false;
    CString caption, typeShown, selectedName, description;
    dialogs.Answer([&](wxDialog& d) {
        auto& picker = dynamic_cast<CChooserSheet&>(d);
        CChooserPage& page = picker.GetLocalPage();
        wxListCtrl* list = page.GetList();
        ASSERT_GT(list->GetItemCount(), 1);
        // The second row, not the first: an editor that opened on the first type whatever was
        // selected would fail the check of the name.
        list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        selectedName = CString(list->GetItemText(1).utf8_string());
        enabled = page.IsListCommandEnabled(ID_CHOOSER_LIST_PROPERTIES);
        // Queued from inside the first answer, so that it serves the editor the command below
        // opens on top of the chooser.
        dialogs.Answer([&](wxDialog& inner) {
            auto& sheet = dynamic_cast<CCarCollSheet&>(inner);
            caption = CString(sheet.GetTitle().utf8_string());
            typeShown = sheet.GetCarPage().GetDlgItemText(IDC_CT_NAME);
            sheet.SetActivePage(&sheet.GetCollPage());
            description = sheet.GetCollPage().GetDlgItemText(IDC_COLL_DESCRIPTION);
            sheet.OnSheetCancel();
        });
        // Does not return until the editor has closed; only then is the chooser beneath it
        // cancelled.
        page.RunListCommand(ID_CHOOSER_LIST_PROPERTIES);
        picker.CancelChooser();
    });
    CCarCollPicker picker(nullptr, 0, false, RemoveTrailingBackslash(GetAppDataFolder()) + "/Cartypes/Defaults/Standard.xml");
    picker.DoModal();
    EXPECT_TRUE(enabled);
    EXPECT_EQ(caption, "Car Collection 'Standard'");
    EXPECT_EQ(typeShown, selectedName);
    // The shipped description is for users: it names no build script.
    EXPECT_EQ(description, "One car of every built-in kind");
}

} // namespace carcollsheettest

namespace carcollsheettest {

TEST(CarCollSheetTest, TypedAndBrowsedPicturesChangeTheType)
{
    CollectionFiles files(false, {{"Box", "XM"}});
    // A real picture file that no type uses, so finding it in the type proves that the path was
    // taken over.
    const CString other = files.Picture("Other.png", 30, 20);
    std::vector<CString> starts;
    // Takes the place of the file dialog: it notes the path the dialog would have started from and
    // always picks the same file.
    ChooserFileDialog previous = SetChooserFileDialog([&](const CString& start, const CString&) {
        starts.push_back(start);
        return other;
    });
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES); // Cancel: lose the changes
    CString sideAfterCase, sideAfterTyping, sideAfterMissing;
    bool modifiedByCase = true;
    RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
        sheet.SetActivePage(&sheet.GetImagePage());
        CImagePage& page = sheet.GetImagePage();
        CartypeEx& type = files.collection->GetTypes()[0];
        // The same path in capitals counts as the same picture. The type keeps its path and the
        // sheet stays unmodified, although the text in the field did change.
        CString upper = type.GetSideImage().path;
        upper.MakeUpper();
        Type(page, IDC_IMG_SIDE, upper.c_str());
        sideAfterCase = type.GetSideImage().path;
        modifiedByCase = sheet.IsModified();
        // A path with no file behind it stays in the field and never reaches the type.
        Type(page, IDC_IMG_SIDE, "/no/such/picture.png");
        sideAfterMissing = type.GetSideImage().path;
        Type(page, IDC_IMG_SIDE, other.c_str());
        sideAfterTyping = type.GetSideImage().path;
        // Browse starts from the picture; a type without one from the last
        // picture browsed, else the pictures folder.
        page.Browse(true);
        // With the top path empty, the second Browse has no picture of its own to start from and
        // must use the one just browsed.
        type.GetTopImage().path.Empty();
        page.Browse(false);
        sheet.OnSheetCancel();
    }, dialogs);
    SetChooserFileDialog(previous);
    EXPECT_NE(sideAfterCase.CompareNoCase(other), 0) << "a change of case loads nothing";
    EXPECT_FALSE(modifiedByCase);
    EXPECT_NE(sideAfterMissing, "/no/such/picture.png");
    EXPECT_EQ(sideAfterTyping, other);
    // The first start is the side picture typed above, the second the last picture browsed; here
    // both are the same file.
    EXPECT_EQ(starts, (std::vector<CString>{other, other}));
}

} // namespace carcollsheettest

namespace carcollsheettest {

TEST(CarCollSheetTest, TheCarServicesAndExportReachTheirWindows)
{
    CollectionFiles files(false, {{"Box", "XM"}, {"Tank", "TM"}});
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES); // Cancel: lose the changes
    int shownType = -1;
    CString publishedName;
    wxString publisherTitle;
    dialogs.Answer([&](wxDialog& d) {
        auto& sheet = dynamic_cast<CCarCollSheet&>(d);
        shownType = sheet.GetCarPage().m_current;
        // The types' fields are stored before publishing, unchecked.
        Type(sheet.GetCarPage(), IDC_CT_NAME, "Tank car");
        sheet.SetActivePage(&sheet.GetCollPage());
        Type(sheet.GetCollPage(), IDC_COLL_NAME, "Published");
        // Queued before Export, which opens the publisher as a dialog on top of the sheet.
        dialogs.Answer([&](wxDialog& publisher) {
            publisherTitle = publisher.GetTitle();
            // Read while the publisher is open: the typed name is already in the collection,
            // though OK was not pressed.
            publishedName = files.collection->name;
            publisher.EndModal(wxID_CANCEL);
        });
        sheet.GetCollPage().Export();
        sheet.OnSheetCancel();
    });
    // Opens the editor through the services other parts of the program use, not through RunSheet,
    // and at index 1, so that a lost index would show as 0.
    GetCarCommandServices().RunCarCollSheet(*files.collection, 1, nullptr);
    EXPECT_EQ(shownType, 1);
    EXPECT_EQ(publishedName, "Published");
    EXPECT_FALSE(publisherTitle.empty()) << "the collection publisher ran";
    EXPECT_EQ(files.collection->name, "Coll") << "Cancel undoes what Export stored";
    // Cancel takes back the type's name as well, which was stored for the publisher along with the
    // collection's.
    EXPECT_EQ(files.collection->GetTypes()[1].name, "Tank");
}

// The type's number field shows a three-digit number whole, and the spin
// button and count beside it keep clear of it.
TEST(CarCollSheetTest, TheTypeNumberFieldFitsItsNumber)
{
    CollectionFiles files(true, {{"Coal", "HM"}});
    ScriptedDialogs dialogs;
    int field = 0, needed = 0, spinLeft = 0, fieldRight = 0;
    RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
        CCarPage& page = sheet.GetCarPage();
        auto* number = wxDynamicCast(page.GetDlgItem(IDC_CT_INDEX), wxTextCtrl);
        if (!number)
            return;
        uitest::SettleUntil([&] { return number->IsShownOnScreen(); });
        field = number->GetSize().x;
        // The width of the whole control around the text "999", borders included, so it compares
        // directly with the control's size.
        needed = number->GetSizeFromTextSize(number->GetTextExtent("999")).x;
        fieldRight = number->GetRect().GetRight();
        spinLeft = page.GetDlgItem(IDC_CT_SPIN)->GetRect().x;
        sheet.OnSheetCancel();
    }, dialogs);
    // The field's width is still 0 if the sheet's work stopped early, and then the comparisons
    // below would prove nothing.
    ASSERT_GT(field, 0);
    EXPECT_GE(field, needed);
    EXPECT_GT(spinLeft, fieldRight);
}

TEST(CarCollSheetTest, ANewTypeStaysCurrentWhileItIsFaulty)
{
    CollectionFiles files(true, {{"Coal", "HM"}});
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES); // Cancel: lose the changes
    struct State {
        bool spin, index, ok;
        CString deleteLabel;
    };
    std::vector<State> states;
    bool loadableOnly = false;
    RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
        CCarPage& page = sheet.GetCarPage();
        // Takes one record of what the faulty type locks: the spin button, the number field, the
        // sheet's OK and the label on the Delete button.
        const auto look = [&] {
            states.push_back({page.GetDlgItem(IDC_CT_SPIN)->IsEnabled(), page.GetDlgItem(IDC_CT_INDEX)->IsEnabled(),
                              sheet.FindWindow(IDOK)->IsEnabled(), page.GetDlgItemText(IDC_CT_DELETE)});
        };
        page.AddType();
        look();
        Type(page, IDC_CT_NAME, "Gravel");
        // The name alone does not complete a load; the code is what ends the faulty state.
        Type(page, IDC_CT_AAR, "hm");
        look();
        page.DeleteType(); // "Cancel": the new type goes without a question
        look();
        page.OpenAarWindow();
        loadableOnly = CCarCollSheet::GetAarWindow() && CCarCollSheet::GetAarWindow()->IsLoadableOnly();
        sheet.OnSheetCancel();
    }, dialogs);
    ASSERT_EQ(states.size(), 3u);
    // All three must be off: a new type without a name or a code can neither be left nor saved,
    // only given up with the button that now reads "Cancel".
    EXPECT_FALSE(states[0].spin || states[0].index || states[0].ok);
    EXPECT_EQ(states[0].deleteLabel, "Cancel");
    EXPECT_TRUE(states[1].spin && states[1].index && states[1].ok) << "named and coded: no longer faulty";
    EXPECT_EQ(states[2].deleteLabel, "Delete");
    EXPECT_EQ(files.Names(), (std::vector<CString>{"Coal"}));
    EXPECT_TRUE(loadableOnly) << "a load collection's editor lists freight codes only";
}

} // namespace carcollsheettest

namespace carcollsheettest {

TEST(CarCollSheetTest, TheTreeSearchPicksItsAarCodeFromTheWindow)
{
    // A picked code goes in front of the query's slash. OK with nothing selected counts as a pick
    // and leaves "/A" as it was; cancelling leaves it too but returns false.
    const struct {
        const char* selected; // null: cancelled
        bool picked;
        const char* query;
    } cases[] = {{"HM", true, "HM/A"}, {"", true, "/A"}, {nullptr, false, "/A"}};
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        // No answer is queued for the null case, and the window then ends as cancelled.
        if (c.selected)
            dialogs.Answer([&c](wxDialog& d) {
                auto& window = dynamic_cast<CCarClassifDlg&>(d);
                window.SelectCode(c.selected);
                window.OnOK();
            });
        CString query = "/A";
        EXPECT_EQ(PickAarQuery(query), c.picked);
        EXPECT_EQ(query, c.query);
    }
}

} // namespace carcollsheettest

namespace carcollsheettest {

TEST(CarCollSheetTest, SizesAreTypedInTheChosenUnit)
{
    CollectionFiles files(false, {{"Box", "XM"}});
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    const CString keptUnits = GetSettings()[SettingNo::Units].value;
    // Unit 4 takes a plain number one to one, and unit 1 takes feet and inches. The two inch cases
    // are compared with each other at the end, so the test does not hang on the scale in use.
    const struct {
        int units;
        const char* typed;
        int expected; // layout units; -1: the text is refused and the old size stays
    } cases[] = {{4, "1234", 1234}, {4, "12x", -1}, {1, "7\"", 0}, {1, "1' 0\"", 0}};
    std::vector<int> stored;
    RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
        CCarPage& page = sheet.GetCarPage();
        for (const auto& c : cases) {
            GetSettings().SetInt(SettingNo::Units, c.units);
            // Showing the page again makes it write its sizes in the unit just set; without it the
            // field would still hold text in the former one.
            page.OnSetActive();
            const int before = files.collection->GetTypes()[0].length;
            Type(page, IDC_CT_LENGTH, c.typed);
            page.Commit();
            const int after = files.collection->GetTypes()[0].length;
            // A refused text is noted as -1 only if the old size stayed. For "12x" the length is
            // 1234 before and after, which gives -1; had it become 12, the 12 would be noted and
            // fail the check.
            stored.push_back(c.expected == -1 ? (after == before ? -1 : after) : after);
        }
        sheet.OnSheetCancel();
    }, dialogs);
    // Restored before the assertions, since a failing ASSERT leaves the test at once and later
    // tests would run in the wrong unit.
    GetSettings()[SettingNo::Units].value = keptUnits;
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[0], 1234);
    EXPECT_EQ(stored[1], -1);
    // 7 model inches and 12 are told apart, whatever the scale makes of them.
    EXPECT_GT(stored[3], stored[2]);
    EXPECT_GT(stored[2], 0);
}

} // namespace carcollsheettest

namespace carcollsheettest {

TEST(CarCollSheetTest, ChooseTakesTheTopPictureOfTheTypePickedInTheChooser)
{
    CollectionFiles files(false, {{"Box", "XM"}});
    const CString standard = RemoveTrailingBackslash(GetAppDataFolder()) + "/Cartypes/Defaults/Standard.xml";
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES); // Cancel: lose the changes
    CString picked, shown, stored;
    RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
        sheet.SetActivePage(&sheet.GetImagePage());
        // Queued before ChooseTop, which runs the chooser as a dialog and returns when it has
        // closed.
        dialogs.Answer([&](wxDialog& d) {
            auto& chooser = dynamic_cast<CTopChooser&>(d);
            CChooserPage& page = chooser.GetLocalPage();
            FavItemsList* favourites = GetChooserFavourites();
            ASSERT_NE(favourites, nullptr);
            // The shipped collection is found among the favourites by its path and then shown, so
            // that the list holds its types whatever the chooser opened on.
            FavItem* item = favourites->FindItem(standard);
            ASSERT_NE(item, nullptr);
            page.ShowItem(item);
            wxListCtrl* list = page.GetList();
            ASSERT_GT(list->GetItemCount(), 0);
            list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            chooser.ChooseSelection();
            picked = chooser.GetChosenTopImage();
        });
        sheet.GetImagePage().ChooseTop();
        shown = sheet.GetImagePage().GetDlgItemText(IDC_IMG_TOP);
        stored = files.collection->GetTypes()[0].GetTopImage().path;
        sheet.OnSheetCancel();
    }, dialogs);
    EXPECT_FALSE(picked.IsEmpty());
    // The page keeps paths with the program's own separators, so the chooser's path is converted
    // before it is compared.
    EXPECT_EQ(shown, ToInternalSeparators(picked));
    EXPECT_EQ(stored, ToInternalSeparators(picked));
}

} // namespace carcollsheettest

namespace carcollsheettest {

// The load page's panel is the car panel with the side picture and the car
// as on the layout; "Show load" there reaches every page's panel, and a load
// picked in the chooser opened from the page is taken at once, before the
// chooser closes.
TEST(CarCollSheetTest, TheLoadPageShowsTheCarAndTakesAPickedLoadAtOnce)
{
    CollectionFiles files(false, {{"Hopper", "HT"}});
    // Another load first, so that the pick is what changes it.
    files.collection->GetTypes()[0].load = "Gravel";
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    bool checked = false;
    RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
        ASSERT_TRUE(sheet.HasLoadPage());
        sheet.SetActivePage(&sheet.GetLoadPage());
        CLoadPage& page = sheet.GetLoadPage();
        auto* panel = page.GetDlgItemAs<CarPanelEx>(IDC_CT_PANEL);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->HasCar());
        ASSERT_NE(panel->GetPanelCar().GetCartype(), nullptr);
        EXPECT_EQ(panel->GetPanelCar().GetCartype()->name, CString("Hopper"));

        // Both states are tried, so that a panel whose flag already stood right cannot pass by
        // chance.
        for (const bool shown : {true, false}) {
            auto* box = page.GetDlgItemAs<wxCheckBox>(IDC_LD_SHOW_LOAD);
            ASSERT_NE(box, nullptr);
            // SetValue changes a wxCheckBox without sending an event, so the click that the page
            // listens for is made and sent by hand below.
            box->SetValue(shown);
            wxCommandEvent click(wxEVT_CHECKBOX, IDC_LD_SHOW_LOAD);
            click.SetEventObject(box);
            click.SetInt(shown);
            box->GetEventHandler()->ProcessEvent(click);
            EXPECT_EQ(panel->GetDisplayFlag(), shown);
            if (auto* carPanel = sheet.GetCarPage().GetDlgItemAs<CarPanelEx>(IDC_CT_PANEL))
                EXPECT_EQ(carPanel->GetDisplayFlag(), shown);
        }

        dialogs.Answer([&](wxDialog& d) {
            auto& chooser = dynamic_cast<CChooserSheet&>(d);
            // In this list the item data is a pointer to the favourite, so the load is found by
            // its name and not by a row number that could shift.
            wxListCtrl* list = chooser.GetLocalPage().GetList();
            for (long row = 0; row < list->GetItemCount(); ++row)
                if (reinterpret_cast<const FavItem*>(list->GetItemData(row))->name == "Coal")
                    list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            // Taken while the chooser is still open.
            EXPECT_EQ(files.collection->GetTypes()[0].load, CString("Coal"));
            EXPECT_EQ(panel->GetPanelCar().GetLoadName(), CString("Coal"));
            // Noted last in the answer, so the test also fails if the chooser never opened or an
            // assertion stopped this work.
            checked = true;
            // Closed as cancelled on purpose: the load was taken when it was selected, and closing
            // the chooser this way must not undo it.
            chooser.EndDialog(wxID_CANCEL);
        });
        wxCommandEvent press(wxEVT_BUTTON, IDC_LD_CHOOSER);
        page.GetEventHandler()->ProcessEvent(press);
        EXPECT_EQ(files.collection->GetTypes()[0].load, CString("Coal"));
        sheet.OnSheetOK();
    }, dialogs);
    EXPECT_TRUE(checked);
    EXPECT_EQ(files.Reread().GetTypes()[0].load, CString("Coal"));
}

} // namespace carcollsheettest

namespace carcollsheettest {

// The mouse as a user moves it: onto the middle of the control once it
// stands on the screen, then a click.
void ClickOn(wxWindow& control)
{
    // A failed ASSERT returns from this helper only and the test goes on, so callers wait for the
    // effect of the click themselves.
    ASSERT_TRUE(uitest::WaitUntilPlaced(control));
    const wxRect r = control.GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    // The move is given time to arrive first, so that the control is under the pointer when the
    // button goes down.
    uitest::Settle(50);
    sim.MouseClick();
}

// A click on the tab of the page, which the sheet then shows.
void ClickTab(CCarCollSheet& sheet, CPropertyPage& page)
{
    auto* book = wxDynamicCast(sheet.GetTabControl(), wxNotebook);
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(uitest::WaitUntilPlaced(*book));
    const int index = book->FindPage(&page);
    ASSERT_NE(index, wxNOT_FOUND);
    wxPoint at(-1, -1);
    // The tab's place depends on the theme, so the strip is searched in steps of 4 pixels until
    // HitTest names the page. The click goes a little inside the first hit, clear of the tab's
    // edge: a hit at (50, 4) is clicked at (58, 8).
    for (int y = 4; y < 40 && at.x < 0; y += 4)
        for (int x = 2; x < book->GetSize().x && at.x < 0; x += 4)
            if (book->HitTest(wxPoint(x, y)) == index)
                at = wxPoint(x + 8, y + 4);
    ASSERT_GE(at.x, 0) << "no tab for page " << index;
    wxUIActionSimulator sim;
    // HitTest worked in the notebook's own coordinates, while the simulator wants those of the
    // screen.
    sim.MouseMove(book->ClientToScreen(at));
    uitest::Settle(50);
    sim.MouseClick();
    // The page changes only when the click has been handled, so the result is waited for and not
    // read at once.
    EXPECT_TRUE(uitest::SettleUntil([&] { return sheet.GetActivePage() == &page; }));
}

// A steam engine's type looked at on every tab and closed with OK: the
// sheet goes, and nothing of it hears of that after it began to go.
TEST(CarCollSheetTest, OkAfterEveryTabWasShownClosesTheSheet)
{
    CollectionFiles files(false, {{"Steam", "ES"}, {"Box", "XM"}});
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    const int result = RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
        EXPECT_FALSE(sheet.HasLoadPage()) << "a steam engine carries no load";
        ClickTab(sheet, sheet.GetImagePage());
        ClickTab(sheet, sheet.GetCollPage());
        const std::vector<std::string> faults = uitest::ReadabilityFaults(sheet);
        EXPECT_THAT(faults, testing::IsEmpty()) << uitest::JoinFaults(faults);
        // A real click, so that closing goes through the button's own events and not through a
        // direct call of the OK handler.
        ClickOn(*sheet.FindWindow(IDOK));
        EXPECT_TRUE(uitest::SettleUntil([&] { return !sheet.IsModal(); }));
    }, dialogs);
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText().c_str();
}

// Only the length is typed: the width, shown rounded to the unit, is
// written back as it was.
TEST(CarCollSheetTest, AnUntouchedWidthIsWrittenBackAsItWas)
{
    CollectionFiles files(false, {{"Steam", "ES", 138}});
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    const CString keptUnits = GetSettings()[SettingNo::Units].value;
    // Set before the sheet opens, so that the fields are filled in this unit from the start.
    GetSettings().SetInt(SettingNo::Units, 1); // layout inches, shown to one decimal
    CString shownWidth;
    const int result = RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
        CCarPage& page = sheet.GetCarPage();
        auto* length = page.GetDlgItemAs<wxTextCtrl>(IDC_CT_LENGTH);
        ASSERT_NE(length, nullptr);
        shownWidth = page.GetDlgItemText(IDC_CT_WIDTH);
        ClickOn(*length);
        const std::vector<std::string> faults = uitest::ReadabilityFaults(sheet);
        EXPECT_THAT(faults, testing::IsEmpty()) << uitest::JoinFaults(faults);

        // Simulated keys go to whatever has the focus, so nothing may be typed before the field
        // has it.
        ASSERT_TRUE(uitest::SettleUntil([&] { return wxWindow::FindFocus() == length; }));
        wxUIActionSimulator sim;
        // Selects the old text, so that the 6 replaces it and is not added to it.
        sim.Char('a', wxMOD_CONTROL);
        sim.Text("6");
        ASSERT_TRUE(uitest::SettleUntil([&] { return length->GetValue() == "6"; }));
        ClickOn(*sheet.FindWindow(IDOK));
        EXPECT_TRUE(uitest::SettleUntil([&] { return !sheet.IsModal(); }));
    }, dialogs);
    GetSettings()[SettingNo::Units].value = keptUnits;
    EXPECT_EQ(result, IDOK);
    // The text shown is not the width itself.
    EXPECT_NE(ConvertUnitsToRRU(ParseFeetInches(shownWidth), 1, kDefaultScale), 138) << shownWidth.c_str();
    const CarCollectionEx written = files.Reread();
    ASSERT_EQ(written.GetCount(), 1);
    EXPECT_EQ(written.GetTypes()[0].length, ConvertUnitsToRRU(ParseFeetInches("6"), 1, kDefaultScale));
    // The check above showed that the text in the width field converts to something other than
    // 138, so this value can only have survived by being left alone.
    EXPECT_EQ(written.GetTypes()[0].width, 138);
}

} // namespace carcollsheettest

namespace carcollsheettest {

// A double click in the AAR code opens the AAR car types window.
TEST(CarCollSheetTest, ADoubleClickInTheAarFieldOpensTheCodes)
{
    CollectionFiles files(false, {{"Box", "XM"}});
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    bool opened = false;
    std::vector<std::string> faults;
    RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
        CCarPage& page = sheet.GetCarPage();
        ASSERT_TRUE(uitest::SettleUntil([&] { return page.IsShownOnScreen(); }));
        wxWindow* aar = page.FindWindow(IDC_CT_AAR);
        ASSERT_NE(aar, nullptr);
        // The event is handed to the field itself, so the test does not depend on the desktop's
        // double click time.
        wxMouseEvent dclick(wxEVT_LEFT_DCLICK);
        dclick.SetPosition(wxPoint(4, aar->GetSize().y / 2));
        dclick.SetEventObject(aar);
        aar->GetEventHandler()->ProcessEvent(dclick);
        opened = uitest::SettleUntil([] {
            return CCarCollSheet::GetAarWindow() && CCarCollSheet::GetAarWindow()->IsShownOnScreen();
        });
        // The readability check needs a window on the screen. If none came, the list of faults
        // stays empty and the check of the opened flag reports the failure.
        if (opened) {
            faults = uitest::ReadabilityFaults(*CCarCollSheet::GetAarWindow());
            CCarCollSheet::GetAarWindow()->Hide();
        }

        sheet.OnSheetCancel();
    }, dialogs);
    EXPECT_TRUE(opened);
    EXPECT_THAT(faults, testing::IsEmpty());
}

// A right click on a car in the car chooser makes it the chosen car, so
// that Properties... is offered at once.
TEST(CarCollSheetTest, ARightClickedCarHasItsPropertiesAtOnce)
{
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    bool offered = false, asked = false;
    wxString menuText;
    dialogs.Answer([&](wxDialog& d) {
        auto& picker = dynamic_cast<CChooserSheet&>(d);
        CChooserPage& page = picker.GetLocalPage();
        wxListCtrl* list = page.GetList();
        ASSERT_TRUE(uitest::SettleUntil([&] { return list->IsShownOnScreen() && list->GetItemCount() > 1; }));
        // Every row is deselected first, so that a selection left by the chooser cannot enable the
        // command; only the right click can.
        for (long row = 0; row < list->GetItemCount(); ++row)
            list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
        wxRect rect;
        ASSERT_TRUE(list->GetItemRect(1, rect));
        // Takes the place of the menu on the screen: it reads the items and returns with none
        // chosen, so the test is not held up by an open menu.
        const PopupTracker previous = SetPopupTracker([&](wxMenu& menu, wxWindow&, const wxPoint&) {
            asked = true;
            for (const wxMenuItem* item : menu.GetMenuItems()) {
                // Gathers the whole menu for the failure message, with "(off)" behind each
                // disabled item.
                menuText += item->GetItemLabelText() + (item->IsEnabled() ? "" : "(off)") + ";";
                if (item->GetItemLabelText() == "Properties..." && item->IsEnabled())
                    offered = true;
            }
            return int(wxID_NONE);
        });
        // The rows' own window inside the list (the other one is its header).
        wxWindow* rows = list;
        // Takes the first child and then any taller one, which leaves the rows' window, since the
        // header is the lower of the two. A list without children is used itself.
        for (wxWindow* child : list->GetChildren())
            if (rows == list || child->GetSize().y > rows->GetSize().y)
                rows = child;
        // The row's rectangle is in the list's coordinates and the event needs those of the inner
        // window, so the point goes by way of the screen.
        const wxPoint at = rows->ScreenToClient(list->ClientToScreen(rect.GetPosition() + wxPoint(8, rect.height / 2)));
        // Both halves of the click are sent, press and release, so the test does not depend on
        // which of them opens the menu.
        for (wxEventType type : {wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP}) {
            wxMouseEvent e(type);
            e.SetPosition(at);
            e.SetEventObject(rows);
            rows->GetEventHandler()->ProcessEvent(e);
        }
        // The menu opens once the list has reported the click.
        uitest::SettleUntil([&] { return asked; });
        // The tracker refers to locals of this answer and of the test, so the former one must be
        // back before they go.
        SetPopupTracker(previous);
        picker.CancelChooser();
    });
    CCarCollPicker picker(nullptr, 0, false, RemoveTrailingBackslash(GetAppDataFolder()) + "/Cartypes/Defaults/Standard.xml");
    picker.DoModal();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(offered) << menuText;
}

} // namespace carcollsheettest

namespace carcollsheettest {

// The longest run of rows, in a strip of the screen, that the opened
// list covered with one plain colour; rows the list left as they were do
// not count.
int LongestBlankRunOfTheList(const wxImage& before, const wxImage& after)
{
    // Both images must have the same size, as two grabs of one strip do, because a pixel is
    // compared with the one at the same place. The run counts rows of pixels, not rows of the
    // list.
    int longest = 0, run = 0;
    for (int y = 0; y < after.GetHeight(); ++y) {
        bool changed = false, plain = true;
        // wxImage holds three bytes a pixel, row after row, so this is the first pixel of row y,
        // with which the rest of the row is compared.
        const unsigned char* first = after.GetData() + 3 * y * after.GetWidth();
        for (int x = 0; x < after.GetWidth(); ++x) {
            const unsigned char* a = after.GetData() + 3 * (y * after.GetWidth() + x);
            const unsigned char* b = before.GetData() + 3 * (y * before.GetWidth() + x);
            changed = changed || std::memcmp(a, b, 3) != 0;
            plain = plain && std::memcmp(a, first, 3) == 0;
        }
        // A row with text on it, or one that did not change, ends the run. Two blank rows, a text
        // row and one more blank row give 1, 2, 0, 1, so the longest is 2.
        run = changed && plain ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The Class drop-down's long list opens with its classes from its top
// edge down: no blank stretch of the list above its first class.
TEST(CarCollSheetTest, TheClassListOpensWithoutABlankStretch)
{
    CollectionFiles files(false, {{"Steam", "ES"}});
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    int blank = -1, rowHeight = 0;
    bool opened = false;
    wxString chosen;
    std::vector<std::string> faults;
    RunSheet(*files.collection, [&](CCarCollSheet& sheet) {
        CCarPage& page = sheet.GetCarPage();
        auto* classes = dynamic_cast<wxChoice*>(page.FindWindow(IDC_CT_CLASS));
        ASSERT_NE(classes, nullptr);
        // Only a long list puts the opening to the test, so the number of classes is checked
        // first.
        ASSERT_GT(classes->GetCount(), 30u);
        ASSERT_TRUE(uitest::WaitUntilPlaced(*classes));
        // The box half-way down the screen, where the user had it.
        const wxRect screen = wxGetClientDisplayRect();
        const wxRect box = classes->GetScreenRect();
        // Moves the sheet up or down until the box's top edge is at the middle of the screen. On a
        // screen 1000 high from 0, a box at 300 sends the sheet 200 down.
        sheet.Move(sheet.GetPosition() + wxPoint(0, screen.y + screen.height / 2 - box.y));
        ASSERT_TRUE(uitest::WaitUntilPlaced(*classes));
        sheet.Raise();
        uitest::Settle(200);
        faults = uitest::ReadabilityFaults(sheet);
        chosen = classes->GetStringSelection();
        rowHeight = classes->GetSize().y;
        const wxRect at = classes->GetScreenRect();
        // As high as the screen, because the list may open upwards or downwards, and 4 pixels
        // narrower on each side, so that the frame at the edges does not spoil a plain row.
        const wxRect strip(at.x + 4, screen.y, at.width - 8, screen.height);
        const wxImage before = GrabScreenRect(strip);
        wxUIActionSimulator sim;
        sim.MouseMove(at.GetPosition() + wxSize(at.width / 2, at.height / 2));
        uitest::Settle(100);
        sim.MouseClick();
        wxImage shown;
        opened = uitest::SettleUntil([&] {
            const wxImage now = GrabScreenRect(strip);
            // Two grabs in a row must be alike, so that a list still being drawn is not measured.
            // The first grab has none before it and never counts as steady.
            const bool steady = shown.IsOk() && uitest::DifferingPixels(now, shown) == 0;
            // More must have changed than the area of one row: with a strip 200 wide and a row of
            // 30, over 6000 pixels. The box's own highlight is too small for that.
            const bool moved = uitest::DifferingPixels(now, before) > strip.width * rowHeight;
            shown = now;
            return steady && moved;
        });
        if (opened) {
            uitest::SaveScreenshot(shown, "class_list_opened");
            blank = LongestBlankRunOfTheList(before, shown);
            // Closes the list alone; the sheet must still be there to be cancelled below.
            sim.Char(WXK_ESCAPE);
            // Closed: the list's picture is gone from the strip.
            EXPECT_TRUE(uitest::SettleUntil(
                [&] { return uitest::DifferingPixels(GrabScreenRect(strip), shown) > strip.width * rowHeight; }));
        }
        sheet.OnSheetCancel();
    }, dialogs);
    EXPECT_EQ(chosen, "Steam Locomotive");
    // Comes before the measurement is judged: with no list the blank run is still -1 and would
    // pass as less than a row.
    ASSERT_TRUE(opened);
    // A gap between two classes is less than a row.
    EXPECT_LT(blank, rowHeight) << "the list opened with " << blank << " blank rows of pixels";
    EXPECT_THAT(faults, testing::IsEmpty());
}

} // namespace carcollsheettest
