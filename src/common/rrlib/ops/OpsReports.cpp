/*
 * Builds the text reports on a layout's operations data: the preparation checklist, the variables,
 * the counts and the introduction. The checklist fills placeholders in a fixed table of steps and
 * adds a status line where a step has one, while the count report sets grid rows against what is
 * on the layout and writes an error line where two totals differ. Both get their valid and invalid
 * row counts from AOChecker. The checklist and the counts are built with plain LF, which
 * RunDevCommand widens to CR LF; the introduction writes CR LF itself.
 */
#include "ops/OpsReports.h"

#include <cstdarg>
#include <filesystem>
#include <system_error>

#include "foundation/FileUtil.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "ops/AOChecker.h"
#include "ops/AarLocationSummary.h"
#include "ops/AdvOpsMgr.h"
#include "ops/CarReportMgr.h"
#include "ops/DevCommands.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "trains/Trains.h"

namespace {

// The index is the step number, with the heading as step 0, so each text's own number equals its
// index. kChecklistRefs, the status lines and the row counts go by the same number and have to
// move along when a step is put in.
constexpr const char* kChecklistSteps[] = {
    "$LYT  $LSTAT.\n\nSteps in preparing a layout for Rovezizu Zur:",
    "1 - Locations.  Use the Create New Location tool from the Track Context menu to identify "
    "your industries, yards and interchanges. $NOTE1",
    "2 - Cars.  Populate layout with cars suitable for the industries served.  Position cars at "
    "industries, staging yards, interchanges.",
    "3 - Edit Locations grid then follow steps 4 to 11 below, alternatively call the FixOps "
    "subroutine from the Command Prompt dialog to automatically generate a functioning Zor "
    "Edeveru grid.",
    "4 - XO Cars. Flag cars to be used for dedicated service.  Use $FXO to flag all engines and "
    "passenger cars; to flag a freight car, right-click and check 'Excluded from Ops' under Car "
    "Data.",
    "5 - Industries. Edit Industries grid to provide ship/receive instructions.  Or use $BGC to "
    "create a set of rows based on cars (and their loads) at industries.",
    "6 - Sequence. Edit Sequence grid to specify train movement patterns.  Or use $BTS to create "
    "a single row suitable for basic operation.",
    "7 - Document.  Use $EDI to provide notes and instructions for the user.",
    "8 - Test. Run $TL to check for errors and report on missing data.",
    "9 - Generate. Run $GFS to process the grid data and create switchlist #1.",
    "10 - Save.  Save the layout.  Save As is recommended, to avoid overwriting the original.",
    "11 - Enjoy.  Deliver the cars and win the award!  Click button to generate the next "
    "switchlist and keep going.  Save and quit at any time, then reopen and pick up where you "
    "left off.",
};

// The placeholder of a step and the command whose title replaces it.
struct ChecklistCommandRef {
    int step;
    const char* placeholder;
    int command;
};
// Titles are fetched from the command table when the checklist is built, so a renamed command
// reads correctly here too. The "$TL" of step 8 becomes 'Test Layout', quotes included.
constexpr ChecklistCommandRef kChecklistRefs[] = {
    {4, "$FXO", DEV_FLAG_XO},         {5, "$BGC", DEV_BUILD_INDUSTRIES},
    {6, "$BTS", DEV_ADD_SEQUENCE},    {7, "$EDI", DEV_EDIT_INTRO},
    {8, "$TL", DEV_TEST_LAYOUT},      {9, "$GFS", DEV_FIRST_SWITCHLIST},
};

// The rule line before the instructions and the closing words: 27 hyphens.
constexpr const char* kIntroRule = "\r\n---------------------------\r\n\r\n";

// Replaces each occurrence of the placeholder; an empty value simply removes it.
void ReplaceInStep(CString& text, const char* placeholder, const CString& value)
{
    std::string s = text.c_str();
    StdStrReplaceAll(s, placeholder, value.c_str());
    text = s.c_str();
}

} // namespace

// Arguments pass through the ellipsis unconverted, so a CString has to go in as c_str() and each
// argument must fit its format mark.
CString OpsFormat(const char* format, ...)
{
    CString out;
    va_list args;
    va_start(args, format);
    out.FormatV(format, args);
    va_end(args);
    return out;
}

