/*
 * Turns a "$" reference in a script into a value or an assignment. BuildTable makes a SysPropDef
 * of each constant row and indexes the rows by their folded word; until it has filled the table,
 * lookups find nothing. SysPropAccess looks up the row for a reference, gets the target layout
 * from the registered services and lets the row read or set the value. The same rows feed the help
 * list. The manager also keeps the text files that scripts hold open, which "$FILE" reaches by
 * number through the one shared manager.
 */
#include "script/SysPropManager.h"

#include <fstream>

#include "foundation/AppStrings.h"
#include "foundation/FileUtil.h"
#include "foundation/StringHelpers.h"
#include "script/ScrHelpTable.h"
#include "script/ScriptLines.h"

namespace {

// Not owned: whoever registers the services must keep them alive until others, or null, take their
// place.
SysPropServices* g_sysPropServices = nullptr;

// Makes the key of the word index. AddProp and FindProp must both go through it, or a word would
// miss its own entry.
std::string FoldedPropWord(const CString& word)
{
    std::string out = word.str();
    for (char& c : out)
        c = FoldScrChar(c);
    return out;
}

// Literal data for one table row. The field order is that of the initialisers below and differs
// from the parameter order of AddProp, so BuildTable passes the fields by name.
struct SysPropRow {
    // Either a bare word or a word with arguments. A name left open, such as "$FILE(id", is
    // completed by SysPropDef::Classify.
    const char* name;
    // Empty for a default row or a plain value; "<any>" takes custom properties.
    const char* property;
    bool settable;
    // 0 means no note, and the help entry then gets no reference.
    int note;
    const char* help;
};

// The order decides which row a reference finds first.
constexpr SysPropRow kSysPropRows[] = {
    {"$TIME", "", false, 0, "current time of day (h:m:s in 24-hour format)"},
    {"$DATE", "", false, 0, "today's date (mm/dd/yyyy)"},

    {"$LAYOUT", "", true, 41, "layout name"},
    {"$LAYOUT", "Name", true, 41, "layout name"},
    {"$LAYOUT", "LayoutID", true, 41, "layout id"},
    {"$LAYOUT", "Path", true, 41, "kzm file pathname"},
    {"$LAYOUT", "NTrains", false, 41, "number of trains on the layout"},
    {"$LAYOUT", "Train", false, 41, "name of train i, i between 0 and NTrains"},
    {"$LAYOUT", "TrackLabels", false, 41, "space-delimited list of all track labels"},
    {"$LAYOUT", "JxnLabels", false, 41, "space-delimited list of all junction labels"},
    {"$LAYOUT", "ReadOnly", true, 41, "does kzm file open for read-only"},
    {"$LAYOUT", "SaveVars", true, 41, "does saving to kzm file save variables"},
    {"$LAYOUT", "IDSet", false, 41, "set of id's of given type"},
    {"$LAYOUT", "Description", true, 41, "text notes as shown in layout props dialog"},
    {"$LAYOUT", "RoadStyleFromGlobals", false, 41, "copy global settings to layout roadstyle"},
    {"$LAYOUT", "Active", true, 41, "1 if layout is active document window"},

    {"$TRAIN", "", false, 42, "name of selected train"},
    {"$TRAIN", "ID", false, 42, "numeric train id"},
    {"$TRAIN", "NCars", false, 42, "number of cars in the train"},
    {"$TRAIN", "Car", false, 42, "label of car i, i between 0 and NCars-1"},
    {"$TRAIN", "Name", true, 42, "train name, either user-assigned or Train<id>"},
    {"$TRAIN", "Speed", true, 42, "current speed, same as returned by $SPEED"},
    {"$TRAIN", "Direction", true, 42, "F = forward, R = reverse, T = toggle"},
    {"$TRAIN", "Length", false, 42, "length in cars; returns same value as NCars"},
    {"$TRAIN", "Flip", false, 42, "invert train on track"},
    {"$TRAIN", "CarIDs", false, 42, "set of car id's in train"},
    {"$TRAIN", "CarLabels", false, 42, "set of car labels in train"},
    {"$TRAIN", "Layout", false, 42, "layout name where train is located"},
    {"$TRAIN", "LayoutID", false, 42, "layout ID where train is located"},
    {"$TRAIN", "<any>", true, 42, "custom property; set blank to remove"},

    {"$CAR", "", false, 43, "name of selected car"},
    {"$CAR", "ID", false, 43, "numeric car id"},
    {"$CAR", "Label", true, 43, "car label"},
    {"$CAR", "Loaded", true, 43, "1 if car is loaded, otherwise 0"},
    {"$CAR", "Loadname", true, 43, "name of load assigned to car, if any"},
    {"$CAR", "AAR", false, 43, "car aar code"},
    {"$CAR", "Note", true, 43, "user-applied note on car"},
    {"$CAR", "Dest", true, 43, "user-applied destination tag on car"},
    {"$CAR", "Track", false, 43, "track number where car is currently located"},
    {"$CAR", "ShowLabel", true, 43, "1 to show, 0 to hide"},
    {"$CAR", "Layout", false, 43, "layout name where car is located"},
    {"$CAR", "LayoutID", false, 43, "layout ID where car is located"},
    {"$CAR", "Class", false, 43, "general car class"},
    {"$CAR", "Type", false, 43, "name of car type within collection"},
    {"$CAR", "Position", true, 43, "(t j d): trackno, jxnno, dist from jxn (in %)"},
    {"$CAR", "SortOrder", true, 43, "user-applied integer value"},
    {"$CAR", "Train_ID", false, 43, "id of owning train"},
    {"$CAR", "Car_ID", false, 43, "id of car"},
    {"$CAR", "Train", false, 43, "name of owning train"},
    {"$CAR", "Consist", false, 43, "one-word description of train consist"},
    {"$CAR", "ExcludeOps", true, 43, "X => exclude car from switchlists"},
    {"$CAR", "Load", false, 43, "current load or 'unloadable' or 'empty'"},
    {"$CAR", "Location", false, 43, "track label or track number underneath car"},
    {"$CAR", "IsSpotted", false, 43, "is at destination track"},
    {"$CAR", "PropsStr", true, 43, "prop string used by scripts"},
    {"$CAR", "DistTo", false, 43, "distance between car and other car (third arg)"},
    {"$CAR", "<any>", true, 43, "custom property; set blank to remove"},

    {"$TRACK", "OccupiedBy", false, 58, "return labels of cars on track"},
    {"$TRACK", "Label", true, 58, "user-applied label"},
    {"$TRACK", "Length", false, 58, "track length in rru"},
    {"$TRACK", "FindFromJxns", false, 58, "id of track between junctions"},

    {"$SCENERY", "Show", false, 59, "show scenery object"},
    {"$SCENERY", "Hide", false, 59, "hide scenery object"},
    {"$SCENERY", "Toggle", false, 59, "toggle visibility of scenery object"},
    {"$SCENERY", "IsVisible", false, 59, "1 if scenery object is showing, else 0"},
    {"$SCENERY", "Label", true, 59, "user-applied label"},

    {"$TURNTABLE", "OccupiedBy", false, 61, "return labels of cars on turntable"},
    {"$TURNTABLE", "Track", false, 61, "id of bridge track"},
    {"$TURNTABLE", "AlignedTo", false, 61, "id(s) of 1 or 2 locked external tracks"},
    {"$TURNTABLE", "Label", true, 61, "user-applied label"},

    {"$JXN", "Label", true, 69, "user-applied label"},
    {"$JXN", "X", true, 0, "x coordinate in rru"},
    {"$JXN", "Y", true, 0, "y coordinate in rru"},

    {"$CAPAC(loc[,mode])", "", false, 75, "car spaces at loc (track label); mode=all/free/occ"},

    {"$FILE(name", "Open", false, 62, "open named text file, return id or 0 if fail"},
    {"$FILE(id", "Close", false, 62, "close file"},
    {"$FILE(id", "ReadAll", false, 62, "read contents and return as string"},
    {"$FILE(id", "ReadLine", false, 62, "read next line; return 'EOF' when done"},
    {"$FILE(name", "SaveVars", false, 62, "write all user variables to named file"},
    {"$FILE(name", "ReadVars", false, 62, "read all user variables from named file"},
    {"$FILE(name", "Exists", false, 62, "1 if file exists, else 0"},
    {"$FILE(name", "Delete", false, 62, "1 if file successfully deleted, else 0"},
    {"$FILE(name", "GetNameExt", false, 62, "return filename+ext only, no path"},
    {"$FILE(name", "GetDir", false, 62, "return directory path, no filename"},

    {"$STRING", "Length", false, 63, "length of string in characters"},
    {"$STRING", "Contains", false, 63, "returns 1 if string contains argument, 0 if not"},
    {"$STRING", "StartsWith", false, 63, "returns 1 if string starts with argument"},
    {"$STRING", "EndsWith", false, 63, "returns 1 if string ends with argument"},
    {"$STRING", "NextToken", false, 63, "returns next substring, removes from string"},

    {"$TIMER", "Reset", false, 0, "makes a note of current system clock time"},
    {"$TIMER", "ElapsedMS", false, 0, "returns milliseconds since last Reset call"},

    {"$SET(set", "Count", false, 70, "number of members in set"},
    {"$SET(set, i", "Get", false, 70, "member i (first i = 0)"},
    {"$SET(set, query", "Contains", false, 70, "1 if set has member matching query, 0 if not"},
    {"$SET(set, query", "Find", false, 70, "index of member matching query, -1 if none"},
    {"$SET(set, value", "Add", false, 70, "add new value at end; return new set"},
    {"$SET(set, i", "Remove", false, 70, "remove member i; return new set"},
    {"$SET(set, set2", "EqualSets", false, 70, "1 if sets are equal to each other, 0 if not"},
    {"$SET(set, set2", "ContainsSet", false, 70, "1 if all mems of s2 are in this set, 0 if not"},
    {"$SET(set, set2", "Union", false, 70, "return union of set and set2"},
    {"$SET(set, set2", "Difference", false, 70, "return set minus set2"},
    {"$SET(set, set2", "Intersection", false, 70, "return intersection of set and set2"},
    {"$SET(set", "Dedupe", false, 70, "return set without duplicates"},
    {"$SET(set", "Sort", false, 70, "return set sorted alphanumerically"},
    {"$SET(set", "SortRev", false, 70, "return set sorted in reverse order"},
    {"$SET(set", "Randomize", false, 70, "return set sorted in random order"},
    {"$SET(set", "Flatten", false, 70, "return set with subsets merged in"},

    {"$SPEED", "", true, 1, "speed of train in MPH (KPH if metric settings in effect)"},
    {"$KEY", "", true, 27, "numeric code of last key hit on keyboard"},
    {"$X_TRAIN", "", false, 28, "name of crossing train -- train owning calling script"},
    {"$X_SPEED", "", false, 28, "speed of crossing train"},
    {"$X_CAR", "", false, 28, "label of crossing car"},
    {"$RAND(i1,i2)", "", false, 49, "random integer between i1 and i2; defaults false,100 if not specified"},
    {"$INT(x)", "", false, 0, "return integer portion of number"},
    {"$SUBSTR(i1,n,s)", "", false, 50, "substring of s starting at i1, n chars long; if n = -1, go to end"},
    {"$FINDSTR(sub,s)", "", false, 51, "return zero-based position of sub within s, or -1 if not found"},
    {"$SETTING(name)", "", true, 52, "return named registry setting"},
    {"$RRCLOCK(arg)", "", false, 36, "rrclock functions: get, set t, add t"},
    {"$READ(f)", "", false, 37, "return contents of text file f as string"},
    {"$WRITE(f,[a,]s)", "", false, 37, "write string s to file f, optionally append; 0 if fail"},
    {"$DATADIR", "", false, 38, "application data directory path"},
    {"$STRLEN(s)", "", false, 39, "return length of s"},
    {"$MSGBOX([type,]s)", "", false, 53, "show message s with ok/cancel or yes/no buttons; return 1=ok/yes 0=no"},
    {"$VIEW(op,name)", "", false, 54, "get/set visibility of named window or feature; op=IsVisible,Show,Hide"},
    {"$SWITCH(j)", "", true, 55, "return switch pos at j (0 or 1 standard), -1 if j not a switch"},
    {"$SYSTEM(cmd)", "", false, 57, "execute system command in command box"},
    {"$CRASHES", "", true, 67, "count of crashes/bounces since layout open or last reset"},
    {"$NOTE(id)", "", true, 68, "get/set text of given note"},
    {"$EXPIMAGE(p [,s,o])", "", false, 76, "export layout image to path p, size=1-10, opts=bit sum"},
    {"$OPS(mode,g.col,qry)", "", true, 74, "get/find/set value or show/hide Zor Edeveru grid g"},
    {"$AO_DEV(mode,arg)", "", false, 0,
     "getset<name>,getvar<name>,agent,k7,upgrade,checkXO,mon1,reset,ccs,gnsl"},
    {"$OUTPUT([all])", "", false, 0, "return last line or all lines of output window"},
};

} // namespace

