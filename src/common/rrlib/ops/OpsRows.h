// The grid rows of the operations data that the layout keeps and stores.
// Rows whose fields only the operations engine interprets keep them as
// texts by column, so a layout read and written again loses nothing.
#pragma once

#include <utility>
#include <vector>

#include "foundation/ManagedObj.h"
#include "foundation/ObjManager.h"

class OpsTextRow : public ManagedObj {
public:
    CString GetField(const CString& column) const override;
    void SetField(const CString& column, const CString& text) override;
    // The columns of the manager, then every field no column names.
    void WriteXml(QXElement& element, const ColList* columns) const override;

private:
    std::vector<std::pair<CString, CString>> m_fields; // in the order first set
};

// Industries: "ind" rows.
class SRDef : public OpsTextRow {
public:
    CString GetXmlTag() const override { return "ind"; }
};

// Train sequences: "tseq" rows.
class TrainSeq : public OpsTextRow {
public:
    CString GetXmlTag() const override { return "tseq"; }
};

// Switchlist rows: "sw" rows.
class AOSwRow : public OpsTextRow {
public:
    CString GetXmlTag() const override { return "sw"; }
};

// The generic manager element: the tag, one child per row.
template <class T>
class OpsRowMgr : public ObjManager<T> {
public:
    void WriteXml(QXElement& out) const;
    // Every child becomes a row, whatever its tag.
    void ReadXml(const QXElement& elem);
};

class SRDefMgr : public OpsRowMgr<SRDef> {
public:
    SRDefMgr();
    CString GetXmlTag() const override { return "industries"; }
    CString GetTitle() const override { return "Industries"; }
};

class TrainSeqMgr : public OpsRowMgr<TrainSeq> {
public:
    TrainSeqMgr();
    CString GetXmlTag() const override { return "trainseqs"; }
    CString GetTitle() const override { return "Sequences"; }
    int GetActiveRow() const { return m_activeRow; }
    void SetActiveRow(int row) { m_activeRow = row; }

private:
    friend class AdvOpsMgr;
    int32_t m_activeRow = 0;
};

class AOSwRowMgr : public OpsRowMgr<AOSwRow> {
public:
    AOSwRowMgr();
    CString GetXmlTag() const override { return "swrows"; }
    CString GetTitle() const override { return "Switchlist"; }
};
