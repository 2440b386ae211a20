/*
 * Keeps the fixed table of numbered development commands and carries them out against the current
 * layout. A command's row number is its identity: title lookups yield a number, the readiness test
 * explains why that number cannot run, and the runner confirms, dispatches, evens out line ends
 * and then asks for the refresh. The runner does not consult the readiness test, so a caller that
 * wants that answer asks for it first. Windows are reached through one replaceable host pointer
 * shared by the runner, the confirmation and the wait cursor. The set-up commands below the runner
 * change the operations grids or the trains and answer a text, which may be empty.
 */
#include "ops/DevCommands.h"

#include <set>

#include "MessageBox.h"

#include "foundation/ModelServices.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "foundation/StringSets.h"
#include "ops/AdvOpsMgr.h"
#include "ops/OpsReports.h"
#include "track/Layout.h"
#include "trains/AarCodes.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// Shared by the three separator rows. They take up row numbers like the others, but the runner has
// no case for them.
constexpr const char* kDevSeparator = "----------------------------";

// The position of a row is its number in the DevCommand enum, so a row put in or moved shifts the
// numbers after it. "Edit Note", for example, is 9 because a separator holds 8.
struct DevCommandRow {
    const char* title;
    const char* description;
};

// Titles and confirmation texts; a description under five characters runs
// without asking.
constexpr DevCommandRow kDevCommands[] = {
    {"<Choose>", "C"},
    {"1. Show AO Prep Checklist", "1"},
    {"2. Flag XO Cars...",
     "applies XO flag to engines, cabooses, and passenger cars, as required before switchlist "
     "can be generated"},
    {"3. Build Industries Grid from Cars...",
     "for each car type (AAR) located on an industry track, adds R and in some cases S row to "
     "Industries grid"},
    {"4. Add Basic Train Sequence...",
     "chooses an arbitrary engine, assigns a train name, and creates an initial row in the "
     "Sequence grid"},
    {"5. Edit Intro", "5"},
    {"6. Test Layout", "6"},
    {"7. Generate First Switchlist...",
     "processes data in AO grids, generates waybills and creates switchlist #1"},
    {kDevSeparator, "-"},
    {"Edit Note", "EN"},
    {"Show Variables", "SV"},
    {"Show Counts", "SC"},
    {kDevSeparator, "-"},
    {"Reset Trains to Start Positions...",
     "moves trains and switches back to positions captured in Gen First Switchlist"},
    {kDevSeparator, "-"},
    {"Generate New Switchlist...",
     "creates a new switchlist from current car positions.  Normally this is done in the Award "
     "window after completing a switchlist"},
    {"Complete Current Switchlist...",
     "moves all unspotted cars to their destinations, completing the current switchlist.  This "
     "operation cannot be undone"},
};
// Taken from the table itself, so the range tests follow when rows are added; the enum has to be
// kept in step by hand.
constexpr int kDevCommandRows = static_cast<int>(std::size(kDevCommands));

// Numbers handed to SendMainCommand. The two switchlist commands are sent this way and not called
// as functions here, so the runner has no text to answer for them.
constexpr int kDevCmdFirstSwitchlist = 33638;
constexpr int kDevCmdNextSwitchlist = 33047;
constexpr int kDevCmdDocumentChanged = 188;
constexpr int kDevCmdActiveEngine = 33013;

// Stands in whenever g_devHost is null, which lets GetDevCommandHost return a reference in every
// case.
DevCommandHost g_defaultDevHost;
DevCommandHost* g_devHost = nullptr;

// Ends the wait cursor on whichever path leaves the scope. Beginning and ending each look the host
// up anew, so the host must not be exchanged while one of these is alive, or the two calls go to
// different hosts. Copying is barred because a copy would end the cursor a second time.
class DevWaitCursor {
public:
    DevWaitCursor() { GetDevCommandHost().BeginWaitCursor(); }
    ~DevWaitCursor() { GetDevCommandHost().EndWaitCursor(); }
    DevWaitCursor(const DevWaitCursor&) = delete;
    DevWaitCursor& operator=(const DevWaitCursor&) = delete;
};

// Names the train of the first sequence row. Without operations data or without a row the name
// stays empty and the sentence quotes ''.
CString DevTrainSeqCaution(Layout& layout)
{
    CString name;
    if (AdvOpsMgr* ops = layout.GetAdvOpsMgr())
        if (const TrainSeq* first = ops->GetTrainSeqMgr().GetFirstSeq())
            name = first->trainName;
    return OpsFormat("cars not positioned to run first train '%s'.  Use 'Reset Trains to Start "
                     "Positions'.",
                     name.c_str());
}

