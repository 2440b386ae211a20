// The car chooser's Web tab as a user meets it, over the local server: the
// web collection is fetched into the cache when it is selected (its missing
// top image does not stop it), "Install" pressed with the mouse puts it into
// the data folder, and the Local tab shows it selected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/mstream.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "content/ChooserPreview.h"
#include "content/ContentPickers.h"
#include "content/FavItemsList.h"
#include "content/WebChooserPage.h"
#include "content/WebContentFixture.h"
#include "trains/CarMgrEx.h"
#include "ui/ScreenGrab.h"

namespace webchooserpagetest {

namespace fs = std::filesystem;

wxTreeItemId FindTreeItemNamed(wxTreeCtrl& tree, const wxTreeItemId& from, const wxString& name)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId id = tree.GetFirstChild(from, cookie); id.IsOk(); id = tree.GetNextChild(from, cookie)) {
        if (tree.GetItemText(id) == name)
            return id;
        if (wxTreeItemId below = FindTreeItemNamed(tree, id, name); below.IsOk())
            return below;
    }
    return wxTreeItemId();
}

// The chooser's favourites (the default tree) and web list of a test; the
// program's own come back after it.
struct TestChooserLists {
    TestChooserLists()
    {
        favourites.BuildDefaultTree();
        oldFavourites = GetChooserFavourites();
        oldWeb = GetChooserWebList();
        SetChooserFavourites(&favourites);
        SetChooserWebList(&web);
    }
    ~TestChooserLists()
    {
        SetChooserFavourites(oldFavourites);
        SetChooserWebList(oldWeb);
    }
    TestChooserLists(const TestChooserLists&) = delete;
    TestChooserLists& operator=(const TestChooserLists&) = delete;
    FavItemsList favourites, web;
    FavItemsList* oldFavourites = nullptr;
    FavItemsList* oldWeb = nullptr;
};

struct WebChooserPageTest : WebContentFixture {
    // The web catalogue holding the folders' text below its top folder.
    void ServeCatalogue(const std::string& folders)
    {
        Serve("wchoosers.xml",
              HttpReply::Of(200, "<folder name=\"Web\">" + m_server.Url("/WebDL2") + folders + "</folder>"));
    }
    // A chooser sheet of the root opened on its Web tab; the page is null
    // when it did not open there.
    static CChooserSheet* OpenOnWebTab(const char* root, CWebChooserPage*& page)
    {
        auto* sheet = new CChooserSheet(root, nullptr, 1, true, CString());
        page = sheet->Create(nullptr) ? dynamic_cast<CWebChooserPage*>(sheet->GetActiveChooserPage()) : nullptr;
        return sheet;
    }
};

TEST_F(WebChooserPageTest, InstallFromTheCarChoosersWebTab)
{
    ServeCoalHoppers();
    fs::create_directories(Data("Cartypes"));

    TestChooserLists lists;
    CarMgrEx* oldLocal = GetCarMgr();
    CarMgrEx local;
    SetCarMgr(&local);

    auto* picker = new CCarCollPicker(nullptr, 1, true, CString());
    ASSERT_TRUE(picker->Create(nullptr));
    picker->SetPosition(wxPoint(20, 20));
    picker->Show();
    uitest::Settle(300);
    auto* page = dynamic_cast<CWebChooserPage*>(picker->GetActiveChooserPage());
    ASSERT_NE(page, nullptr);
    wxTreeCtrl& tree = *page->GetTree();
    const wxTreeItemId coal = FindTreeItemNamed(tree, tree.GetRootItem(), "Coal Hoppers");
    ASSERT_TRUE(coal.IsOk());
    tree.SelectItem(coal);
    ASSERT_TRUE(uitest::SettleUntil([&] { return page->GetList()->GetItemCount() == 1; }));
    EXPECT_TRUE(fs::exists(Cache("Cartypes_DL/Coal Hoppers.xml")));
    EXPECT_TRUE(fs::exists(Cache("Cartypes_DL/Coal Hoppers/hopper_f.png")));

    auto* ok = wxDynamicCast(picker->FindWindow(IDOK), wxButton);
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(
        uitest::SettleUntil([&] { return ok->GetLabel() == "Install" && ok->IsEnabled(); }));
    wxUIActionSimulator sim;
    ASSERT_TRUE(uitest::WaitUntilPlaced(*ok));
    sim.MouseMove(ok->ClientToScreen(wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2)));
    uitest::Settle(200);
    sim.MouseClick();
    const fs::path installed = Data("Cartypes/Coal Hoppers.xml");
    EXPECT_TRUE(uitest::SettleUntil(
        [&] { return picker->GetActiveChooserPage() == &picker->GetLocalPage(); }));
    EXPECT_TRUE(fs::exists(installed));
    EXPECT_TRUE(fs::exists(Data("Cartypes/Coal Hoppers/hopper_f.png")));
    const FavItem* selected = picker->GetLocalPage().GetSelectedItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(fs::path(selected->path.c_str()), installed);
    // Every request went to the local server by its loopback address.
    ASSERT_GT(m_server.RequestCount(), 0);
    for (const std::string& request : m_server.Requests())
        EXPECT_NE(request.find("Host: 127.0.0.1:"), std::string::npos) << request;

    picker->Destroy();
    uitest::Settle(200);
    SetCarMgr(oldLocal);
}

} // namespace webchooserpagetest