CString FormatLayoutNameLine(const Layout& layout)
{
    return OpsFormat("Layout: '%s'", layout.GetName().c_str());
}

CString GetOpsStatusText(Layout& layout)
{
    static const char* const kStatus[] = {
        "Has no ops",
        "Pre-6: has stations",
        "KX: is a Klendermax layout",
        "AO_NR: has AO data but is not ready to run",
        "AO_READY: has an active switchlist",
    };
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    // The level is an index into the texts above, and a layout without operations data counts as
    // 0. A level beyond the table gives an empty text, so a new level needs its own entry.
    const int level = ops ? ops->GetSetupLevel() : 0;
    return level >= 0 && level < static_cast<int>(std::size(kStatus)) ? CString(kStatus[level])
                                                                        : CString();
}

CString FormatCurrentStatusLine(Layout& layout)
{
    return "Current status: " + GetOpsStatusText(layout);
}

CString GetKlendermaxNoteLine(const Layout& layout)
{
    // The note is given only while the layout has no advanced operations data; once it has some,
    // the older system is not mentioned.
    if (!layout.HasAdvOps() && layout.IsKlendermaxLayout())
        return "NOTE: this layout is Klendermax, a system no longer supported.";
    return CString();
}

CString ExpandChecklistStep(const CString& stepText, Layout& layout, int step)
{
    CString text = stepText;
    // Only steps 0 and 1 take facts from the layout; the command references below are tried for
    // every step. With no note to give, "$NOTE1" is replaced by nothing.
    if (step == 0) {
        ReplaceInStep(text, "$LYT", FormatLayoutNameLine(layout));
        ReplaceInStep(text, "$LSTAT", FormatCurrentStatusLine(layout));
    } else if (step == 1) {
        ReplaceInStep(text, "$NOTE1", GetKlendermaxNoteLine(layout));
    }
    for (const ChecklistCommandRef& ref : kChecklistRefs)
        if (ref.step == step)
            ReplaceInStep(text, ref.placeholder, FormatDevCommandRef(ref.command));
    return text;
}

StepRowCounts CountChecklistStepRows(Layout& layout, int step)
{
    StepRowCounts counts;
    // The checklist step number goes to the checker as its kind, so the two numberings have to
    // agree. Without operations data no checker is made and the counts stay as they were
    // initialised.
    if (layout.GetAdvOpsMgr())
        AOChecker(layout).GetCountsByKind(step, counts.valid, counts.invalid);
    return counts;
}

StepRowCounts CountGridRowsByName(Layout& layout, const CString& gridName)
{
    StepRowCounts counts;
    // Works like CountChecklistStepRows but picks the grid by name, so the caller must use a name
    // the checker knows, such as "XO Cars".
    if (layout.GetAdvOpsMgr())
        AOChecker(layout).GetGridProblemCounts(gridName, counts.valid, counts.invalid);
    return counts;
}

AarTables SummariseAarByLocation(Layout& layout)
{
    AarTables tables;
    // One summary object supplies both tables and their totals. The totals are kept beside the
    // texts so that DevCmdShowCounts can check them against each other.
    AarLocationSummary summary(layout);
    summary.FormatRegularTable(tables.regular);
    summary.FormatXOTable(tables.xo);
    tables.regularRowsTotal = summary.GetRegularRowsTotal();
    tables.regularGrandTotal = summary.GetRegularGrandTotal();
    tables.xoRowsTotal = summary.GetXORowsTotal();
    tables.xoGrandTotal = summary.GetXOGrandTotal();
    return tables;
}

