// The content folders' file filters and the addresses on the maker's web
// site, which follow the site setting.
#include <gtest/gtest.h>

#include "foundation/AppStrings.h"
#include "foundation/Settings.h"

using namespace AppStrings;

TEST(AppStrings, ContentFolderFilterByTheFirstWordItContains)
{
    struct Case {
        const char* folder;
        const char* filter;
    };
    const Case cases[] = {
        {"cartypes", "*.xml"},
        {"My Cartypes 2", "*.xml"},
        {"Layouts", "*.kzm"},
        {"sounds", "*.wav"},
        {"DECALS", "*.png;*.bmp;*.jpg;*.gif;*.jfif"},
        {"Scenery", "*.bmp;*.jpg;*.png;*.gif;*.anm;*.scn"},
        // Scenery is asked for before Sounds.
        {"Sounds of Scenery", "*.bmp;*.jpg;*.png;*.gif;*.anm;*.scn"},
        {"Subroutines", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterForContentFolder(c.folder), c.filter) << c.folder;
}

TEST(AppStrings, WebAddressesJoinTheSiteSetting)
{
    SettingEntry& site = GetSettings()[SettingNo::WebServerAddress];
    const CString saved = site.value;
    site.value = "";
    // No site: no address, so nothing is fetched from a made-up host.
    EXPECT_EQ(WebSiteRoot(), "");
    EXPECT_EQ(NewVersionPage(), "");
    EXPECT_EQ(CarCodesWebFile(), "");
    EXPECT_EQ(AwardVideoWebFolder(), "");

    site.value = "https://trains.example.org/";
    EXPECT_EQ(WebSiteRoot(), "https://trains.example.org");
    EXPECT_EQ(NewVersionPage(), "https://trains.example.org/Site3/download_latest.html");
    EXPECT_EQ(CarCodesWebFile(), "https://trains.example.org/WebDL2/carcodes.csv");
    EXPECT_EQ(AwardVideoWebFolder(), "https://trains.example.org/Goods/Videos/");
    site.value = saved;
}
