// The car chooser's Web tab as a user meets it, over the local server: the
// web collection is fetched into the cache when it is selected (its missing
// top image does not stop it), "Install" pressed with the mouse puts it into
// the data folder, and the Local tab shows it selected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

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

using WebChooserPageTest = WebContentFixture;

TEST_F(WebChooserPageTest, InstallFromTheCarChoosersWebTab)
{
    ServeCoalHoppers();
    fs::create_directories(Data("Cartypes"));

    FavItemsList favourites, web;
    favourites.BuildDefaultTree();
    FavItemsList* oldFavourites = GetChooserFavourites();
    FavItemsList* oldWeb = GetChooserWebList();
    CarMgrEx* oldLocal = GetCarMgr();
    CarMgrEx local;
    SetChooserFavourites(&favourites);
    SetChooserWebList(&web);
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
    ASSERT_TRUE(uitest::SettleUntil([&] { return page->GetList()->GetItemCount() == 1; }, 5000));
    EXPECT_TRUE(fs::exists(Cache("Cartypes_DL/Coal Hoppers.xml")));
    EXPECT_TRUE(fs::exists(Cache("Cartypes_DL/Coal Hoppers/hopper_f.png")));

    auto* ok = wxDynamicCast(picker->FindWindow(IDOK), wxButton);
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(uitest::SettleUntil([&] { return ok->GetLabel() == "Install" && ok->IsEnabled(); }, 2000));
    wxUIActionSimulator sim;
    sim.MouseMove(ok->ClientToScreen(wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2)));
    uitest::Settle(200);
    sim.MouseClick();
    const fs::path installed = Data("Cartypes/Coal Hoppers.xml");
    EXPECT_TRUE(uitest::SettleUntil([&] { return picker->GetActiveChooserPage() == &picker->GetLocalPage(); }, 5000));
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
    SetChooserFavourites(oldFavourites);
    SetChooserWebList(oldWeb);
    SetCarMgr(oldLocal);
}

} // namespace webchooserpagetest

namespace webchooserpagetest {

// Download Missing finds nothing to do when every file is here; Download
// All fetches again what exists.
TEST_F(WebChooserPageTest, FolderDownloadsMissingOnlyOrAllForced)
{
    const std::string base = m_server.Url("/WebDL2");
    Serve("wchoosers.xml",
          HttpReply::Of(200, "<folder name=\"Web\">" + base +
                                 "<folder name=\"Sounds\">Sounds<folder name=\"Horns\">Horns"
                                 "<wav name=\"toot.wav\">toot.wav</wav></folder></folder></folder>"));
    Serve("Sounds/Horns/toot.wav", HttpReply::Of(200, "RIFFweb"));
    fs::create_directories(Data("Sounds/Horns"));
    std::ofstream(Data("Sounds/Horns/toot.wav")) << "RIFFold";

    FavItemsList favourites, web;
    favourites.BuildDefaultTree();
    FavItemsList* oldFavourites = GetChooserFavourites();
    FavItemsList* oldWeb = GetChooserWebList();
    SetChooserFavourites(&favourites);
    SetChooserWebList(&web);
    ScriptedMessageBoxes boxes;
    {
        auto* sheet = new CChooserSheet("Sounds", nullptr, 1, true, CString());
        ASSERT_TRUE(sheet->Create(nullptr));
        auto* page = dynamic_cast<CWebChooserPage*>(sheet->GetActiveChooserPage());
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
    SetChooserFavourites(oldFavourites);
    SetChooserWebList(oldWeb);
}

} // namespace webchooserpagetest