CString FormatChecklistStepStatus(Layout& layout, int step)
{
    // Steps 1 and 3 both report on the Locations grid. Step 7 has no rows to count and answers has
    // or has not. Steps 0, 8, 10 and 11 have no status, and their empty text keeps
    // BuildPrepChecklist from adding a status line.
    const char* format = nullptr;
    switch (step) {
    case 1:
    case 3: format = "Rows in Locations grid = %d %s"; break;
    case 2: format = "Rows in Cars grid = %d %s"; break;
    case 4: format = "Rows in XO Cars grid = %d %s"; break;
    case 5: format = "Rows in Industry grid = %d %s"; break;
    case 6: format = "Rows in Sequence grid = %d %s"; break;
    case 9: format = "Rows in Switchlist grid = %d %s"; break;
    case 7: {
        AdvOpsMgr* ops = layout.GetAdvOpsMgr();
        const bool hasIntro = ops && !ops->GetIntro().IsEmpty();
        return OpsFormat("Layout %s Intro page.", hasIntro ? "has" : "has NO");
    }
    default: return CString();
    }
    // The figure shown is the whole grid, with the invalid part named after it: 5 valid and 2
    // invalid rows in step 5 read "Rows in Industry grid = 7 (2 invalid)".
    const StepRowCounts counts = CountChecklistStepRows(layout, step);
    const CString invalid =
        counts.invalid > 0 ? OpsFormat("(%d invalid)", counts.invalid) : CString();
    return OpsFormat(format, counts.valid + counts.invalid, invalid.c_str());
}

CString BuildPrepChecklist(Layout& layout)
{
    CString result;
    const CString separator = "\n" + CString(std::string(26, '-').c_str()) + "\n";
    for (int step = 0; step < static_cast<int>(std::size(kChecklistSteps)); ++step) {
        CString text = ExpandChecklistStep(kChecklistSteps[step], layout, step);
        const CString status = FormatChecklistStepStatus(layout, step);
        if (!status.IsEmpty())
            text += "\nCurrent status: " + status;
        result += text + separator;
    }
    // Searches the finished text, ignoring case, for the word that the status lines use for bad
    // rows. Rewording those lines would lose the hint, and using the word in a step's own text
    // would bring it up every time.
    if (StrContains(result, "invalid", true))
        result += "For details about invalid entries, run Show Counts or Test Layout.\n";
    return result;
}

CString GetNotPreparedText(Layout& layout, bool longForm)
{
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    // Levels 0 and 1 are the first two status texts, no operations data and stations only. Higher
    // levels give an empty text, which callers can take as nothing to report.
    const int level = ops ? ops->GetSetupLevel() : 0;
    if (level != 0 && level != 1)
        return CString();
    if (!longForm)
        return "This layout is not prepared for ops.";
    // The title is quoted in full with its number, "1. Show AO Prep Checklist", where the
    // checklist itself uses the shortened form of FormatDevCommandRef.
    return OpsFormat("\nThis layout is not prepared for ops.\n\nTo see what is needed, choose "
                     "'%s' from %s.",
                     GetDevCommandTitle(DEV_CHECKLIST).c_str(),
                     "the Development combo (Advanced tab)");
}

CString ReadOpsInstructions(const CString& /*layoutName*/)
{
    const std::filesystem::path path =
        std::filesystem::path(GetAppDataFolder().c_str()) / "ao_instruc.txt";
    // With an error code passed in, a failing file test does not throw and is handled like a
    // missing file: the text then names the path that was tried.
    std::error_code error;
    CString text;
    if (std::filesystem::is_regular_file(path, error))
        text = ReadTextFile(path.string().c_str(), true, true);
    else
        text = "Missing instructions file " + CString(path.string().c_str()) + "\r\n";
    // The rule is put in front here, for the missing-file message as well, so a caller appends the
    // result without a separator of its own.
    return kIntroRule + text;
}

CString BuildIntroText(Layout& layout, bool withInstructions)
{
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    CString text = ops ? ops->GetIntro() : CString();
    // Instructions follow only an introduction that exists. Without one the result is just the
    // rule and the closing words, whatever withInstructions says.
    if (withInstructions && !text.IsEmpty())
        text += ReadOpsInstructions(layout.GetName());
    return text + kIntroRule + "Good luck and enjoy " + layout.GetName() + "!\r\n";
}

CString GetOpsNoteText(Layout& layout)
{
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    // The prompt is returned in place of missing or empty notes and is not stored by this
    // function.
    if (!ops || ops->GetNotes().IsEmpty())
        return "Use this space for notes";
    return ops->GetNotes();
}

