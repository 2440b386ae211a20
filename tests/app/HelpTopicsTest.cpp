// The help topics against the help book written for the program: every
// topic names a page that is there, the contents reach every page, and a
// missing book is reported on each request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MessageBox.h"
#include "app/HelpCommands.h"
#include "app/HelpTopics.h"
#include "common/TempDir.h"
#include "foundation/Settings.h"
#include "kit/HelpFileTools.h"

namespace {

namespace fs = std::filesystem;

// The book is read from the source tree through the VM_SOURCE_DIR string macro, so the tests need
// no installed help folder.
const fs::path kBook = fs::path(VM_SOURCE_DIR) / "src/win/src/res/help";

// Reads a whole file as stored. A file that cannot be opened gives an empty string instead of an
// error, so the searches made in the text afterwards fail.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(HelpTopics, EveryTopicOpensAPageOfTheBook)
{
    ASSERT_EQ(GetHelpTopicCount(), 87);
    // Names without ".htm" get it; ".html" pages and anchors stay as named.
    EXPECT_EQ(HelpPageForTopic(0), "General Preferences.htm");
    EXPECT_EQ(HelpPageForTopic(12), "DialogPages/Local Layout Chooser.html");
    EXPECT_EQ(HelpPageForTopic(26), "Script Editor --UNUSED.htm");
    EXPECT_EQ(HelpPageForTopic(81), "Adding Cars and Trains.htm#Car_Swap");
    // The check for an existing ending ignores case; otherwise this would come back as
    // "a.HTM.htm".
    EXPECT_EQ(HelpPageName("a.HTM"), "a.HTM");
    // Two topics may share one name, so a name does not identify a topic; the number does.
    EXPECT_EQ(GetHelpTopicName(9), GetHelpTopicName(10));
    EXPECT_EQ(GetHelpTopicName(-1), "");
    // With 87 topics the last valid number is 86. One step outside either end gives an empty name.
    EXPECT_EQ(GetHelpTopicName(87), "");

    const std::string project = ReadAll(kBook / kHelpBookFile);
    for (int topic = 0; topic < GetHelpTopicCount(); ++topic) {
        const CString page = HelpPageForTopic(topic);
        SCOPED_TRACE(testing::Message() << topic << " " << page.c_str());
        // HelpPageFile has to drop the anchor: topic 81 names "Adding Cars and
        // Trains.htm#Car_Swap", but the file on disk ends at ".htm".
        const fs::path file = HelpPageFile(kBook.string().c_str(), page).str();
        ASSERT_TRUE(fs::is_regular_file(file));
        const std::string text = ReadAll(file);
        EXPECT_NE(text.find("<title>"), std::string::npos);
        EXPECT_NE(text.find("<h1>"), std::string::npos);
        // The book's project lists it.
        const std::string listed = HelpPageFile("", page).str();
        // The line breaks on both sides demand a whole line, so a longer path that merely contains
        // this one does not count. The project file must therefore keep plain LF endings.
        EXPECT_NE(project.find("\n" + listed + "\n"), std::string::npos);
        // Find gives -1 for a page without an anchor. For "#Car_Swap" the page must contain <a
        // name=Car_Swap>, without quotes.
        if (const int anchor = page.Find('#'); anchor >= 0)
            EXPECT_NE(text.find("<a name=" + page.Mid(anchor + 1).str() + ">"), std::string::npos);
    }
    EXPECT_TRUE(fs::is_regular_file(kBook / kHelpContentsPage));
}

TEST(HelpTopics, TheContentsReachEveryPageOfTheBook)
{
    const std::string contents = ReadAll(kBook / "vl_help90.hhc");
    std::vector<std::string> folders{""};
    // The iterator yields only what lies below kBook, which is why the list already starts with an
    // entry for kBook itself.
    for (const auto& entry : fs::recursive_directory_iterator(kBook))
        if (entry.is_directory())
            folders.push_back(fs::relative(entry.path(), kBook).string());
    int entries = 0;
    for (const std::string& sub : folders) {
        // Each page's own entry and one per anchor, in the contents' form.
        const std::string composed =
            ComposeSitemapFolder(kBook.string().c_str(), sub.c_str()).str();
        const std::string key = "name=\"Local\" value=\"";
        for (size_t at = composed.find(key); at != std::string::npos;
             at = composed.find(key, at + 1)) {
            // The value runs from the end of the key to the next quote. It is looked up with both
            // quotes, so a name cannot match as the tail of a longer one.
            const size_t first = at + key.size();
            const std::string local = composed.substr(first, composed.find('"', first) - first);
            EXPECT_NE(contents.find("value=\"" + local + "\""), std::string::npos) << local;
            ++entries;
        }
    }
    // Guards against an empty pass: if the composer returned nothing, the loops above would check
    // nothing and still succeed.
    EXPECT_GT(entries, 80);
}

TEST(HelpTopics, AMissingBookIsReportedOnEveryRequest)
{
    ScopedTempDir install("nohelp");
    SettingEntry& folder = GetSettings()[SettingNo::InstallDirectory6];
    const CString saved = folder.value;
    folder.value = install.Path().string().c_str();
    EXPECT_EQ(HelpBookPath(), (install.Path() / "help" / kHelpBookFile).string().c_str());
    ScriptedMessageBoxes boxes;
    EXPECT_FALSE(ShowHelpPage(0));
    EXPECT_FALSE(ShowHelpFilePage(kHelpContentsPage));
    // Restored before the ASSERT below, which returns from the test on failure and would leave the
    // global setting on the temporary folder.
    folder.value = saved;
    ASSERT_EQ(boxes.Shown().size(), 2u);
    // Both messages name the book's project file, whichever page was asked for.
    for (const MessageBoxRequest& shown : boxes.Shown())
        EXPECT_EQ(shown.text, "Cannot find help file " + HelpPageFile(install.Path().string().c_str(),
                                                                     "help/vl_help90.hhp"));
    EXPECT_EQ(GetHelpViewer(), nullptr);
}