CarCounts DevCountCars(const Layout& layout)
{
    CarCounts counts;
    layout.GetTrains().CountCars(counts);
    return counts;
}

// Collecting into a set means a car counts once, however often the search offers it.
int DevCountMatching(Trains& trains, const char* word)
{
    std::set<Car*> cars;
    trains.CollectCarsMatching(cars, word);
    return static_cast<int>(cars.size());
}

// The cars of the set, less those of the other sets.
CarSet DevSetLess(const CarSet& set, const CarSet& less1, const CarSet* less2)
{
    // A null less2 takes nothing away. With the set {1, 2, 3}, less1 {2} and less2 {3}, only 1
    // remains.
    CarSet out;
    for (int32_t id : set)
        if (!less1.count(id) && !(less2 && less2->count(id)))
            out.insert(id);
    return out;
}

} // namespace

// --- the table

int GetDevCommandCount()
{
    return kDevCommandRows;
}

CString GetDevCommandTitle(int index)
{
    return index >= 0 && index < kDevCommandRows ? CString(kDevCommands[index].title) : CString();
}

CString GetDevCommandDescription(int index)
{
    return index >= 0 && index < kDevCommandRows ? CString(kDevCommands[index].description)
                                                 : CString();
}

int FindDevCommand(const CString& text)
{
    // Table order decides between several matches: "switchlist" gives 7, the first of the three
    // titles that hold it, and never 15 or 16. A script that wants one of those has to give more
    // of the title.
    for (int i = 0; i < kDevCommandRows; ++i)
        if (StrContains(kDevCommands[i].title, text, true))
            return i;
    return -1;
}

CString FormatDevCommandRef(int index)
{
    // Cuts exactly three characters, the digit, the full stop and the blank, so numbered titles
    // have to keep to one digit. "2. Flag XO Cars..." loses "2. " and then the dots. A number out
    // of range gives a pair of quotes with nothing between.
    std::string title = GetDevCommandTitle(index).c_str();
    if (!title.empty() && title[0] >= '0' && title[0] <= '9')
        title.erase(0, std::min<size_t>(3, title.size()));
    StdStrReplaceAll(title, "...", "");
    return "'" + CString(title.c_str()) + "'";
}

// --- readiness

bool CheckDevCommandReady(Layout& layout, int index, CString& message)
{
    // The message is also the verdict: any text in it at the end means not ready. A new case
    // therefore writes to it only when it has an objection.
    message.Empty();
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    switch (index) {
    case DEV_BUILD_INDUSTRIES:
        // HasIndustryCars merely ensures that the sets are initialised, so they are initialised
        // explicitly here before it reads them. Without operations data it answers false, and the
        // message is set as well.
        if (ops)
            ops->GetEngine().InitializeSets(false);
        if (!HasIndustryCars(layout))
            message = "Layout must have at least one car positioned at an industry.";
        break;
    case DEV_ADD_SEQUENCE:
        if (DevCountCars(layout).engines == 0)
            message = "Layout has no engines.";
        break;
    case DEV_TEST_LAYOUT:
        if (ops && ops->GetEngine().nSwitchlistNo >= 2)
            message = "Switchlist number > 1; " + DevTrainSeqCaution(layout);
        break;
    case DEV_FIRST_SWITCHLIST: {
        if (!ops)
            break;
        // The chain reports only the first objection, so the user works through them one at a
        // time. An empty Industries grid is accepted when the whole stock is XO: with 10 cars and
        // 10 excluded the test passes, with 9 excluded it objects.
        const TrackLocnCounts kinds = ops->GetTrackLocnMgr().CountKinds();
        const CarCounts cars = DevCountCars(layout);
        if (ops->GetTrackLocnMgr().HasUnclassified())
            message = "Locations grid has unclassified entries.";
        else if (kinds.kinds[TLK_STAGING] + kinds.kinds[TLK_INTERCHANGE] == 0)
            message = "Locations grid must have at least one Staging or Interchange track.";
        else if (ops->GetSRDefMgr().GetCount() == 0 && cars.excluded < cars.cars)
            message = "Industries grid must have at least one entry (since not all cars are XO).";
        else if (ops->GetTrainSeqMgr().GetCount() == 0)
            message = "Sequence grid must have at least one entry.";
        else if (ops->GetEngine().nSwitchlistNo >= 2)
            message = "Switchlist number > 1; " + DevTrainSeqCaution(layout);
        else if (ops->GetTrainSeqMgr().GetActiveRow() >= 2)
            message = "Active row of Sequence grid > 1; " + DevTrainSeqCaution(layout);
        break;
    }
    case DEV_RESET_TRAINS:
        if (!ops || !ops->HasSavedPlacement())
            message = "Layout does not have saved train positions.";
        break;
    // This test and the next are opposites. A single unspotted car leaves only completion ready;
    // with none, only a new switchlist is.
    case DEV_NEXT_SWITCHLIST:
        if (DevCountCars(layout).unspotted > 0)
            message = "Layout has unspotted cars.  Cannot generate new switchlist until all cars "
                      "are spotted.";
        break;
    case DEV_COMPLETE_SWITCHLIST:
        if (DevCountCars(layout).unspotted == 0)
            message = "Layout has no unspotted cars.  Switchlist is empty.";
        break;
    // Numbers without a case leave the message empty and so count as ready. Separators and numbers
    // out of range are turned away by the runner, not here.
    default: break;
    }
    return message.IsEmpty();
}

