// Train sequences: the ordered train jobs of an operations layout (engine,
// train name, where it starts and ends, what it visits, how many cars it
// pulls) and which of them is the current one.
#pragma once

#include "foundation/ObjManager.h"
#include "foundation/StrQueue.h"

class TrainSeq : public ManagedObj {
public:
    CString GetXmlTag() const override { return "tseq"; }
    CString GetName() const override { return trainName; }
    CString GetField(const CString& column) const override;
    void SetField(const CString& column, const CString& text) override;
    // The engine car of the current layout named by the engine label (a
    // number naming a car number); null when none.
    CObj* GetModelObject() const override;
    // The row's manager has this row's number as its current row.
    bool IsActive() const;
    // "engine,train,start,end,visits,XO or XX,cars to pull"; a list holding
    // a comma or a quote is put in double quotes.
    CString FormatNoteLine() const;

    CString engine;
    CString trainName;
    // Read as a queue by the switchlist steps; kept as vectors, since a
    // deque allocates as it is made and a layout may hold many rows.
    StringVector startAt;
    StringVector endAt;
    StringVector visits;
    bool xo = false;
    bool xx = false;
    CString comment;
    int32_t carsToPull = 0; // 0: not given
};

class TrainSeqMgr : public ObjManager<TrainSeq> {
public:
    TrainSeqMgr();
    CString GetXmlTag() const override { return "trainseqs"; }
    CString GetTitle() const override { return "Sequence"; }
    // The rows, then "active_row" when the current row is 0 or more.
    void WriteXml(QXElement& out, const ColList* columns) const override;
    // The rows, then the current row from a non-empty "active_row".
    void ReadXml(const QXElement& elem) override;

    // The row whose number is the current row; a current row of 0 becomes 1
    // first. Null when the current row is negative or no row has that number.
    TrainSeq* GetCurrentSeq();
    // The row numbered 1; the current row stays.
    TrainSeq* GetFirstSeq();

    // The number of the current row; 0 while none was chosen.
    int GetActiveRow() const { return m_activeRow; }
    void SetActiveRow(int row) { m_activeRow = row; }
    // Every row's note line, each followed by CR LF.
    CString MakeNote() const;
    // The largest row number; 0 without rows.
    int GetLargestRowId() const;
    // The current row becomes the next row number above it, wrapping past
    // the largest to the smallest (0 without rows); answers it.
    int AdvanceActiveRow();

private:
    int32_t m_activeRow = 0;
};

// The labels of the current layout's engines, ordered by name then number
// ("X9" before "X10").
void FillEngineChoices(ManagedObj* row, std::vector<CString>& choices, const CString& filter);
// By the part before the first digit (byte order), then by the value of the
// first run of digits; the rest does not count.
bool CompareNameAndNumber(const CString& a, const CString& b);
