#include "ops/OpsRows.h"

#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "ops/TrackLocn.h"

namespace {

// The attribute name of a column: "/" cannot stand in a name.
CString ColumnAttrName(const CString& column)
{
    CString name = column;
    name.Replace("/", "__");
    name.MakeLower();
    return name;
}

} // namespace

CString OpsTextRow::GetField(const CString& column) const
{
    for (const auto& f : m_fields)
        if (f.first.CompareNoCase(column) == 0)
            return f.second;
    return ManagedObj::GetField(column);
}

void OpsTextRow::SetField(const CString& column, const CString& text)
{
    if (column.CompareNoCase("ID") == 0 || column.CompareNoCase("Name") == 0 ||
        column.CompareNoCase("Flags") == 0) {
        ManagedObj::SetField(column, text);
        return;
    }
    for (auto& f : m_fields)
        if (f.first.CompareNoCase(column) == 0) {
            f.second = text;
            return;
        }
    m_fields.emplace_back(column, text);
}

void OpsTextRow::WriteXml(QXElement& element, const ColList* columns) const
{
    ManagedObj::WriteXml(element, columns);
    for (const auto& f : m_fields) {
        if (f.second.IsEmpty())
            continue;
        bool named = false;
        if (columns)
            for (const ColDef& col : *columns)
                named = named || col.name.CompareNoCase(f.first) == 0;
        if (!named)
            element.AddAttr(ColumnAttrName(f.first), f.second);
    }
}

template <class T>
void OpsRowMgr<T>::WriteXml(QXElement& out) const
{
    out.CopyFrom(QXElement(this->GetXmlTag(), CString()));
    for (const T& row : this->m_rows) {
        QXElement child;
        row.WriteXml(child, &this->m_columns);
        out.AddChildCopy(child);
    }
}

template <class T>
void OpsRowMgr<T>::ReadXml(const QXElement& elem)
{
    this->Clear();
    for (const QXElement* child : elem.m_children) {
        if (!child)
            continue;
        ManagedObj* row = this->AddNewRow();
        row->ReadXml(*child);
    }
    this->RebuildIdSet();
}

template class OpsRowMgr<SRDef>;
template class OpsRowMgr<TrainSeq>;
template class OpsRowMgr<AOSwRow>;
template class OpsRowMgr<TrackLocn>;

SRDefMgr::SRDefMgr()
{
    for (const char* c : {"Industry", "AAR", "S/R", "Load", "Staging", "ViaIn", "ViaOut",
                          "BridgeTraffic", "Comment"})
        AddColumn(c, 60, 0, nullptr, CString());
}

TrainSeqMgr::TrainSeqMgr()
{
    for (const char* c : {"Engine", "TrainName", "StartAt", "EndAt", "Visits", "Comment", "Active",
                          "CarsToPull"})
        AddColumn(c, 60, 0, nullptr, CString());
}

AOSwRowMgr::AOSwRowMgr()
{
    for (const char* c : {"Car_ID", "SR_ID", "Car", "PullFrom", "Dir", "SpotAt", "Load"})
        AddColumn(c, 60, 0, nullptr, CString());
}