bool IsDevCommandReady(int index)
{
    // The reason is dropped. This is more than a plain read all the same: for DEV_BUILD_INDUSTRIES
    // the test initialises the engine's sets.
    Layout* layout = GetCurrentLayout();
    CString scratch;
    return layout && CheckDevCommandReady(*layout, index, scratch);
}

// --- the runner

bool DevCommandHost::ConfirmCommand(const CString& description)
{
    const CString text = OpsFormat("This command: %s.\n\nDo you wish to continue?",
                                   description.c_str());
    return AppMessageBox(text.c_str(), MB_YESNO | MB_DONT_ASK_AGAIN, 0, description.c_str()) ==
           IDYES;
}

DevCommandHost& GetDevCommandHost()
{
    return g_devHost ? *g_devHost : g_defaultDevHost;
}

DevCommandHost* SetDevCommandHost(DevCommandHost* host)
{
    // A null answer means the default was in force. Handing the answer back later restores
    // whichever state was there before.
    DevCommandHost* previous = g_devHost;
    g_devHost = host;
    return previous;
}

bool ConfirmDevCommand(const CString& description)
{
    if (description.GetLength() < 5)
        return true;
    return GetDevCommandHost().ConfirmCommand(description);
}

CString RunDevCommand(int index, void* page, int mode, bool confirm)
{
    if (index < 0 || index >= kDevCommandRows)
        return CString();
    // The question comes before the layout is looked up, so no layout pointer is held while the
    // message box is open. A refusal gives the same empty text as a command that has nothing to
    // say.
    if (confirm && !ConfirmDevCommand(GetDevCommandDescription(index)))
        return CString();
    Layout* layout = GetCurrentLayout();
    if (!layout)
        return CString();
    DevCommandHost& host = GetDevCommandHost();
    ModelServices& model = GetModelServices();
    AdvOpsMgr* ops = layout->GetAdvOpsMgr();
    // Pages are marked only for a call that comes from a page and not in grid mode. The marks are
    // made inside the switch, ahead of the ReloadSheet call at the end.
    const auto markPages = [&](const char* codes) {
        if (page && mode != DEV_MODE_GRID)
            host.MarkPagesStale(page, codes);
    };

    CString text;
    bool refresh = false;
    switch (index) {
    case DEV_CHECKLIST: text = BuildPrepChecklist(*layout); break;
    case DEV_FLAG_XO:
        text = DevCmdFlagXoCars(*layout);
        refresh = true;
        break;
    case DEV_BUILD_INDUSTRIES:
        text = DevCmdBuildIndustries(*layout);
        refresh = true;
        markPages("IN");
        break;
    case DEV_ADD_SEQUENCE:
        text = DevCmdCreateSequence(*layout);
        refresh = true;
        markPages("TS");
        break;
    case DEV_EDIT_INTRO:
        // The Advanced page edits it in its output box.
        if (ops)
            text = ops->GetIntro();
        refresh = true;
        markPages("MA");
        break;
    case DEV_TEST_LAYOUT: text = DevCmdTestLayout(*layout); break;
    case DEV_FIRST_SWITCHLIST:
        refresh = true;
        model.SendMainCommand(kDevCmdFirstSwitchlist);
        markPages("SW");
        markPages("XO");
        break;
    case DEV_EDIT_NOTE:
        text = GetOpsNoteText(*layout);
        refresh = true;
        break;
    case DEV_SHOW_VARIABLES: text = DevCmdShowVariables(*layout); break;
    case DEV_SHOW_COUNTS: text = DevCmdShowCounts(*layout); break;
    case DEV_RESET_TRAINS:
        text = DevCmdResetTrains(*layout);
        refresh = true;
        break;
    case DEV_NEXT_SWITCHLIST:
        refresh = true;
        model.SendMainCommand(kDevCmdNextSwitchlist);
        break;
    case DEV_COMPLETE_SWITCHLIST:
        refresh = true;
        DevCmdCompleteSwitchlist(*layout);
        break;
    // Returning here, where the other cases break, also skips the echo and the refresh.
    default: return CString(); // "<Choose>" and the separators
    }

    // Pairs are first reduced to LF and only then is each LF widened. Widening at once would turn
    // an existing CR LF into CR CR LF; this way "a\r\nb\nc" comes out as "a\r\nb\r\nc".
    std::string lines = text.c_str();
    StdStrReplaceAll(lines, "\r\n", "\n");
    StdStrReplaceAll(lines, "\n", "\r\n");
    text = lines.c_str();
    if (mode == DEV_MODE_GRID && !text.IsEmpty())
        host.EchoToScheduleBar(text);
    // Whether to refresh depends on the command, not on its success: DEV_ADD_SEQUENCE announces a
    // change even when it found no engine. The main window is told first, then the page reloads.
    if (refresh) {
        model.SendMainCommand(kDevCmdDocumentChanged);
        if (page)
            host.ReloadSheet(page);
    }
    return text;
}