// A text file opened by "$FILE" Open, read line by line.
struct SysPropManager::OpenTextFile {
    // Kept so that ReadAll can read the file by name after the stream is gone.
    CString path;
    // Its position is what lets each ReadLine go on where the last one stopped.
    std::ifstream in;
};

// Callers need no null test: while nothing is registered they get a default-constructed object,
// which is static so that the reference stays valid.
SysPropServices& GetSysPropServices()
{
    static SysPropServices none;
    return g_sysPropServices ? *g_sysPropServices : none;
}

// The former pointer is returned so that a caller can put it back later. It may be null, and
// passing null returns to the default object.
SysPropServices* SetSysPropServices(SysPropServices* services)
{
    SysPropServices* previous = g_sysPropServices;
    g_sysPropServices = services;
    return previous;
}

// Constructor and destructor are defined here because OpenTextFile is complete only in this source
// file, and destroying the open files needs the whole type.
SysPropManager::SysPropManager() = default;
SysPropManager::~SysPropManager() = default;

// Rows and index are cleared together because the index holds positions in `props`. A rebuild
// drops rows added by other calls of AddProp and ends the life of any row pointer from FindProp;
// open files are not touched.
void SysPropManager::BuildTable()
{
    props.clear();
    m_byWord.clear();
    props.reserve(std::size(kSysPropRows));
    for (const SysPropRow& r : kSysPropRows)
        AddProp(r.name, r.settable, r.help, r.property, r.note);
}

