// The texts that tell how far a layout is prepared for operations: the
// preparation checklist, the status lines, the intro page's text with the
// instructions file, the note and the variables report. They read the
// layout and change nothing.
#pragma once

#include "CString.h"

class Layout;

// printf-style into a new text.
CString OpsFormat(const char* format, ...) VM_PRINTF_FMT(1, 2);

CString BuildPrepChecklist(Layout& layout);
CString ExpandChecklistStep(const CString& stepText, Layout& layout, int step);
// The step's row counts as the readiness checker gives them; empty for the
// steps without a grid.
CString FormatChecklistStepStatus(Layout& layout, int step);
CString FormatLayoutNameLine(const Layout& layout);
CString FormatCurrentStatusLine(Layout& layout);
CString GetOpsStatusText(Layout& layout);
CString GetKlendermaxNoteLine(const Layout& layout);
// Empty from set-up level 2 on.
CString GetNotPreparedText(Layout& layout, bool longForm);
CString BuildIntroText(Layout& layout, bool withInstructions);
// The one instructions file of the data folder, after a rule line; its
// full path in a message when it is missing.
CString ReadOpsInstructions(const CString& layoutName);
CString GetOpsNoteText(Layout& layout);
// "name = value" per variable row, joined by LF.
CString DevCmdShowVariables(Layout& layout);
// Show Counts: tracks, industries, cars, XO cars, sequence and track
// capacities, each section with its mismatch lines.
CString DevCmdShowCounts(Layout& layout);
// Test Layout's report ("Checking layout '%s':\n%s\n").
CString DevCmdTestLayout(Layout& layout);
// "ERROR! Mismatch: " and the key's text, when the counts differ.
void AppendCountMismatch(const CString& key, int first, int second, CString& section);

// The valid and invalid rows of a checklist step's grid, as the readiness
// checker finds them; none without operations data.
struct StepRowCounts {
    int valid = 0;
    int invalid = 0;
};
StepRowCounts CountChecklistStepRows(Layout& layout, int step);
// The same by grid name: "Locations", "Industries", "Cars", "XO Cars",
// "Sequence"; none for other names.
StepRowCounts CountGridRowsByName(Layout& layout, const CString& gridName);

// The AAR codes by location kind of the regular and the XO cars, with each
// table's row sum and totals-row total.
struct AarTables {
    CString regular;
    CString xo;
    int regularRowsTotal = 0;
    int regularGrandTotal = 0;
    int xoRowsTotal = 0;
    int xoGrandTotal = 0;
};
AarTables SummariseAarByLocation(Layout& layout);