CString RunDevCommandByName(const CString& name, void* page)
{
    // An unknown name and a command without text both answer an empty string, so a script that
    // must tell them apart calls FindDevCommand itself.
    const int index = FindDevCommand(name);
    return index < 0 ? CString() : RunDevCommand(index, page, DEV_MODE_SCRIPT, false);
}

DevRememberedChoice& GetDevRememberedChoice()
{
    // Made on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static DevRememberedChoice choice;
    return choice;
}

void ResetDevRememberedChoice()
{
    // Assigns over the one object, so references obtained earlier stay good and see the reset
    // values.
    GetDevRememberedChoice() = DevRememberedChoice();
}

bool IsOpsRelevantChange(int kind)
{
    return (kind >= 8 && kind <= 14) || kind == 23 || kind == 26;
}

// --- Flag XO Cars

CString DevCmdFlagXoCars(Layout& layout)
{
    Trains& trains = layout.GetTrains();
    // Flagging comes before counting, so the XO figure includes the cars flagged just now. Each
    // figure is a search of its own, and the XO total need not equal the sum of the others.
    trains.FlagXoCars();
    const int passenger = DevCountMatching(trains, "passenger");
    const int cabooses = DevCountMatching(trains, "caboose");
    const int tenders = DevCountMatching(trains, "tender");
    const int engines = DevCountMatching(trains, "engine");
    const int xo = DevCountMatching(trains, "XO");
    return OpsFormat("Flagged %d XO cars: engines = %d, tenders = %d, cabooses = %d, "
                     "passenger = %d",
                     xo, engines, tenders, cabooses, passenger);
}

// --- Build Industries Grid from Cars

CString GetIndustryLoadForCar(const Car& car, bool shipping)
{
    // Codes beginning with X, in either case, get a word that depends on the direction. The others
    // take the class text of their table row, the same for shipping and receiving, or nothing when
    // there is no table.
    const CString code = car.GetAarCode();
    if (StrStartsWith(code, "X", true))
        return shipping ? "goods" : "supplies";
    const AARTypesMgrEx* table = GetAarTypesManager();
    return table ? table->GetRow(code).classText : CString();
}

CString GetViaClassYardForLabel(const CString& label, const TrackLocnMgr& locations)
{
    // A label missing from the grid and a listed one without a class yard are treated alike: both
    // give "~".
    const TrackLocn* row = locations.FindByName(label);
    return row && !row->viaClassYard.IsEmpty() ? row->viaClassYard : CString("~");
}