void SysPropManager::AddProp(const CString& name, bool settable, const CString& helpText,
                             const CString& property, int noteNumber)
{
    props.emplace_back(name, settable, helpText, property, noteNumber);
    // The key comes from the row's `word`, so "$RAND(i1,i2)" is found under "$RAND". Positions are
    // stored rather than pointers, because a growing vector may move its rows. Appending keeps the
    // positions of one word in table order, which FindProp relies on.
    m_byWord[FoldedPropWord(props.back().word)].push_back(static_cast<int>(props.size()) - 1);
}

// The pointer leads into `props` and holds only until a row is added or the table is rebuilt.
SysPropDef* SysPropManager::FindProp(const SysPropRef& reference)
{
    const auto it = m_byWord.find(FoldedPropWord(reference.word));
    if (it == m_byWord.end())
        return nullptr;
    // For "$CAR" with the property "Loaded", the default row, "ID" and "Label" fail and the
    // "Loaded" row is taken. An unknown property runs on to the "<any>" row; a word without such a
    // row, such as "$TRACK", gives null.
    for (const int i : it->second) {
        SysPropDef& row = props[static_cast<size_t>(i)];
        if (row.Matches(reference))
            return &row;
    }
    return nullptr;
}

std::vector<ScrHelpEntry> SysPropManager::GetHelpEntries() const
{
    std::vector<ScrHelpEntry> rows;
    rows.reserve(props.size());
    for (const SysPropDef& p : props) {
        ScrHelpEntry e;
        // The test looks at the rewritten name, so "$TIME" counts as a variable but
        // "$LAYOUT(Name)" as a function, although both were given without a parenthesis.
        const bool function = p.name.Find('(') >= 0;
        // Only functions are told apart by whether they can be set. A settable variable such as
        // "$SPEED" is listed like a read-only one.
        e.kind = !function ? SCR_ENTRY_SYSTEM_VARIABLE
                           : (p.settable ? SCR_ENTRY_SYSTEM_FUNCTION_RW : SCR_ENTRY_SYSTEM_FUNCTION);
        e.syntax = p.name;
        e.description = p.helpText;
        if (p.noteNumber > 0)
            e.refs = IntToStr(p.noteNumber);
        rows.push_back(std::move(e));
    }
    return rows;
}