CString DevCmdShowVariables(Layout& layout)
{
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    CString text;
    if (!ops)
        return text;
    const AOVarMgr& vars = ops->GetVarMgr();
    for (int i = 0; i < vars.GetCount(); ++i) {
        // The cast relies on this manager holding nothing but AOVar rows.
        const AOVar& var = static_cast<const AOVar&>(vars.GetAt(i));
        // The line end goes before each variable but the first, so the text does not end in a
        // blank line.
        if (i > 0)
            text += "\n";
        text += var.GetName() + " = " + var.GetCurrentValue();
    }
    return text;
}

CString DevCmdTestLayout(Layout& layout)
{
    return BuildLayoutTestReport(layout);
}

// Adds an error line to the section when the two numbers differ and leaves it alone when they
// agree. The key chooses the wording: "locs1" with 12 and 10 adds "ERROR! Mismatch: labels on
// layout = 12, sum of above values = 10". An unknown key adds nothing, so a new check needs its
// entry in the table.
void AppendCountMismatch(const CString& key, int first, int second, CString& section)
{
    struct MismatchKey {
        const char* key;
        const char* text;
    };
    // These texts are used as format strings with two integers, so each needs exactly two %d, in
    // the order in which the caller passes the numbers.
    static constexpr MismatchKey kKeys[] = {
        {"locs1", "labels on layout = %d, sum of above values = %d"},
        {"locs2", "rows in Locations grid = %d, labels on layout = %d"},
        {"srds1", "rows in Industries grid = %d, sum of above values = %d"},
        {"cars1", "rows in Cars grid = %d, cars on layout = %d"},
        {"cars2", "sum of above totals = %d, sum across bottom row = %d"},
        {"xocars1", "rows in XO Cars grid = %d, XO cars on layout = %d"},
        {"xocars2", "sum of above totals = %d, sum across bottom row = %d"},
    };
    if (first == second)
        return;
    for (const MismatchKey& k : kKeys)
        if (key == k.key) {
            section += "ERROR! Mismatch: ";
            section.AppendFormat(k.text, first, second);
            section += "\n";
            return;
        }
}

namespace {

// The rows shown (valid and invalid) and the " [%d invalid]" mark.
struct ShownGridRows {
    int rows = 0;
    CString mark;
};

// Invalid rows are part of the number shown, and the mark tells how many they are: 8 valid and 1
// invalid give 9 and " [1 invalid]". The mark starts with a blank and is empty when no row is
// invalid, so it can follow the number directly.
ShownGridRows ShowCountsRows(Layout& layout, const char* gridName)
{
    const StepRowCounts counts = CountGridRowsByName(layout, gridName);
    ShownGridRows shown;
    shown.rows = counts.valid + counts.invalid;
    if (counts.invalid > 0)
        shown.mark = OpsFormat(" [%d invalid]", counts.invalid);
    return shown;
}

} // namespace