// Appends a row for the car's industry and car type unless an existing row already covers them;
// true only when a row was added. With strict, a row covers the car only in the same direction, so
// R and S rows can stand side by side. Without it, a row of either direction is enough.
bool AddIndustryRowForCar(Layout& layout, Car& car, bool shipping, bool strict)
{
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    if (!ops)
        return false;
    SRDefMgr& rows = ops->GetSRDefMgr();
    CString code = car.GetAarCode();
    // Rows are kept by the first two characters of the code, so "XML" and "XMI" share one "XM"
    // row.
    if (code.GetLength() > 2)
        code = code.Left(2);
    const char* direction = shipping ? "S" : "R";
    const CString label = TrackLabelOfCar(car);
    const CString carLabel = car.GetLabel(true);
    for (int i = 0; i < rows.GetCount(); ++i) {
        const SRDef& row = static_cast<const SRDef&>(rows.GetAt(i));
        if (row.industry.CompareNoCase(label) != 0)
            continue;
        if (strict && row.shipper != shipping)
            continue;
        // A row with a one-letter code covers each code that begins with it: "X" covers "XM" and
        // "XF", whereas "XM" does not cover "XF".
        const bool aarMatches = row.aar.CompareNoCase(code) == 0 ||
                                (row.aar.GetLength() == 1 && StrStartsWith(code, row.aar, true));
        if (!aarMatches)
            continue;
        OpsLogPrintf("Already have Industry=%s for AAR=%s (%s) as needed for car %s",
                     label.c_str(), code.c_str(), direction, carLabel.c_str());
        return false;
    }
    SRDef row;
    row.industry = label;
    row.aar = code;
    row.shipper = shipping;
    row.load = GetIndustryLoadForCar(car, shipping);
    row.staging = "~";
    row.viaIn = GetViaClassYardForLabel(label, ops->GetTrackLocnMgr());
    row.viaOut = row.viaIn;
    row.id = rows.GetIdSet().NextFreeId(true);
    OpsLogPrintf("Adding row at Industry=%s for AAR=%s (%s) due to car %s", label.c_str(),
                 code.c_str(), direction, carLabel.c_str());
    rows.Append(row);
    // The next row's id is drawn from this set, so the row just appended has to be in it before
    // another car is handled.
    rows.RebuildIdSet();
    return true;
}

bool HasIndustryCars(Layout& layout)
{
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    if (!ops)
        return false;
    AOHelper& engine = ops->GetEngine();
    engine.EnsureSetsInitialized();
    // XO cars still count here; DevCmdBuildIndustries takes them out as well.
    return !DevSetLess(engine.cInds, engine.cEnginesPlus, nullptr).empty();
}

CString DevCmdBuildIndustries(Layout& layout)
{
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    if (!ops)
        return CString();
    // Read once before the loop, because the first row added would change the answer. Starting
    // from an empty grid, a general freight car gets an S row and then an R row. If the grid had
    // rows but none for its industry and type, the S row is added and then covers the R call, so
    // only one row results.
    const bool strict = ops->GetSRDefMgr().GetCount() == 0;
    AOHelper& engine = ops->GetEngine();
    engine.InitializeSets(true);
    const CarSet cars = DevSetLess(engine.cInds, engine.cEnginesPlus, &engine.cXO);
    for (Car* car : engine.ResolveCars(cars)) {
        if (IsGeneralFreightCode(car->GetAarCode()))
            AddIndustryRowForCar(layout, *car, true, strict);
        AddIndustryRowForCar(layout, *car, false, strict);
    }
    // The number is the size of the whole grid, rows from before this run included.
    OpsPrint("Completed BIGFC; %d industries created", ops->GetSRDefMgr().GetCount());
    return CString();
}

// --- Add Basic Train Sequence

Car* ChooseSequenceEngine(Layout& layout)
{
    std::set<Car*> engines;
    layout.GetTrains().CollectEngines(engines);
    if (engines.empty())
        return nullptr;
    if (AdvOpsMgr* ops = layout.GetAdvOpsMgr()) {
        const AOHelper& engine = ops->GetEngine();
        // The sets are tried in order of preference, so an engine in cStaging wins over one in
        // cYard wherever each stands among the engines. If none is in the three sets, the first
        // engine serves. The engines are ordered by address, so the pick among equals can differ
        // from run to run.
        for (const CarSet* narrow : {&engine.cStaging, &engine.cYard, &engine.cInts})
            for (Car* car : engines)
                if (narrow->count(car->id))
                    return car;
    }
    return *engines.begin();
}

