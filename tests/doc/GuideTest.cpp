// The README and the user's guide against the program: every picture they
// name lies under docs/, and every menu path they write in bold, such as
// **Track > Rotate 90 deg CW**, is in the main window's menus with the
// sample layout open, as is every "(Track menu, Check Track)" of the help
// book. Context menus and tool-bar buttons are written in plain text, so
// only the menu bar's paths are in bold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include <wx/menu.h>

#include "doc/ViewTestFixture.h"
#include "ui/ReadableCheck.h"

namespace doctest {

namespace {

struct Named {
    std::vector<std::string> path; // menu levels, or one picture path
    int line;
};

std::string Trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// A label as the guide writes it and as the menu shows it compare alike:
// no mnemonic "&", no accelerator, no trailing "..." or "…".
std::string PlainLabel(const std::string& label)
{
    std::string s = label.substr(0, label.find('\t'));
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size() && s[i + 1] == '&') {
            out += '&';
            ++i;
        } else if (s[i] != '&') {
            out += s[i];
        }
    }
    out = Trimmed(out);
    for (const std::string tail : {"...", "\xE2\x80\xA6"})
        if (out.size() >= tail.size() && out.compare(out.size() - tail.size(), tail.size(), tail) == 0)
            out = Trimmed(out.substr(0, out.size() - tail.size()));
    return out;
}

int LineAt(const std::string& text, size_t offset)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

// Every bold span with " > " in it, split into its levels.
std::vector<Named> MenuPathsIn(const std::string& text)
{
    std::vector<Named> out;
    static const std::regex bold(R"(\*\*([^*\n]+)\*\*)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), bold); it != std::sregex_iterator(); ++it) {
        const std::string inner = (*it)[1].str();
        if (inner.find(" > ") == std::string::npos)
            continue;
        Named named{{}, LineAt(text, static_cast<size_t>(it->position(0)))};
        size_t start = 0;
        for (;;) {
            const size_t sep = inner.find(" > ", start);
            named.path.push_back(PlainLabel(inner.substr(start, sep - start)));
            if (sep == std::string::npos)
                break;
            start = sep + 3;
        }
        out.push_back(named);
    }
    return out;
}