// The id is the file's place in `openFiles`, counted from 1, which leaves 0 free to mean failure.
int SysPropManager::OpenFile(const CString& path)
{
    if (path.IsEmpty() || !ScriptPathExists(path))
        return 0;
    // The entry joins the list only once its stream is open, so a failed open leaves no trace
    // there.
    auto file = std::make_unique<OpenTextFile>();
    file->path = path;
    file->in.open(path.str(), std::ios::in);
    if (!file->in.is_open())
        return 0;
    openFiles.push_back(std::move(file));
    return static_cast<int>(openFiles.size());
}

// Destroying the entries closes their streams, and the next file opened gets id 1 again.
void SysPropManager::CloseAllFiles()
{
    openFiles.clear();
}

void SysPropManager::CloseFile(int id)
{
    // Id 1 is index 0. An id out of range is ignored, and erasing the entry closes its stream.
    if (id >= 1 && id <= static_cast<int>(openFiles.size()))
        openFiles.erase(openFiles.begin() + (id - 1));
}

// Answers a text in every case: "No file open" for an id out of range, "EOF" when no line is left,
// else what was read.
CString SysPropManager::ReadFile(int id, bool whole)
{
    if (id < 1 || id > static_cast<int>(openFiles.size()))
        return "No file open";
    OpenTextFile& file = *openFiles[static_cast<size_t>(id - 1)];
    if (whole) {
        // The path is copied because `file` refers to the entry that CloseFile destroys. The
        // contents are then read afresh from the disk, so lines already taken by ReadLine appear
        // again, and the id is used up.
        const CString path = file.path;
        CloseFile(id);
        return ReadTextFile(path, true, true);
    }
    std::string line;
    // The file closes itself at the end, so a script that reads up to "EOF" need not call Close. A
    // last line without a line break is still delivered first, and a blank line comes back as an
    // empty text.
    if (!std::getline(file.in, line)) {
        CloseFile(id);
        return "EOF";
    }
    // getline removes only the "\n", so a line ending in "\r\n" still carries its "\r". The test
    // for an empty line must come first, since back() on an empty string is undefined.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return Utf8ToAnsi(CString(std::move(line)));
}

SysPropManager& GetSysPropManager()
{
    // Created at the first call and shared by all callers; its rows come from BuildTable or
    // AddProp.
    static SysPropManager table;
    return table;
}

// Reads into `value`, or assigns from it when `set` is not 0. False covers an unknown reference,
// no target layout, a refused assignment and a value that can't be produced.
bool SysPropAccess(SysPropRef& reference, CString& value, int set)
{
    SysPropDef* row = GetSysPropManager().FindProp(reference);
    if (!row)
        return false;
    // A layout is required even for rows that may not use one, such as "$TIME", so without one the
    // access fails before the row is asked.
    Layout* layout = GetSysPropServices().GetTargetLayout();
    if (!layout)
        return false;
    if (set)
        return row->SetValue(layout, reference, value);
    value = row->GetValue(layout, reference);
    // The error text is an internal marker. It is emptied here so that callers see only the false
    // result and never the marker itself.
    if (value.CompareNoCase(AppStrings::SysPropErrorValue) == 0) {
        value.Empty();
        return false;
    }
    return true;
}