CString DevCmdCreateSequence(Layout& layout)
{
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    if (!ops)
        return CString();
    AOHelper& engine = ops->GetEngine();
    // Has to come before the choice of engine and of starting track, since both read these sets.
    engine.InitializeSets(false);
    Car* loco = ChooseSequenceEngine(layout);
    if (!loco)
        return "Unable to find or choose an engine";
    // Takes the first set that is not empty: tStaging, then tInts, then tStagingPlus. The last is
    // taken untested, which is why emptiness is checked next.
    const TrkLabelSet* startSet = !engine.tStaging.empty() ? &engine.tStaging
                                  : !engine.tInts.empty()  ? &engine.tInts
                                                           : &engine.tStagingPlus;
    if (startSet->empty())
        return "Unable to choose starting track -- no suitable staging or interchange track "
               "available";
    TrainSeqMgr& seqs = ops->GetTrainSeqMgr();
    TrainSeq row;
    row.engine = loco->GetLabel(true);
    // One track, the first in the set's order, is both start and end, so the train returns to
    // where it began. The visits are all of tInds, in that set's order.
    row.endAt = {*startSet->begin()};
    row.startAt = row.endAt;
    row.visits.assign(engine.tInds.begin(), engine.tInds.end());
    row.comment = "Created automatically by Create Sequence command";
    row.id = seqs.GetIdSet().NextFreeId(true);
    row.trainName = "Train" + IntToStr(row.id);
    const int position = seqs.Append(row);
    seqs.RebuildIdSet();
    // Only a grid whose active row is 0 is pointed at the new row; otherwise the active train
    // keeps its place.
    if (seqs.GetActiveRow() == 0)
        seqs.SetActiveRow(position);
    return OpsFormat("Created train %s: eng=%s  start=end=%s  visits=%s", row.trainName.c_str(),
                     row.engine.c_str(), JoinCommaList(row.startAt).c_str(),
                     JoinCommaList(row.visits).c_str());
}

// --- Reset Trains, Complete Current Switchlist

CString DevCmdResetTrains(Layout& layout)
{
    DevWaitCursor wait;
    CString text = "Train positions reset to saved.";
    CStringMatrix problems(3);
    const bool restored = layout.GetAdvOpsMgr() && layout.GetAdvOpsMgr()->RestoreSavedPlacement(problems);
    // A restore can succeed and still leave problem rows, so either sign brings the warning. Each
    // problem row becomes one line with tabs between its cells.
    if (!restored || problems.GetRowCount() > 0) {
        const StringVector rows = problems.ToDelimitedLines('\t', nullptr);
        text = OpsFormat("Warning: %s\r\n%s", JoinWithSeparator(rows, "\r\n").c_str(),
                         text.c_str());
    }
    GetModelServices().SendMainCommand(kDevCmdActiveEngine);
    return text;
}

void DevCmdCompleteSwitchlist(Layout& layout)
{
    // The same completion as CCS: award held back, layout redrawn.
    if (AdvOpsMgr* ops = layout.GetAdvOpsMgr())
        ops->GetEngine().CompleteSwitchlistQuietly();
}

// --- values of the Advanced page

void SetAOVarByName(Layout& layout, const CString& name, const CString& value)
{
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    if (!ops)
        return;
    AOVarMgr& vars = ops->GetVarMgr();
    // An empty list is given its defaults first, as otherwise there would be no variable to find
    // by name.
    if (vars.GetCount() == 0)
        vars.ResetToDefaults();
    for (int i = 0; i < vars.GetCount(); ++i) {
        AOVar& var = static_cast<AOVar&>(vars.GetAt(i));
        if (var.GetName().CompareNoCase(name) != 0)
            continue;
        var.AssignValue(value);
        break;
    }
    // The engine holds a value of its own for this variable. It is set even when the list has no
    // variable of that name.
    if (name.CompareNoCase("ncarstopull") == 0)
        ops->GetEngine().nCarsToPullDefault = StrToInt(value);
}

void SetOpsIntroOrNote(Layout& layout, const CString& name, const CString& value)
{
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    if (!ops)
        return;
    // "Intro" is looked for first and wins when a name holds both words. Its case does not matter,
    // while "Note" must match as written. A name with neither changes nothing.
    if (StrContains(name, "Intro", true))
        ops->SetIntro(value);
    else if (StrContains(name, "Note", false))
        ops->SetNotes(value);
}
