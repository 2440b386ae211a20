/*
 * Implements the row operations that every manager shares, using only the interface's virtual
 * calls such as GetCount, GetAt and AddNewRow, so the row type stays unknown here. Whatever
 * changes row numbers ends with RebuildIdSet, because the number set is kept apart from the rows
 * and would otherwise still hold the old numbers.
 */
#include "foundation/ObjManager.h"

#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"

size_t ChildCount(const QXElement& elem)
{
    return elem.m_children.size();
}

bool MatchesRowPattern(const CString& value, const CString& pattern)
{
    if (pattern.CompareNoCase("ALL") == 0)
        return true;
    // An empty pattern has no star and so matches only an empty value.
    const int n = pattern.GetLength();
    const bool starFirst = n > 0 && pattern.GetAt(0) == '*';
    const bool starLast = n > 0 && pattern.GetAt(n - 1) == '*';
    if (starFirst && starLast) {
        // "*" and "**" leave nothing between the stars: every value holds that.
        if (n <= 2)
            return true;
        // For "*box*" n is 5, and Mid(1, 3) leaves "box".
        return StrContains(value, pattern.Mid(1, n - 2), true);
    }
    if (starFirst)
        return StrEndsWith(value, pattern.Mid(1), true);
    if (starLast)
        return StrStartsWith(value, pattern.Left(n - 1), true);
    return value.CompareNoCase(pattern) == 0;
}

int IObjManager::FindColumnByName(const CString& name) const
{
    const ColList& columns = GetColList();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.CompareNoCase(name) == 0)
            return static_cast<int>(i);
    return -1;
}

// A mask of 0 shares no bit with any column and gives -1.
int IObjManager::FindColumnByFlags(int32_t mask) const
{
    const ColList& columns = GetColList();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].flags & mask)
            return static_cast<int>(i);
    return -1;
}

std::set<int> IObjManager::FindMatchingRows(const CString& column, const CString& pattern) const
{
    std::set<int> out;
    for (int i = 0; i < GetCount(); ++i)
        if (MatchesRowPattern(GetAt(i).GetField(column), pattern))
            out.insert(out.end(), i);
    return out;
}

int IObjManager::FindIndexByField(const CString& column, const CString& value) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i).GetField(column).CompareNoCase(value) == 0)
            return i;
    return -1;
}

int IObjManager::GetMaxId() const
{
    int most = 0;
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i).id > most)
            most = GetAt(i).id;
    return most;
}

void IObjManager::RenumberIds()
{
    for (int i = 0; i < GetCount(); ++i)
        GetAt(i).id = i + 1;
    RebuildIdSet();
}

// The removed row should be gone already: with rows 1, 2, 4 and removedId 3, the 4 becomes 3,
// which would be a duplicate if row 3 were still there.
void IObjManager::CloseIdGap(int removedId)
{
    for (int i = 0; i < GetCount(); ++i)
        if (ManagedObj& row = GetAt(i); row.id > removedId)
            --row.id;
    RebuildIdSet();
}

void IObjManager::WriteXml(QXElement& out, const ColList* columns) const
{
    out.CopyFrom(QXElement(GetXmlTag(), CString()));
    for (int i = 0; i < GetCount(); ++i) {
        const ManagedObj& row = GetAt(i);
        row.AddXmlAttrs(*out.AddNewChild(row.GetXmlTag()), columns);
    }
}

void IObjManager::ReadXml(const QXElement& elem)
{
    Clear();
    for (const QXElement* child : elem.m_children)
        if (child)
            AddNewRow()->ReadXml(*child);
    RebuildIdSet();
}