// The targets of every ![text](target).
std::vector<Named> PicturesIn(const std::string& text)
{
    std::vector<Named> out;
    static const std::regex picture(R"(!\[[^\]]*\]\(([^)\s]+)\))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), picture); it != std::sregex_iterator(); ++it)
        out.push_back({{(*it)[1].str()}, LineAt(text, static_cast<size_t>(it->position(0)))});
    return out;
}

// The help book writes a menu command as "(Track menu, Check Track)".
std::vector<Named> HelpMenuPathsIn(const std::string& text)
{
    std::vector<Named> out;
    static const std::regex ref(R"(\(([A-Z][a-z]+) menu, ([^)<]+)\))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), ref); it != std::sregex_iterator(); ++it)
        out.push_back({{PlainLabel((*it)[1].str()), PlainLabel((*it)[2].str())},
                       LineAt(text, static_cast<size_t>(it->position(0)))});
    return out;
}

std::string Joined(const std::vector<std::string>& path)
{
    std::string s;
    for (const std::string& level : path)
        s += (s.empty() ? "" : " > ") + level;
    return s;
}

wxMenuItem* FindLevel(wxMenu& menu, const std::string& label)
{
    for (wxMenuItem* item : menu.GetMenuItems())
        if (!item->IsSeparator() && PlainLabel(item->GetItemLabel().utf8_string()) == label)
            return item;
    return nullptr;
}

// Whether the bar has the path, its last level an item or a submenu.
bool BarHas(wxMenuBar& bar, const std::vector<std::string>& path)
{
    if (path.size() < 2)
        return false;
    wxMenu* menu = nullptr;
    for (size_t m = 0; m < bar.GetMenuCount() && !menu; ++m)
        if (PlainLabel(bar.GetMenuLabel(m).utf8_string()) == path[0])
            menu = bar.GetMenu(m);
    for (size_t level = 1; level < path.size(); ++level) {
        wxMenuItem* item = menu ? FindLevel(*menu, path[level]) : nullptr;
        if (!item)
            return false;
        menu = item->GetSubMenu();
        if (!menu && level + 1 < path.size())
            return false;
    }
    return true;
}

// What a text names that the program or docs/ lacks, one line each.
std::vector<std::string> Faults(const std::string& text, const fs::path& textFolder, wxMenuBar& bar)
{
    std::vector<std::string> faults;
    const fs::path docs = fs::weakly_canonical(fs::path(VM_SOURCE_DIR) / "docs");
    for (const Named& p : PicturesIn(text)) {
        const fs::path file = fs::weakly_canonical(textFolder / p.path[0]);
        const bool underDocs = file.string().rfind(docs.string() + "/", 0) == 0;
        if (!underDocs || !fs::is_regular_file(file))
            faults.push_back("line " + std::to_string(p.line) + ": no picture " + p.path[0]);
    }
    for (const Named& m : MenuPathsIn(text))
        if (!BarHas(bar, m.path))
            faults.push_back("line " + std::to_string(m.line) + ": no menu " + Joined(m.path));
    return faults;
}

std::string Lines(const std::vector<std::string>& faults)
{
    std::string s;
    for (const std::string& f : faults)
        s += f + "\n";
    return s;
}

} // namespace

class GuideTest : public ViewTest {
protected:
    // The menu bar as a user sees it with the sample open and active.
    wxMenuBar* SampleMenuBar()
    {
        CKZMView* view = OpenSample();
        if (!view)
            return nullptr;
        view->Activate(true);
        Pump();
        EXPECT_THAT(uitest::ReadabilityFaults(*view->GetFrame()), ::testing::IsEmpty());
        return Frame().GetMenuBar();
    }
};

TEST(GuideLabelTest, LabelsCompareWithoutMnemonicAcceleratorOrDots)
{
    const struct {
        const char* shown;
        const char* plain;
    } cases[] = {
        {"&Open...\tCtrl+O", "Open"},
        {"Save &As\xE2\x80\xA6", "Save As"},
        {"Counter-clockwise ^ ", "Counter-clockwise ^"},
        {"&Throw Upcoming Switch\tSpace", "Throw Upcoming Switch"},
        {"Fish && Chips", "Fish & Chips"},
        {"Rotate 90 deg CW", "Rotate 90 deg CW"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainLabel(c.shown), c.plain) << c.shown;
}

TEST(GuideLabelTest, OnlyBoldSpansWithLevelsAreMenuPaths)
{
    const std::vector<Named> paths = MenuPathsIn(
        "Press **Run**, then **Track > Rotate 90 deg CW** and\n"
        "right-click a car > Properties... or **Train > &Add Car > Car Chooser...**.");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(Joined(paths[0].path), "Track > Rotate 90 deg CW");
    EXPECT_EQ(Joined(paths[1].path), "Train > Add Car > Car Chooser");
    EXPECT_EQ(paths[1].line, 2);
    const std::vector<Named> help =
        HelpMenuPathsIn("<p>The window (Track menu, Check Track) and (File menu, Open...).</p>");
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(Joined(help[0].path), "Track > Check Track");
    EXPECT_EQ(Joined(help[1].path), "File > Open");
}

// A text that names a missing item, a level past an item and a missing
// picture fails on each, and on nothing else.
TEST_F(GuideTest, ATextNamingWhatIsNotThereFails)
{
    wxMenuBar* bar = SampleMenuBar();
    ASSERT_NE(bar, nullptr);
    const std::string text =
        "Choose **File > Export Image...** and **Train > Add Car > Car Chooser...**.\n"
        "Then **Track > Spin Around** or **File > Publish > Now**.\n"
        "![The main window](images/main-window.png)\n"
        "![Nothing](images/no-such-picture.png)\n"
        "![Outside](../README.md)\n";
    const std::vector<std::string> faults =
        Faults(text, fs::path(VM_SOURCE_DIR) / "docs", *bar);
    EXPECT_THAT(faults, ::testing::UnorderedElementsAre(
                            "line 4: no picture images/no-such-picture.png",
                            "line 5: no picture ../README.md",
                            "line 2: no menu Track > Spin Around",
                            "line 2: no menu File > Publish > Now"));
}

TEST_F(GuideTest, EveryPictureAndMenuPathTheReadmeGuideAndHelpBookNameIsThere)
{
    wxMenuBar* bar = SampleMenuBar();
    ASSERT_NE(bar, nullptr);
    const fs::path source(VM_SOURCE_DIR);
    for (const fs::path& file : {source / "README.md", source / "docs/guide.md"}) {
        SCOPED_TRACE(file.string());
        const std::string text = ReadAll(file);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(Lines(Faults(text, file.parent_path(), *bar)), "");
    }
    // The help book's pages name the same menus.
    for (const auto& entry : fs::recursive_directory_iterator(source / "src/win/src/res/help")) {
        if (!entry.is_regular_file())
            continue;
        const std::string text = ReadAll(entry.path());
        for (const Named& m : HelpMenuPathsIn(text))
            EXPECT_TRUE(BarHas(*bar, m.path))
                << entry.path().string() << " line " << m.line << ": no menu " << Joined(m.path);
    }
    // The guide shows its tasks: it names pictures and menu paths at all.
    const std::string guide = ReadAll(source / "docs/guide.md");
    EXPECT_FALSE(PicturesIn(guide).empty());
    EXPECT_FALSE(MenuPathsIn(guide).empty());
}

} // namespace doctest