CString DevCmdShowCounts(Layout& layout)
{
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    if (!ops)
        return CString();
    CarCounts cars;
    layout.GetTrains().CountCars(cars);
    std::vector<CString> sections;

    // TRACKS
    auto labels = layout.GetTracks().GetTrackLabels();
    // "~" is not counted as a label. Left in, it would raise the number of unique labels by one
    // and upset both comparisons of this section.
    labels.erase(CString("~"));
    const int unique = static_cast<int>(labels.size());
    // Counts sections, not labels: one label on three sections adds 3 here and 1 to the unique
    // labels.
    const int sectionsLabelled = static_cast<int>(layout.GetTracks().GetLabelledTracks().size());
    const TrackLocnCounts kinds = ops->GetTrackLocnMgr().CountKinds();
    const ShownGridRows locations = ShowCountsRows(layout, "Locations");
    CString tracks = OpsFormat("TRACKS. Layout has %d unique track labels applied to %d track "
                               "sections.\nLocations grid has %d rows%s:\n",
                               unique, sectionsLabelled, locations.rows, locations.mark.c_str());
    tracks += OpsFormat("\tIndustry    \t%d\n \tClass Yard  \t%d\n \tStaging Yard\t%d\n "
                        "\tInterchange \t%d\n \tXO Reserved \t%d\n",
                        kinds.kinds[TLK_INDUSTRY], kinds.kinds[TLK_CLASS_YARD],
                        kinds.kinds[TLK_STAGING], kinds.kinds[TLK_INTERCHANGE],
                        kinds.kinds[TLK_XO_RESERVED]);
    int kindSum = 0;
    // The loop relies on the kinds listed above lying next to each other in the enum, between
    // these two. A row of a kind outside that range is missing from the sum and can surface as a
    // mismatch.
    for (int kind = TLK_INDUSTRY; kind <= TLK_XO_RESERVED; ++kind)
        kindSum += kinds.kinds[kind];
    AppendCountMismatch("locs1", unique, kindSum, tracks);
    AppendCountMismatch("locs2", locations.rows, unique, tracks);
    sections.push_back(tracks);

    // INDUSTRIES
    SRDefCounts industryRows;
    ops->GetSRDefMgr().CountRows(industryRows);
    const ShownGridRows industries = ShowCountsRows(layout, "Industries");
    CString srds = OpsFormat("INDUSTRIES. Industries grid has %d rows%s:\n", industries.rows,
                             industries.mark.c_str());
    srds += OpsFormat("\tShipping\t%d\n \tReceiving\t%d\n", industryRows.shippers,
                      industryRows.receivers);
    // The row count includes invalid rows, so a row that CountRows puts in neither direction shows
    // up as a difference here.
    AppendCountMismatch("srds1", industries.rows, industryRows.shippers + industryRows.receivers,
                        srds);
    sections.push_back(srds);

    // CARS and XO CARS
    const AarTables tables = SummariseAarByLocation(layout);
    // The loadable count includes passenger cars, so they are taken off to get freight: 40
    // loadable with 4 passenger cars gives 36.
    const CString carLine = OpsFormat(
        "Total freight = %d  passenger = %d  engine = %d\nSpotted = %d  unspotted = %d",
        cars.loadable - cars.passenger, cars.passenger, cars.engines, cars.spotted, cars.unspotted);
    CString carText = OpsFormat("CARS. Layout has %d cars: %d regular, %d XO.\n%s\nAARs by "
                                "location:\n",
                                cars.cars, cars.cars - cars.excluded, cars.excluded,
                                carLine.c_str());
    carText += tables.regular;
    // Two separate checks: the grid against the cars on the layout, then the table against itself,
    // its row totals against its bottom row.
    AppendCountMismatch("cars1", ShowCountsRows(layout, "Cars").rows, cars.cars, carText);
    AppendCountMismatch("cars2", tables.regularRowsTotal, tables.regularGrandTotal, carText);
    sections.push_back(carText);

    const ShownGridRows xoRows = ShowCountsRows(layout, "XO Cars");
    // The heading gives the number of grid rows, not the cars flagged on the layout; the first
    // comparison below reports any difference between the two.
    CString xoText = OpsFormat("XO CARS. Layout has %d XO cars%s. AARs by location:\n",
                               xoRows.rows, xoRows.mark.c_str());
    xoText += tables.xo;
    AppendCountMismatch("xocars1", xoRows.rows, cars.excluded, xoText);
    AppendCountMismatch("xocars2", tables.xoRowsTotal, tables.xoGrandTotal, xoText);
    sections.push_back(xoText);

    // SEQUENCE
    const ShownGridRows sequence = ShowCountsRows(layout, "Sequence");
    sections.push_back(OpsFormat("SEQUENCE. Sequence grid has %d rows%s.\n", sequence.rows,
                                 sequence.mark.c_str()));

    // TRACK CAPACITIES
    sections.push_back(OpsFormat("TRACK CAPACITIES.  Car-size spaces* by location:\n%s\n*1 "
                                 "space = StdCarLen setting = %d rru\n",
                                 ops->GetTrackLocnMgr().FormatTrackOccupancyTable(layout).c_str(),
                                 GetAverageCarLength(layout)));

    CString text;
    // The dashes are joined on directly, so each section has to bring its own closing line end for
    // them to stand on a line of their own.
    for (const CString& section : sections)
        text += section + "------------\n";
    return text + "\n";
}
