/*
 * Turns topic numbers into page names inside the help book, and builds the paths of the book and
 * of single page files. A number picks its table entry by position, and the name then gets a page
 * extension if it has none. The path functions share one joining rule and only put text together,
 * without looking at the disk.
 */
#include "app/HelpTopics.h"

#include <iterator>

#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"

namespace {

// Indexed by topic number; two topics (9, 10) share a page. The entries
// marked " --UNUSED" name windows this version does not have; they are
// looked up like any other.
constexpr const char* kHelpTopicTable[] = {
    "General Preferences",
    "Operation Preferences",
    "Train Preferences",
    "Track Preferences",
    "Switch Preferences",
    "Car Properties",
    "Train Properties",
    "Layout Properties",
    "Ops/Station Properties",
    "Ops/Car Collection Editor",
    "Ops/Car Collection Editor",
    "Car Collection Publisher",
    "DialogPages/Local Layout Chooser.html",
    "DialogPages/Local Car Chooser.html",
    "DialogPages/Local Sound Chooser.html",
    "DialogPages/Web Layout Chooser.html",
    "DialogPages/Web Car Chooser.html",
    "DialogPages/Web Sound Chooser.html",
    // the five pages of the customisation dialog, in page order
    "Customize Commands",
    "Customize Toolbars",
    "Customize Keyboard",
    "Customize Menu",
    "Customize Options",
    "Layout Publisher",
    "Folder Properties",
    "Track Checker",
    "Script Editor --UNUSED",
    "Script Editor Advanced Options --UNUSED",
    "Layout Link Properties",
    "Clock Settings",
    "Control Panel",
    "Screen Saver Properties --UNUSED",
    "Tree Rebuild --UNUSED",
    "Scenery/Scenery Properties - General",
    "Scenery/Scenery Properties - Background",
    "Scenery/Scenery Properties - Text",
    "Scenery/Scenery Properties - Line",
    "DialogPages/Local Scenery Chooser.html",
    "DialogPages/Web Scenery Chooser.html",
    "Ops/Cars Window.html --UNUSED",
    "Ops/Load Chooser.html",
    "Ops/Ops Setup Wizard.html --UNUSED",
    "Ops/Route Finder.html",
    "Ops/Switchlist Window.html --UNUSED",
    "Ops/Industry Browser --UNUSED",
    "Style Preferences",
    "Ops/Load Definition Dialog --UNUSED",
    "Ops/Ops Windows.html --UNUSED",
    "Whats New in 4 --UNUSED",
    "Whats New in 41 --UNUSED",
    "Road Preferences --UNUSED",
    "Exporting Images",
    "Advanced Layout Properties",
    "Modules/Module Manager",
    "Modules/Module Manager Settings",
    "Missing Cars Alert",
    "Help Menu",
    "Scripting6/Script Editor",
    "Scripting6/Junction Action Editor",
    "Scripting6/Script Central",
    "Scripting6/SC Scripts Tab",
    "Scripting6/SC Junction Actions Tab",
    "Scripting6/SC Subroutines Tab",
    "Scripting6/SC Reference Tab",
    "Scripting6/SC Settings Tab",
    "Train Control Bar",
    "Track Properties",
    "Scenery/Scenery Preferences",
    "Scenery/Scenery Properties - Transfer Table",
    "Car Inventory Bar",
    "Road Styles Dialog",
    "Car Data Properties",
    "Update70/Zor Edeveru.htm",
    "Update70/Locations Grid.htm",
    "Update70/Industries Grid.htm",
    "Update70/Sequence Grid.htm",
    "Update70/XO Cars Grid.htm",
    "Update70/Switchlist Grid.htm",
    "Update70/Cars Grid.htm",
    "Update70/Advanced Tab.htm",
    "Update70/Map View.htm",
    "Adding Cars and Trains.htm#Car_Swap",
    "Update71/Sound Preferences.htm",
    "Update80/Color Chooser.htm",
    "Update80/Paint Shop.htm",
    "DialogPages/Local Decal Chooser.html",
    "DialogPages/Web Decal Chooser.html",
};

// An empty folder gives the bare name, because adding the slash would turn a relative path into
// one from the root. A folder that already ends in a slash gets no second one.
CString JoinFolder(const CString& folder, const CString& name)
{
    if (folder.IsEmpty())
        return name;
    return folder.Right(1) == "/" ? folder + name : folder + "/" + name;
}

} // namespace

int GetHelpTopicCount()
{
    // Counted from the table, so the range check follows when entries are added at its end. An
    // entry put in or taken out earlier would shift the number of every topic after it.
    return static_cast<int>(std::size(kHelpTopicTable));
}

CString GetHelpTopicName(int topic)
{
    // Both ends are checked before the number is used as an index; outside them the name is empty.
    if (topic < 0 || topic >= GetHelpTopicCount())
        return CString();
    return kHelpTopicTable[topic];
}

CString HelpPageName(const CString& name)
{
    // The extension is looked for anywhere in the name, not just at its end: ".html" pages match
    // too, and so does "Adding Cars and Trains.htm#Car_Swap", where an ending added after the
    // anchor would spoil it.
    if (StrContains(name, ".htm", true))
        return name;
    return name + ".htm";
}

CString HelpPageForTopic(int topic)
{
    // Topic 5 gives "Car Properties" and so "Car Properties.htm"; topic 12 already names an
    // ".html" page and comes back unchanged. A number outside the table gives just ".htm".
    return HelpPageName(GetHelpTopicName(topic));
}

CString HelpBookPath()
{
    // The inner call makes the book's folder and the outer one adds the file; with no install
    // folder the path stays relative.
    return JoinFolder(JoinFolder(GetInstallFolder(), kHelpBookFolder), kHelpBookFile);
}

CString HelpPageFile(const CString& bookFolder, const CString& page)
{
    CString file = page;
    // The anchor is a place within the page and not part of the file name, so it is cut off:
    // "Adding Cars and Trains.htm#Car_Swap" leads to "Adding Cars and Trains.htm". Without a '#'
    // the whole name is kept.
    if (const int anchor = file.Find('#'); anchor >= 0)
        file = file.Left(anchor);
    return JoinFolder(bookFolder, file);
}
