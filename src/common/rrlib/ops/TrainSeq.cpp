/*
 * Holds the train jobs as rows whose fields are read and written as text by column name, and keeps
 * track of which job is current. The current job is stored in the manager as a row number, not as
 * a position or a pointer, so finding it means scanning the rows, and a row learns whether it is
 * current by asking its manager. The column names set up in the manager's constructor have to
 * match the ones the row's field methods test. Note lines are built from the same fields, but in a
 * fixed order of their own.
 */
#include "ops/TrainSeq.h"

#include <algorithm>

#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "ops/TrackLocn.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Trains.h"

CString TrainSeq::GetField(const CString& column) const
{
    if (ColumnIs(column, "Engine"))
        return engine;
    if (ColumnIs(column, "TrainName"))
        return trainName;
    if (ColumnIs(column, "StartAt"))
        return JoinCommaList(startAt);
    if (ColumnIs(column, "EndAt"))
        return JoinCommaList(endAt);
    if (ColumnIs(column, "Visits"))
        return JoinStrings(visits, ",", true);
    // If both flags are set, XO is the one shown.
    if (ColumnIs(column, "Flag"))
        return xo ? "XO" : xx ? "XX" : "";
    if (ColumnIs(column, "Comment"))
        return comment;
    if (ColumnIs(column, "Active"))
        return IsActive() ? "X" : "";
    // A count of 0 shows as an empty text, and SetField turns an empty text back into 0, so the
    // value survives being read and written again.
    if (ColumnIs(column, "CarsToPull"))
        return carsToPull != 0 ? IntToStr(carsToPull) : CString();
    return ManagedObj::GetField(column);
}

void TrainSeq::SetField(const CString& column, const CString& text)
{
    if (ColumnIs(column, "Engine")) {
        engine = text;
    } else if (ColumnIs(column, "TrainName")) {
        trainName = text;
    } else if (ColumnIs(column, "StartAt")) {
        SplitCommaListInto(text, startAt, true);
    } else if (ColumnIs(column, "EndAt")) {
        SplitCommaListInto(text, endAt, true);
    } else if (ColumnIs(column, "Visits")) {
        SplitCommaListInto(text, visits, false);
    } else if (ColumnIs(column, "Flag")) {
        // Both flags are assigned each time, so setting one clears the other, and any other text
        // clears both.
        xo = text.CompareNoCase("XO") == 0;
        xx = text.CompareNoCase("XX") == 0;
    } else if (ColumnIs(column, "Comment")) {
        comment = text;
    } else if (ColumnIs(column, "Active")) {
        // shown, never set
    } else if (ColumnIs(column, "CarsToPull")) {
        carsToPull = text.IsEmpty() ? 0 : StrToInt(text);
    } else {
        ManagedObj::SetField(column, text);
    }
}

CObj* TrainSeq::GetModelObject() const
{
    // The car is looked up anew on each call and no pointer is kept, so the answer follows the
    // current layout.
    Layout* layout = GetCurrentLayout();
    if (engine.IsEmpty() || !layout)
        return nullptr;
    return layout->GetTrains().FindCarByLabel(engine, true);
}

bool TrainSeq::IsActive() const
{
    // The cast gives null when the row has no manager or one of another type; such a row counts as
    // not active.
    const auto* owner = dynamic_cast<const TrainSeqMgr*>(manager);
    return owner && owner->GetActiveRow() == id;
}

namespace {

CString TrainSeqNoteList(const StringVector& items)
{
    std::string text = JoinCommaList(items).str();
    // The quotes keep a list in one field of the note line: A and B join to a text with a comma
    // and are quoted, while A alone stays bare.
    if (text.find_first_of(",'\"") != std::string::npos)
        StdStrQuote(text);
    return CString(text);
}

} // namespace

CString TrainSeq::FormatNoteLine() const
{
    CString text;
    // Unlike GetField, this writes a count of 0 as "0", so the last field is never blank.
    text.Format("%s,%s,%s,%s,%s,%s,%d", engine.c_str(), trainName.c_str(),
                TrainSeqNoteList(startAt).c_str(), TrainSeqNoteList(endAt).c_str(),
                TrainSeqNoteList(visits).c_str(), xo ? "XO" : xx ? "XX" : "", carsToPull);
    return text;
}

