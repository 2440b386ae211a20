/*
 * Holds the list of developer actions as the Debug Dialog shows it, and works out the texts its
 * File and Aux fields start with. A row's position is its identity: it selects the function to run
 * in DebugDlg.cpp and forms the names of the row's stored settings. Inserting or moving a row
 * therefore shifts both for the rows after it. The last row, with an empty name, only marks the
 * end. The dialog asks for the defaults each time a row is chosen, so a changed setting is read
 * afresh.
 */
#include "devtools/DevActionTable.h"

#include "Profile.h"

// Rows 4 and 6 share their action; the dispatcher in DebugDlg.cpp maps each
// row to what it runs, so keep the two in the same order.
const DebugAction g_debugActions[] = {
    {"Default", "Temporary debug code", "", "", 0, false, false},
    {"List industry aarcodes", "Show in/out aars from all industries in industryMgr.", "", "", 0, false, false},
    {"List carcoll/load aarcodes", "Show aars of all cartypes in carMgr and all types referenced by loadMgr.", "",
     "", 0, false, false},
    {"Show ext res strings", "Show strings returned by RStr", "", "", 0, false, false},
    {"Dump quoted strings in dir of files",
     "Searches input wildcard path string, outputs quoted item lines to text file", "", "", 0, true, true},
    {"Check for missing loads", "Load and check all colls in carMgr; see if referenced load name is known by loadMgr",
     "", "", 0, false, false},
    {"Dump quoted strings from RC file", "Extracts quoted strings and saves to output text file", "", "", 0, true,
     true},
    {"RC To CSV", "Extract strings from RC file, save to 2-col csv file (lineNo, token)", "", "", 0, true, true},
    {"CSV To RC", "Read strings from 3-col csv (lineNo, token, translation), replace within rc", "", "", 0, true,
     true},
    {"Export all trees to wchoosers", "Generate new wchoosers.xml from all local choosers", "", "", 0, true, false},
    {"List scn obj and load names", "List all names in choosers", "", "", 0, false, false},
    {"List car colls in layouts", "Show all colls referenced in folder of layouts", "", "", 0, true, false},
    {"Process bookmarks", "Read doc html files, trace bookmarks.  Paste into Index6.hhk", "", "", 0, true, false},
    {"Renumber layout", "Renumber current layout", "", "", 0, false, false},
    {"List all cartype names", "Shows names and coll filenames for all types in carmgr", "", "", 0, false, false},
    {"Check for dup load names", "Shows loads with same names in two colls", "", "", 0, false, false},
    {"Create cdchoosers", "Create from dvd layouts folder", "", "", 0, true, true},
    {"Process locos and tenders [UNFINISHED]", "Start with folder of xml files, plus master list as csv", "", "", 0,
     true, true},
    {"Sort two text files, then diff", "Saves temp sorted files to C root", "", "", 0, true, true},
    {"Dir listing to xml", "Enter dir name and output file", "", "", 0, true, true},
    {"Del morvaskel small images", "Enter morvaskel cars dir name", "", "", 0, true, false},
    {"Generate tab-delim list of script cmds and fxns", "Enter format (0 normal)", "0", "", 0, false, false},
    {"Export subroutines folder list to xml", "Enter paths to subs folder, output file", "", "", 0, true, true},
    {"Dump menus", "T=tab C=comma X=xml P=popups, +F=>formatted", "XF", "", 0, false, false},
    {"Extract notes", "Enter dir of kzms", "", "", 0, true, false},
    {"Make thumbnails", "Enter dir of kzms", "", "", 0, true, false},
    {"List loads for every aar", "Enter CC for cc only, NC for no cc", "", "", 0, false, false},
    {"Create html of layout gallery with thumbnails", "Enter dir of kzms, rel path to web layouts", "", "", 0, true,
     true},
    {"Import AO vars from 4-col csv to struct", "Enter path to csv", "", "", 0, true, false},
    {"Whiten bitmap, overwrite image file", "Enter file path", "", "", 0, true, false},
    {"Paste tab-delim text; output xml table", "a,b,c\r\nd,e,f", "Enter nCols below", "3", 0, false, false},
    {"From dir of jpgs, output html for 2-col tables", "Enter path to folder, templ filename", "", "", 0, true, true},
    {"From dir of jpgs, create tnails as needed, output html 4-cell tables", "Enter path to dir", "", "", 0, true,
     false},
    {"Start timer", "Enter tick time in ms", "5", "", 0, false, false},
    {"Read file list, output bat", "Input = paths rel to aux", "", "", 0, true, true},
    {"Read toolbar defs, create assembled svgs", "Input = csv toolbar defs (output to same dir); dir of svg images",
     "", "", 0, true, true},
    {"Read bmap, write 32b png", "Png saved to same name and dir as bmp", "", "", 0, true, false},
    {"Dump toolbars", "", "", "", 0, false, false},
    {"Find duplicate car colls", "", "", "", 0, false, false},
    {"", "", "", "", 0, false, false},
};

// The extra one is the empty closing row: 39 actions make 40 entries. This stops the build when a
// row is added without raising the count, but it cannot notice two rows that changed places.
static_assert(sizeof(g_debugActions) / sizeof(g_debugActions[0]) == kDebugActionCount + 1);

CString GetDeveloperSetting(const char* key)
{
    // A key that is not stored gives an empty text, so the field starts blank.
    return GetProfileString(kDeveloperSection, key, "");
}

// Each field is filled either from the developer settings or from the table. Row 7 has both flags
// set and reads "File7" and "Aux7"; row 33 has neither and gets the table's "5" and an empty Aux.
void GetDebugActionDefaults(int row, CString& file, CString& aux)
{
    // Emptied before the row is checked, so that -1, the value for typed text, leaves both fields
    // blank instead of keeping the last row's texts.
    file.Empty();
    aux.Empty();
    // The closing row is refused too, as its index equals kDebugActionCount.
    if (row < 0 || row >= kDebugActionCount)
        return;
    const DebugAction& action = g_debugActions[row];
    CString key;
    // With the flag set, the table's own text is not used, not even when the setting is empty.
    if (action.fileSetting) {
        key.Format("File%d", row);
        file = GetDeveloperSetting(key.c_str());
    } else {
        file = action.file;
    }
    // Decided separately from File: row 9 reads "File9" from the settings but takes Aux from the
    // table.
    if (action.auxSetting) {
        key.Format("Aux%d", row);
        aux = GetDeveloperSetting(key.c_str());
    } else {
        aux = action.aux;
    }
}
