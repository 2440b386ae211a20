#include "ops/TrainSeq.h"

#include <algorithm>

#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "foundation/Tokenizer.h"
#include "ops/TrackLocn.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Trains.h"

namespace {

// As a queue splits a comma list: at every comma, empty items kept.
void SetQueueFromText(StringVector& queue, const CString& text)
{
    queue.clear();
    if (!text.IsEmpty())
        queue = SplitString(text, ",");
}

// The visits: split at commas in one pass (quotes kept together, items
// trimmed), empty items dropped, as SplitCommaList gives them.
StringVector SplitVisitList(const CString& text)
{
    StringVector out;
    if (text.IsEmpty())
        return out;
    Tokenizer tokenizer(text.str(), ",", true, true);
    CString item;
    while (tokenizer.NextToken(item))
        if (!item.IsEmpty())
            out.push_back(item);
    return out;
}

} // namespace

CString TrainSeq::GetField(const CString& column) const
{
    if (column.CompareNoCase("Engine") == 0)
        return engine;
    if (column.CompareNoCase("TrainName") == 0)
        return trainName;
    if (column.CompareNoCase("StartAt") == 0)
        return JoinCommaList(startAt);
    if (column.CompareNoCase("EndAt") == 0)
        return JoinCommaList(endAt);
    if (column.CompareNoCase("Visits") == 0)
        return JoinStrings(visits, ",", true);
    if (column.CompareNoCase("Flag") == 0)
        return xo ? "XO" : xx ? "XX" : "";
    if (column.CompareNoCase("Comment") == 0)
        return comment;
    if (column.CompareNoCase("Active") == 0)
        return IsActive() ? "X" : "";
    if (column.CompareNoCase("CarsToPull") == 0)
        return carsToPull != 0 ? IntToStr(carsToPull) : CString();
    return ManagedObj::GetField(column);
}

void TrainSeq::SetField(const CString& column, const CString& text)
{
    if (column.CompareNoCase("Engine") == 0) {
        engine = text;
    } else if (column.CompareNoCase("TrainName") == 0) {
        trainName = text;
    } else if (column.CompareNoCase("StartAt") == 0) {
        SetQueueFromText(startAt, text);
    } else if (column.CompareNoCase("EndAt") == 0) {
        SetQueueFromText(endAt, text);
    } else if (column.CompareNoCase("Visits") == 0) {
        visits = SplitVisitList(text);
    } else if (column.CompareNoCase("Flag") == 0) {
        xo = text.CompareNoCase("XO") == 0;
        xx = text.CompareNoCase("XX") == 0;
    } else if (column.CompareNoCase("Comment") == 0) {
        comment = text;
    } else if (column.CompareNoCase("Active") == 0) {
        // shown, never set
    } else if (column.CompareNoCase("CarsToPull") == 0) {
        carsToPull = text.IsEmpty() ? 0 : StrToInt(text);
    } else {
        ManagedObj::SetField(column, text);
    }
}

CObj* TrainSeq::GetModelObject() const
{
    Layout* layout = GetCurrentLayout();
    if (engine.IsEmpty() || !layout)
        return nullptr;
    return layout->GetTrains().FindCarByLabel(engine, true);
}

bool TrainSeq::IsActive() const
{
    const auto* owner = dynamic_cast<const TrainSeqMgr*>(manager);
    return owner && owner->GetActiveRow() == id;
}

TrainSeqMgr::TrainSeqMgr()
{
    AddColumn("Engine", 30, 0x402, &FillEngineChoices, CString());
    AddColumn("TrainName", 50, 0, nullptr, CString());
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
    if (const CString v = elem.GetAttr("active_row"); !v.IsEmpty())
        m_activeRow = StrToInt(v);
}

TrainSeq* TrainSeqMgr::GetCurrentSeq()
{
    if (m_activeRow == 0)
        m_activeRow = 1;
    if (m_activeRow < 0 || m_activeRow > GetCount())
        return nullptr;
    for (TrainSeq& row : m_rows)
        if (row.id == m_activeRow)
            return &row;
    return nullptr;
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
    std::stable_sort(choices.begin(), choices.end(), CompareNameAndNumber);
}