CString TrainSeqMgr::MakeNote() const
{
    CString note;
    for (const TrainSeq& row : m_rows)
        note += row.FormatNoteLine() + "\r\n";
    return note;
}

TrainSeqMgr::TrainSeqMgr()
{
    AddColumn("Engine", 30, 0x402, &FillEngineChoices, CString());
    AddColumn("TrainName", 50, 0, nullptr, CString());
    // The filter offers labels of staging, interchange, class yard and XO reserved rows.
    // Industries are left out, and so is "~", since the filter has no "T".
    AddColumn("StartAt", 30, 0x40002, &FillLabelChoices, "SCYX");
    AddColumn("EndAt", 30, 0x40002, &FillLabelChoices, "SCYX");
    AddColumn("Visits", 60, 0, nullptr, CString());
    AddColumn("Comment", 80, 0, nullptr, CString());
    AddColumn("Active", 30, 0x1, nullptr, CString());
    AddColumn("CarsToPull", 30, 0, nullptr, CString());
}

void TrainSeqMgr::WriteXml(QXElement& out, const ColList* columns) const
{
    ObjManager<TrainSeq>::WriteXml(out, columns);
    if (m_activeRow >= 0)
        out.AddAttr("active_row", IntToStr(m_activeRow));
}

void TrainSeqMgr::ReadXml(const QXElement& elem)
{
    ObjManager<TrainSeq>::ReadXml(elem);
    // Without the attribute the current row keeps the value it had before the read.
    if (const CString v = elem.GetAttr("active_row"); !v.IsEmpty())
        m_activeRow = StrToInt(v);
}

TrainSeq* TrainSeqMgr::GetCurrentSeq()
{
    // This changes the manager, not just the answer: afterwards GetActiveRow gives 1 and row 1
    // counts as active, even if the call returns null because there is no such row.
    if (m_activeRow == 0)
        m_activeRow = 1;
    // Row numbers need not run 1..n: a row is found by its number alone.
    if (m_activeRow < 0)
        return nullptr;
    for (TrainSeq& row : m_rows)
        if (row.id == m_activeRow)
            return &row;
    return nullptr;
}

int TrainSeqMgr::GetLargestRowId() const
{
    int largest = 0;
    for (const TrainSeq& row : m_rows)
        largest = std::max(largest, static_cast<int>(row.id));
    return largest;
}

int TrainSeqMgr::AdvanceActiveRow()
{
    // One pass finds both the nearest higher number and the smallest, whatever order the rows are
    // in. With rows 3, 10 and 5, a current row of 5 moves to 10, and 10 wraps to 3. The current
    // number need not exist: 4 moves to 5.
    int next = 0;
    int smallest = 0;
    for (const TrainSeq& row : m_rows) {
        // 0 stands for "none found yet" in both variables, so rows numbered 0 or below cannot take
        // part.
        if (row.id <= 0)
            continue;
        if (smallest == 0 || row.id < smallest)
            smallest = row.id;
        if (row.id > m_activeRow && (next == 0 || row.id < next))
            next = row.id;
    }
    m_activeRow = next != 0 ? next : smallest;
    return m_activeRow;
}

TrainSeq* TrainSeqMgr::GetFirstSeq()
{
    for (TrainSeq& row : m_rows)
        if (row.id == 1)
            return &row;
    return nullptr;
}

bool CompareNameAndNumber(const CString& a, const CString& b)
{
    CString nameA, digitsA, restA, nameB, digitsB, restB;
    SplitNameAndNumber(a, nameA, digitsA, restA);
    SplitNameAndNumber(b, nameB, digitsB, restB);
    // "X9" and "X10" share the name "X", so 9 against 10 decides, where a plain text compare would
    // put "X10" first.
    if (const int byName = nameA.Compare(nameB); byName != 0)
        return byName < 0;
    return StrToInt(digitsA) < StrToInt(digitsB);
}

void FillEngineChoices(ManagedObj*, std::vector<CString>& choices, const CString&)
{
    Layout* layout = GetCurrentLayout();
    if (!layout)
        return;
    layout->GetTrains().CollectEngineLabels(choices);
    // Labels that differ only after their digits compare as equal; the stable sort keeps them in
    // the order they were collected.
    std::stable_sort(choices.begin(), choices.end(), CompareNameAndNumber);
}
