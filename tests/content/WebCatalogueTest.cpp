// The web chooser catalogue: fetched from the local server and kept in the
// user's cache, the cache used by the rule of size and time (always with
// UseLocalWchoosers), no list without web access, the failure reported with
// its address, the partial lists merged, and the chuff sets it offers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/FavItemsList.h"
#include "content/WebContentFixture.h"
#include "foundation/FileUtil.h"

namespace webcataloguetest {

using WebCatalogueTest = WebContentFixture;

std::string Catalogue(const std::string& base)
{
    return "<folder name=\"Web\">" + base +
           "<folder name=\"Sounds\">Sounds<folder name=\"Chuff\">Chuff"
           "<sound name=\"Steam_0_10.wav\">Steam_0_10.wav</sound>"
           "<sound name=\"Steam_11_30.wav\">Steam_11_30.wav</sound>"
           "<sound name=\"Diesel.wav\">Diesel.wav</sound>"
           "</folder></folder></folder>";
}

TEST_F(WebCatalogueTest, TheListComesFromTheWebAndItsCopyInTheCache)
{
    const std::string text = Catalogue(m_server.Url("/WebDL2"));
    HttpReply reply = HttpReply::Of(200, text);
    reply.lastModified = "Sun, 06 Nov 1994 08:49:37 GMT";
    Serve("wchoosers.xml", reply);
    FavItemsList web;
    ASSERT_TRUE(web.LoadWebList(true));
    ASSERT_GT(web.GetCount(), 0);
    EXPECT_EQ(ReadTextFile(Cache("wchoosers.xml").c_str(), false, true), CString(text));
    const std::vector<CString> sets = web.GetChuffSoundSets();
    EXPECT_EQ(sets, (std::vector<CString>{"Steam", "Diesel"}));

    // The copy is newer than the web's time and as long: it serves.
    std::ofstream(Cache("wchoosers.xml"), std::ios::binary) << std::string(text.size(), ' ');
    EXPECT_EQ(FetchWebCatalogue(false, false), CString(std::string(text.size(), ' ')));
    // A copy of another length is fetched again, unless the setting says local.
    std::ofstream(Cache("wchoosers.xml"), std::ios::binary) << "<folder name=\"Old\"/>";
    {
        ScopedSetting local(SettingNo::UseLocalWchoosers, "1");
        EXPECT_EQ(FetchWebCatalogue(false, false), "<folder name=\"Old\"/>");
    }
    EXPECT_EQ(FetchWebCatalogue(false, false), CString(text));
}

TEST_F(WebCatalogueTest, WithoutTheWebThereIsNoListAndTheFailureIsNamed)
{
    Serve("wchoosers.xml", HttpReply::Of(200, Catalogue(m_server.Url("/WebDL2"))));
    {
        ScopedSetting off(SettingNo::ConnectToWeb, "0");
        FavItemsList web;
        web.LoadWebList(true);
        EXPECT_EQ(web.GetCount(), 0);
        EXPECT_FALSE(CanConnectToWeb());
    }
    // The server is down and nothing is cached.
    const std::string root = m_server.BaseUrl();
    m_server.Stop();
    ScriptedMessageBoxes boxes;
    FavItemsList web;
    web.LoadWebList(true);
    EXPECT_EQ(web.GetCount(), 0);
    EXPECT_EQ(boxes.LastText(), CString("Failed to open web file " + root + "/WebDL2/wchoosers.xml"));
    EXPECT_FALSE(CanConnectToWeb());
}

TEST_F(WebCatalogueTest, PartialListsJoinTheMainList)
{
    const std::string base = m_server.Url("/WebDL2");
    Serve("wchoosers.xml",
          HttpReply::Of(200, "<folder name=\"Web\">" + base +
                                 "<folder name=\"Layouts\">Layouts<folder name=\"Town\">Layouts"
                                 "<layout name=\"a.kzm\">a.kzm</layout></folder></folder></folder>"));
    Serve("wchoosers_ao.xml",
          HttpReply::Of(200, "<folder name=\"Ao\">" + base +
                                 "<folder name=\"Layouts\">Layouts<folder name=\"Rovezizu Zur Layouts\">"
                                 "Layouts<layout name=\"ops.kzm\">ops.kzm</layout></folder></folder></folder>"));
    Serve("wchoosers_decals.xml",
          HttpReply::Of(200, "<folder name=\"D\">" + base +
                                 "<folder name=\"Decals\">Decals<decal name=\"d.png\">d.png</decal>"
                                 "</folder></folder>"));
    FavItemsList web;
    ASSERT_TRUE(web.LoadWebList(true));
    FavItem* ops = web.FindFolder("Rovezizu Zur Layouts");
    ASSERT_NE(ops, nullptr);
    EXPECT_NE(web.FindItem("ops.kzm", false, false, false, true), nullptr);
    FavItem* decals = web.FindFolder("Decals");
    ASSERT_NE(decals, nullptr);
    EXPECT_EQ(decals->parent, web.GetRoot());
    EXPECT_NE(web.FindItem("d.png", false, false, false, true), nullptr);
    // A missing partial list (here the subroutines') is no web failure.
    std::vector<CString> subroutines;
    EXPECT_FALSE(ListUpdatedWebSubroutines(subroutines));
    EXPECT_TRUE(CanConnectToWeb());
}

} // namespace webcataloguetest