namespace webchooserpagetest {

// Download Missing finds nothing to do when every file is here; Download
// All fetches again what exists.
TEST_F(WebChooserPageTest, FolderDownloadsMissingOnlyOrAllForced)
{
    ServeCatalogue("<folder name=\"Sounds\">Sounds<folder name=\"Horns\">Horns"
                   "<wav name=\"toot.wav\">toot.wav</wav></folder></folder>");
    Serve("Sounds/Horns/toot.wav", HttpReply::Of(200, "RIFFweb"));
    fs::create_directories(Data("Sounds/Horns"));
    std::ofstream(Data("Sounds/Horns/toot.wav")) << "RIFFold";

    TestChooserLists lists;
    FavItemsList& web = lists.web;
    ScriptedMessageBoxes boxes;
    {
        CWebChooserPage* page = nullptr;
        CChooserSheet* sheet = OpenOnWebTab("Sounds", page);
        ASSERT_NE(page, nullptr);
        FavItem* horns = web.FindFolder("Horns");
        ASSERT_NE(horns, nullptr);
        EXPECT_FALSE(page->DownloadWebFolder(horns, true, true));
        EXPECT_EQ(boxes.LastText(), "All files already exist locally.");
        boxes.Answer(IDOK);
        EXPECT_TRUE(page->DownloadWebFolder(horns, false, true));
        EXPECT_GE(boxes.LastText().Find("Click OK to download all 1 files from web folder 'Horns'."), 0);
        std::ifstream in(Data("Sounds/Horns/toot.wav"));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "RIFFweb");
        sheet->Destroy();
        uitest::Settle(100);
    }
}

} // namespace webchooserpagetest

