/*
 * Checks the settings catalogue from its built-in table to the stored profile and back. A Settings
 * object starts with defaults, LoadAll takes over what the store holds, changes stay in memory,
 * and SaveAll writes them out. Tests that touch the store first make a ScopedTestHome, and they
 * restart it to prove that a value really went through the store. The last tests use the one
 * catalogue behind GetSettings, which must be dropped with FreeSettings so that changes do not
 * carry over.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "Profile.h"
#include "foundation/Settings.h"
#include "common/TestHome.h"

namespace {

// A catalogue as the program has it after a restart: built, then loaded.
Settings Reloaded(ScopedTestHome& home)
{
    home.Restart();
    // A new catalogue, so only what reached the store before this call can come back.
    Settings s;
    s.LoadAll();
    return s;
}

} // namespace

// An entry is known by its position, so inserting or removing one would shift the numbers of those
// after it. The rows pin places, names and defaults; lists of numbers such as 0,0 count as text,
// not as numeric.
TEST(Settings, CatalogueHoldsEveryEntryInItsPlace)
{
    const Settings s;
    ASSERT_EQ(static_cast<int>(s.size()), Settings::Count);
    ASSERT_EQ(Settings::Count, 392);

    struct Case {
        int n;
        const char* name;
        const char* value;
        bool numeric;
    };
    const Case cases[] = {
        {0, "UNUSED", "0", true},
        {1, "AutoDeleteCircles", "1", true},
        {5, "Car Gap", "20", true},
        {9, "ClrCarFill", "16777215", true},
        {11, "ClrOutline", "16711935", true},
        {25, "HiliteColor", "6618880", true},
        {39, "Random Switch", "0", true},
        {94, "UNUSED", "7", true},
        {132, "ConnectToWeb", "1", true},
        {138, "CarLabelFont", "-12,700,0,0,Arial", false},
        {153, "Car Directory", "", false},
        {192, "RoadbedBmap", "hq_background\\gray gravel.bmp", false},
        {233, "WebServerAddress", "", false},
        {234, "CheckForUpdates", "1", true},
        {269, "Data Directory6", "", false},
        {277, "SceneryGridSize", "100", true},
        {300, "NoteBoxParams", "0,0", false},
        {309, "TrackLabelFont", "90,700,255,1376392,Arial", false},
        {312, "MFTimerMsec", "5", true},
        {365, "TbarSizeFactors", "1.5,2.0", false},
        {366, "CylinderShading", "8,0.04", false},
        {370, "UNUSED", "0", true},
        {375, "StnFontStr", "-80,700,0,0,Bookman Old Style", false},
        {390, "CopyFeatsTest", "0", true},
        {391, "ZoomFactorEx", "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(s[c.n].name, c.name);
        EXPECT_EQ(s[c.n].value, c.value);
        EXPECT_EQ(s[c.n].defaultValue, c.value);
        EXPECT_EQ(s[c.n].numeric, c.numeric);
        EXPECT_FALSE(s[c.n].temporary);
    }
    // Both entries are numeric, but only one marked real keeps its fraction when saved.
    EXPECT_TRUE(s[277].real);
    EXPECT_FALSE(s[5].real);

    // Names are unique, so every entry is found again by its own name, and
    // the named numbers agree with the table.
    int unused = 0;
    for (int n = 0; n < Settings::Count; ++n) {
        // Unused places share one name, so a search could find only the first of them. With 78 of
        // 392 skipped, 314 names are checked.
        if (s[n].IsUnused()) {
            ++unused;
            continue;
        }
        EXPECT_EQ(s.FindByName(s[n].name), n) << s[n].name.c_str();
    }
    EXPECT_EQ(unused, 78);
    EXPECT_EQ(SettingNo::CarGap, 5);
    EXPECT_EQ(SettingNo::DataDirectory6, 269);
    EXPECT_EQ(s[SettingNo::SceneryGridSize].name, "SceneryGridSize");
}

TEST(Settings, FindByNameIgnoresCaseAndQuotes)
{
    const Settings s;
    EXPECT_EQ(s.FindByName("car gap"), 5);
    EXPECT_EQ(s.FindByName("\"Car Gap\""), 5);
    EXPECT_EQ(s.FindByName("'data directory6'"), 269);
    EXPECT_EQ(s.FindByName("CarGap"), -1);
    EXPECT_EQ(s.FindByName("Car Gap "), -1);
    EXPECT_EQ(s.FindByName(""), -1);
    // Every name, in any case, finds the first entry that bears it.
    for (int i = 0; i < s.size(); ++i) {
        int first = 0;
        // Stops at i at the latest, where the name meets itself. For unused entries it stops at 0,
        // the first place with that name.
        while (s[first].name.CompareNoCase(s[i].name) != 0)
            ++first;
        CString upper = s[i].name;
        upper.MakeUpper();
        EXPECT_EQ(s.FindByName(upper), first) << s[i].name.GetString();
    }
}

TEST(Settings, ReadersAndSetters)
{
    Settings s;
    struct Case {
        const char* text;
        int asInt;
        bool asBool;
        double asDouble;
    };
    // The three readers treat one text differently. GetBool is true for exactly 1 and nothing else
    // here, not even 01 or true. GetInt and GetDouble take the leading number and give 0 if there
    // is none. GetInt wraps to 32 bits, 4294967276 - 4294967296 = -20, while GetDouble keeps the
    // large value.
    const Case cases[] = {
        {"1", 1, true, 1.0},
        {"0", 0, false, 0.0},
        {"true", 0, false, 0.0},
        {"01", 1, false, 1.0},
        {"abc", 0, false, 0.0},
        {"12abc", 12, false, 12.0},
        {"  -7", -7, false, -7.0},
        {"2.5", 2, false, 2.5},
        {"4294967276", -20, false, 4294967276.0}, // unsigned form of -20
        {"", 0, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        s[312].value = c.text;
        EXPECT_EQ(s.GetInt(312), c.asInt);
        EXPECT_EQ(s.GetBool(312), c.asBool);
        EXPECT_DOUBLE_EQ(s.GetDouble(312), c.asDouble);
    }
    EXPECT_EQ(GetSettingInt(s, 312), 0);

    s.SetInt(59, -20);
    EXPECT_EQ(s[59].value, "-20");
    s.SetBool(39, true);
    EXPECT_EQ(s[39].value, "1");
    s.SetBool(39, false);
    EXPECT_EQ(s[39].value, "0");
    // Red is the lowest byte: 1 + 2 * 256 + 3 * 65536 = 197121.
    s.SetColor(65, RGB(1, 2, 3));
    EXPECT_EQ(s[65].value, "197121");
    EXPECT_EQ(s.GetColor(65), RGB(1, 2, 3));
    // Colours are written as unsigned numbers, so all bits set does not become -1.
    s.SetColor(9, 0xFFFFFFFFu);
    EXPECT_EQ(s[9].value, "4294967295");
    EXPECT_EQ(s.GetColor(9), 0xFFFFFFFFu);
    s.SetDouble(277, 0.5);
    EXPECT_EQ(s[277].value, "0.5");
    s.SetDouble(277, 100.0);
    EXPECT_EQ(s[277].value, "100");
    // Twelve significant digits are kept, so a third does not come back exactly.
    s.SetDouble(277, 1.0 / 3.0);
    EXPECT_EQ(s[277].value, "0.333333333333");
}

TEST(Settings, FreshStoreGivesDefaultsAndSaveWritesEveryUsedEntry)
{
    ScopedTestHome home;
    Settings s;
    s.LoadAll();
    EXPECT_TRUE(s.HasSameValues(Settings()));
    s.SaveAll();

    home.Restart();
    const Settings defaults;
    for (int n = 0; n < Settings::Count; ++n) {
        const SettingEntry& e = defaults[n];
        if (e.IsUnused())
            continue;
        SCOPED_TRACE(e.name.c_str());
        ASSERT_TRUE(ProfileHasEntry("Settings", e.name));
        // Integer entries are read back as integers, the rest as text. A missing entry would yield
        // the fallback, -12345 or ?, instead of the default.
        if (e.numeric && !e.real)
            EXPECT_EQ(GetProfileInt("Settings", e.name, -12345), defaults.GetInt(n));
        else
            EXPECT_EQ(GetProfileString("Settings", e.name, "?"), e.value);
    }
    EXPECT_FALSE(ProfileHasEntry("Settings", "UNUSED"));
}

TEST(Settings, ValuesSurviveARestart)
{
    ScopedTestHome home;
    {
        Settings s;
        s.LoadAll();
        s.SetInt(SettingNo::CtlPanelX, -20);
        s.SetInt(SettingNo::CarGap, 33);
        s.SetBool(SettingNo::ShowSplashScreen, false);
        s.SetColor(SettingNo::TrackColor, RGB(10, 20, 30));
        // These texts are easily damaged on the way: backslashes before n and t, blanks at both
        // ends, the signs ; = and %, line ends, and letters outside ASCII. They must come back
        // unchanged.
        s[SettingNo::RoadbedBmap].value = "my pics\\gravel 2.bmp";
        s[SettingNo::PublishOutputDir].value = "C:\\new\\temp\\";
        s[SettingNo::ModMgrSettings].value = "  padded ; with = signs and %PATH%  ";
        s[SettingNo::DefScnStyleXml].value = "<styles>\r\n<style name=\"a&b\" clr=\"R:1,G:2,B:3\"/>\r\n</styles>\r\n";
        s[SettingNo::InitLayoutFolder].value = "Ünïcode Layouts";
        s.SetDouble(SettingNo::SceneryGridSize, 2.5);
        // Set by a script for this run only.
        s[SettingNo::ForeignVersion].value = "UK";
        // SaveAll passes over an entry with this mark, so UK does not reach the store.
        s[SettingNo::ForeignVersion].temporary = true;
        s.SaveAll();
    }
    const Settings r = Reloaded(home);
    EXPECT_EQ(r.GetInt(SettingNo::CtlPanelX), -20);
    EXPECT_EQ(r[SettingNo::CtlPanelX].value, "-20");
    EXPECT_EQ(r.GetInt(SettingNo::CarGap), 33);
    EXPECT_FALSE(r.GetBool(SettingNo::ShowSplashScreen));
    EXPECT_EQ(r.GetColor(SettingNo::TrackColor), RGB(10, 20, 30));
    EXPECT_EQ(r[SettingNo::RoadbedBmap].value, "my pics\\gravel 2.bmp");
    EXPECT_EQ(r[SettingNo::PublishOutputDir].value, "C:\\new\\temp\\");
    EXPECT_EQ(r[SettingNo::ModMgrSettings].value, "  padded ; with = signs and %PATH%  ");
    EXPECT_EQ(r[SettingNo::DefScnStyleXml].value, "<styles>\r\n<style name=\"a&b\" clr=\"R:1,G:2,B:3\"/>\r\n</styles>\r\n");
    EXPECT_EQ(r[SettingNo::InitLayoutFolder].value, "Ünïcode Layouts");
    EXPECT_EQ(r[SettingNo::ForeignVersion].value, "");
    // The real-valued entry keeps its fraction.
    EXPECT_DOUBLE_EQ(r.GetDouble(SettingNo::SceneryGridSize), 2.5);
    EXPECT_EQ(r[SettingNo::SceneryGridSize].value, "2.5");
    // Untouched entries are still at their defaults.
    EXPECT_EQ(r[SettingNo::CarLabelFont].value, "-12,700,0,0,Arial");
}

TEST(Settings, ReloadingOneEntryUndoesATemporaryValue)
{
    ScopedTestHome home;
    Settings s;
    s.SetInt(SettingNo::MaxMPH, 70);
    s.SaveAll();

    const int n = s.FindByName("max mph");
    ASSERT_EQ(n, SettingNo::MaxMPH);
    s[n].value = "120";
    s[n].temporary = true;
    // With the mark set, this save leaves the stored 70 in place instead of writing 120.
    s.SaveAll();
    EXPECT_EQ(GetProfileInt("Settings", "Max MPH", 0), 70);

    // Load fetches this one entry from the store. The mark is cleared as a separate step; while it
    // stays set, SaveAll would go on skipping the entry.
    s[n].Load();
    s[n].temporary = false;
    EXPECT_EQ(s[n].value, "70");
}

TEST(Settings, StoredValuesInOtherFormsLoad)
{
    ScopedTestHome home;
    // These go straight into the store, past the setters. Loading strips the surrounding quotes,
    // reads the unsigned form as -20, and gives Car Gap its default of 20 because the text holds
    // no number. The second grid size replaces the first.
    WriteProfileString("Settings", "CarBarOptions", "\"quoted text\"");
    WriteProfileString("Settings", "CtlPanelX", "4294967276"); // unsigned 32-bit form
    WriteProfileString("Settings", "Car Gap", "not a number");
    WriteProfileString("Settings", "SceneryGridSize", "50");
    WriteProfileString("Settings", "SceneryGridSize", "12.25");
    WriteProfileString("Settings", "TieLength", "1.5e2xyz");
    const Settings r = Reloaded(home);
    EXPECT_EQ(r[SettingNo::CarBarOptions].value, "quoted text");
    EXPECT_EQ(r.GetInt(SettingNo::CtlPanelX), -20);
    EXPECT_EQ(r.GetInt(SettingNo::CarGap), 20);
    EXPECT_DOUBLE_EQ(r.GetDouble(SettingNo::SceneryGridSize), 12.25);
    // The number at the start of the text is not used: the result is neither 1 nor 150.
    EXPECT_EQ(r.GetInt(SettingNo::TieLength), 112);

    // An integer grid size from an older store reads as it was.
    WriteProfileInt("Settings", "SceneryGridSize", 40);
    EXPECT_EQ(Reloaded(home)[SettingNo::SceneryGridSize].value, "40");
}

// Any text can be put into value; it is made a number on saving. An integer entry keeps the part
// before the point, 2.5 becoming 2, and text without a number becomes 0. MFTimerMsec therefore
// comes back as 0, not as its default 5, unlike bad text already in the store, which loads as the
// default.
TEST(Settings, NumericValuesThatAreNotIntegersSaveAsTheirIntegerPart)
{
    ScopedTestHome home;
    Settings s;
    s[SettingNo::MFTimerMsec].value = "abc";
    s[SettingNo::CarGap].value = "2.5";
    s[SettingNo::SceneryGridSize].value = "junk";
    s.SaveAll();
    const Settings r = Reloaded(home);
    EXPECT_EQ(r[SettingNo::MFTimerMsec].value, "0");
    EXPECT_EQ(r[SettingNo::CarGap].value, "2");
    EXPECT_EQ(r[SettingNo::SceneryGridSize].value, "0");
}

TEST(Settings, RealValuesUseADecimalPointInAnyLocale)
{
    // The C.utf8 locale has a point too; the check matters where a locale
    // with a decimal comma is installed.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    // If the locale is not installed, setlocale returns null and changes nothing, so the checks
    // then run in the old locale.
    const bool haveComma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    ScopedTestHome home;
    Settings s;
    s.SetDouble(SettingNo::SceneryGridSize, 2.75);
    EXPECT_EQ(s[SettingNo::SceneryGridSize].value, "2.75");
    s[SettingNo::TileEdgeMargin].value = "3.5";
    EXPECT_DOUBLE_EQ(s.GetDouble(SettingNo::TileEdgeMargin), 3.5);
    s.SaveAll();
    EXPECT_DOUBLE_EQ(Reloaded(home).GetDouble(SettingNo::SceneryGridSize), 2.75);
    // The locale belongs to the whole process and must be put back for later tests. The checks
    // above are EXPECTs, which do not return early, so this line is reached even when one fails.
    std::setlocale(LC_ALL, old.c_str());
    if (!haveComma)
        GTEST_LOG_(INFO) << "no decimal-comma locale installed";
}

TEST(Settings, SnapshotTellsWhetherThereIsAnythingToSave)
{
    ScopedTestHome home;
    Settings& live = GetSettings();
    live.LoadAll();
    Settings snapshot = live;
    EXPECT_TRUE(snapshot.HasSameValues(live));

    // Start-up changes made after the snapshot leave something to save.
    live[SettingNo::CarLabelFont].value = "-24,700,0,0,Arial Black";
    // Taken again after the font was set, so the difference found below can only come from the
    // upgrade.
    snapshot = live;
    UpgradeCarLabelFontSetting();
    EXPECT_EQ(live[SettingNo::CarLabelFont].value, "-12,700,0,0,Arial");
    EXPECT_FALSE(snapshot.HasSameValues(live));

    live.SaveAll();
    snapshot = live;
    EXPECT_TRUE(snapshot.HasSameValues(live));

    // The comparison is exact, letter case included.
    live[SettingNo::ControlBarOpts].value = "RHULCMS";
    EXPECT_FALSE(snapshot.HasSameValues(live));

    // Other font texts are left alone.
    live[SettingNo::CarLabelFont].value = "-24,700,0,0,Arial";
    UpgradeCarLabelFontSetting();
    EXPECT_EQ(live[SettingNo::CarLabelFont].value, "-24,700,0,0,Arial");
    // Drops the changed catalogue, which later tests in this process would otherwise share.
    FreeSettings();
}

TEST(Settings, GlobalCatalogueAndFolders)
{
    ScopedTestHome home;
    // Another test may have left a catalogue behind; the check for the default 5 needs a new one.
    FreeSettings();
    Settings& s = GetSettings();
    EXPECT_EQ(&s, &GetSettings());
    EXPECT_EQ(GetSettingInt(SettingNo::MFTimerMsec), 5);

    // No web server address: nothing is built from it.
    EXPECT_EQ(GetWebServerAddress(), "");
    EXPECT_EQ(WebServerUrl("a.xml"), "");
    // The blanks around the address and its closing slash are dropped on reading, and WebServerUrl
    // joins address and path with a single slash.
    s[SettingNo::WebServerAddress].value = " https://example.org/ ";
    EXPECT_EQ(GetWebServerAddress(), "https://example.org");
    EXPECT_EQ(WebServerUrl("/dl/a.xml"), "https://example.org/dl/a.xml");

    s[SettingNo::DataDirectory6].value = "/srv/vm-data";
    s[SettingNo::InstallDirectory6].value = "/opt/vm";
    EXPECT_EQ(GetAppDataFolder(), "/srv/vm-data");
    EXPECT_EQ(GetInstallFolder(), "/opt/vm");

    // Unset, the data folder comes from the environment, then from beside
    // the program.
    s[SettingNo::DataDirectory6].value = "";
    s[SettingNo::InstallDirectory6].value = "";
    // The text is copied because setenv may invalidate the pointer. Afterwards oldData only tells
    // whether the variable was set, so one that was unset is removed again and not left empty.
    const char* oldData = std::getenv("VELMORANTIS_DATA");
    const std::string saved = oldData ? oldData : "";
    ::setenv("VELMORANTIS_DATA", home.Dir().c_str(), 1);
    EXPECT_EQ(GetAppDataFolder(), home.Dir().string());
    if (oldData)
        ::setenv("VELMORANTIS_DATA", saved.c_str(), 1);
    else
        ::unsetenv("VELMORANTIS_DATA");
    EXPECT_FALSE(GetInstallFolder().IsEmpty());
    // The folders are not written into the catalogue.
    EXPECT_EQ(s[SettingNo::DataDirectory6].value, "");

    // The reference s must not be used after this. GetSettings then gives a new catalogue, without
    // the address that was set above but not saved.
    FreeSettings();
    EXPECT_EQ(GetSettings()[SettingNo::WebServerAddress].value, "");
    FreeSettings();
}