namespace webchooserpagetest {

struct WebRow {
    int image = -1;
    wxString localFile;
};

WebRow WebRowOf(wxListCtrl& list, const wxString& name)
{
    for (long row = 0; row < list.GetItemCount(); ++row) {
        if (list.GetItemText(row, 0) != name)
            continue;
        wxListItem info;
        info.SetId(row);
        info.SetMask(wxLIST_MASK_IMAGE);
        list.GetItem(info);
        return {info.GetImage(), list.GetItemText(row, 1)};
    }
    return {-2, "(no row)"};
}

// The Web tab's rows show whether a local copy exists (state picture 1)
// or not (4) and name the local file; a download turns its row to 1.
TEST_F(WebChooserPageTest, RowsShowTheirWebStateAndChangeAfterADownload)
{
    ServeCatalogue("<folder name=\"Sounds\">Sounds<folder name=\"Horns\">Horns"
                   "<wav name=\"toot.wav\">toot.wav</wav><wav name=\"bell.wav\">bell.wav</wav>"
                   "</folder></folder>");
    Serve("Sounds/Horns/bell.wav", HttpReply::Of(200, "RIFFbell"));
    fs::create_directories(Data("Sounds/Horns"));
    std::ofstream(Data("Sounds/Horns/toot.wav")) << "RIFFold";

    TestChooserLists lists;
    FavItemsList& web = lists.web;
    {
        CWebChooserPage* page = nullptr;
        CChooserSheet* sheet = OpenOnWebTab("Sounds", page);
        ASSERT_NE(page, nullptr);
        FavItem* horns = web.FindFolder("Horns");
        ASSERT_NE(horns, nullptr);
        page->ShowItem(horns);
        wxListCtrl& list = *page->GetList();
        ASSERT_EQ(list.GetItemCount(), 2);
        EXPECT_EQ(list.GetColumnCount(), 3);
        const WebRow toot = WebRowOf(list, "toot");
        const WebRow bell = WebRowOf(list, "bell");
        EXPECT_EQ(toot.image, 1);
        EXPECT_EQ(toot.localFile, "toot.wav");
        EXPECT_EQ(bell.image, 4);
        EXPECT_EQ(bell.localFile, "");
        ASSERT_NE(list.GetImageList(wxIMAGE_LIST_SMALL), nullptr);
        EXPECT_EQ(list.GetImageList(wxIMAGE_LIST_SMALL)->GetImageCount(), 5);

        for (long row = 0; row < list.GetItemCount(); ++row)
            list.SetItemState(row, list.GetItemText(row, 0) == "bell" ? wxLIST_STATE_SELECTED : 0,
                              wxLIST_STATE_SELECTED);
        page->OnOK();
        EXPECT_TRUE(fs::exists(Data("Sounds/Horns/bell.wav")));
        const WebRow fetched = WebRowOf(list, "bell");
        EXPECT_EQ(fetched.image, 1);
        EXPECT_EQ(fetched.localFile, "bell.wav");
        sheet->Destroy();
        uitest::Settle(100);
    }
}

} // namespace webchooserpagetest

namespace webchooserpagetest {

std::string SmallJpeg()
{
    wxImage picture(40, 30);
    picture.SetRGB(wxRect(0, 0, 40, 30), 30, 120, 200);
    wxMemoryOutputStream out;
    EXPECT_TRUE(picture.SaveFile(out, wxBITMAP_TYPE_JPEG));
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// A web layout's preview is its thumbnail from the server, "_T.jpg" when
// "_t.jpg" is not there; the fetched file does not stay behind, and a
// layout without a thumbnail shows the page's text.
TEST_F(WebChooserPageTest, LayoutPreviewIsTheWebThumbnail)
{
    ServeCatalogue("<folder name=\"Layouts\">Layouts<folder name=\"Layouts\">"
                   "<kzm name=\"Yard\">Yard.kzm</kzm><kzm name=\"Bare\">Bare.kzm</kzm></folder></folder>");
    Serve("Layouts/Yard_T.jpg", HttpReply::Of(200, SmallJpeg()));

    TestChooserLists lists;
    FavItemsList& web = lists.web;
    {
        CWebChooserPage* page = nullptr;
        CChooserSheet* sheet = OpenOnWebTab("Layouts", page);
        ASSERT_NE(page, nullptr);
        CChooserPreviewCtrl& preview = *page->GetPreview();
        FavItem* yard = web.FindItem("Yard", false, false, false, true);
        FavItem* bare = web.FindItem("Bare", false, false, false, true);
        ASSERT_NE(yard, nullptr);
        ASSERT_NE(bare, nullptr);

        preview.ShowItem(yard);
        EXPECT_TRUE(preview.HasPicture());
        EXPECT_EQ(preview.GetHintText(), "");
        bool lower = false, upper = false;
        for (const std::string& request : m_server.Requests()) {
            const std::string line = request.substr(0, request.find('\r'));
            lower = lower || line.find("/Yard_t.jpg ") != std::string::npos;
            upper = upper || line.find("/Yard_T.jpg ") != std::string::npos;
        }
        EXPECT_TRUE(lower && upper);

        preview.ShowItem(bare);
        EXPECT_FALSE(preview.HasPicture());
        EXPECT_EQ(preview.GetHintText(), "No thumbnail available");

        for (const auto& entry : fs::directory_iterator(Cache("")))
            EXPECT_EQ(entry.path().filename().string().find("preview"), std::string::npos) << entry.path();
        sheet->Destroy();
        uitest::Settle(100);
    }
}

} // namespace webchooserpagetest
