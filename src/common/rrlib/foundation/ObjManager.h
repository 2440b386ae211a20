// Grid-row managers: IObjManager is what the grids, pages and engines see of
// a manager without knowing its row type; ObjManager<T> keeps rows of one
// type by value together with its column definitions and the row numbers in
// use.
#pragma once

#include <set>
#include <stdexcept>
#include <vector>

#include "CString.h"
#include "foundation/IdSet.h"
#include "foundation/ManagedObj.h"
#include "foundation/StringSets.h"

class QXElement;

class IObjManager {
public:
    virtual CString GetXmlTag() const = 0;
    virtual CString GetTitle() const = 0;
    // Appends a default row owned by this manager and returns it.
    virtual ManagedObj* AddNewRow() = 0;
    virtual ColList& GetColList() = 0;
    virtual const ColList& GetColList() const = 0;
    virtual void AddColumn(const CString& name, int32_t width, int32_t flags, CellFunction fn,
                           const CString& text) = 0;
    virtual int GetCount() const = 0;
    // Null when no row carries the id.
    virtual ManagedObj* FindById(int id) = 0;
    // -1 when none; an id below 1 never matches.
    virtual int FindIndexById(int id) const = 0;
    virtual void RemoveAt(int index) = 0;
    // Throws std::out_of_range outside 0..count-1.
    virtual ManagedObj& GetAt(int index) = 0;
    virtual const ManagedObj& GetAt(int index) const = 0;
    // Appends a copy (id and manager as they are) and answers its index.
    virtual int Append(const ManagedObj& row) = 0;
    // A free-standing row bound to this manager, a copy of the model or a
    // default one; the caller deletes it.
    virtual ManagedObj* NewRow(const ManagedObj* model) = 0;
    // Destroys every row and releases every number.
    virtual void Clear() = 0;
    virtual IdSet& GetIdSet() = 0;
    virtual void RebuildIdSet() = 0;
    // -1 and null when no row is current.
    virtual int GetCurIndex() const = 0;
    virtual ManagedObj* GetCurRow() = 0;
    // The row with the given row's id becomes current; its index, or -1
    // (nothing current) when no row carries that id.
    virtual int SetCurRow(const ManagedObj* row) = 0;
    // Index -1 (nothing current) outside 0..count-1.
    virtual void SetCurIndex(int index) = 0;
    // Drops the lists a manager caches for its option callbacks; called
    // before the rows are listed and before an option list is built.
    virtual void ClearChoiceCache() {}
    // The column by which the operations window first groups the rows.
    virtual int GetGroupColumn() const { return 0; }

    // The operations below work through the ones above, so every manager
    // shares them.
    // Index of the column of that name (ignoring case); -1 when none.
    virtual int FindColumnByName(const CString& name) const;
    // Index of the first column sharing a bit with the mask; -1 when none.
    virtual int FindColumnByFlags(int32_t mask) const;
    // Ascending indexes of the rows whose field of the column matches the
    // pattern, ignoring case: "ALL" every row, "*x*" contains x, "*x" ends
    // with x, "x*" begins with x, otherwise equal.
    virtual std::set<int> FindMatchingRows(const CString& column, const CString& pattern) const;
    // The first row whose field equals the value (ignoring case); -1 when none.
    virtual int FindIndexByField(const CString& column, const CString& value) const;
    // The largest row number, 0 when no row has a positive one.
    virtual int GetMaxId() const;
    // The rows numbered 1..n in order; the number set follows.
    virtual void RenumberIds();
    // Every number above the removed one one lower; the number set follows.
    virtual void CloseIdGap(int removedId);
    // Makes `out` the manager's element: one child per row, in order, each
    // written with the column list.
    virtual void WriteXml(QXElement& out, const ColList* columns) const;
    // Every child, whatever its tag, becomes a row; the rows before are
    // gone. The number set is rebuilt from the rows read.
    virtual void ReadXml(const QXElement& elem);
    virtual ~IObjManager() = default;
};

// The number of children of the element, without the tree's header.
size_t ChildCount(const QXElement& elem);

// The text `field` gives of every row, each once whatever its case.
template <class Rows, class Field>
StrSet CollectRowTexts(const Rows& rows, Field field)
{
    StrSet out;
    for (const auto& row : rows)
        out.insert(field(row));
    return out;
}

// Whether the text matches a row pattern as FindMatchingRows takes it.
bool MatchesRowPattern(const CString& value, const CString& pattern);

template <class T>
class ObjManager : public IObjManager {
public:
    ObjManager() = default;
    // Rows, columns, current row and numbers; the rows the other manager
    // owned are owned by the copy, so none points at a manager that may be
    // gone.
    ObjManager(const ObjManager& other)
        : IObjManager(other), m_rows(other.m_rows), m_columns(other.m_columns),
          m_curIndex(other.m_curIndex), m_usedIds(other.m_usedIds)
    {
        AdoptRowsOf(other);
    }
    ObjManager& operator=(const ObjManager& other)
    {
        if (this != &other) {
            m_rows = other.m_rows;
            m_columns = other.m_columns;
            m_curIndex = other.m_curIndex;
            m_usedIds = other.m_usedIds;
            AdoptRowsOf(other);
        }
        return *this;
    }
    ~ObjManager() override = default;

    CString GetXmlTag() const override { return "objmgr"; }
    CString GetTitle() const override { return "Manager"; }
    ManagedObj* AddNewRow() override
    {
        m_rows.emplace_back();
        m_rows.back().manager = this;
        return &m_rows.back();
    }
    ColList& GetColList() override { return m_columns; }
    const ColList& GetColList() const override { return m_columns; }
    void AddColumn(const CString& name, int32_t width, int32_t flags, CellFunction fn,
                   const CString& text) override
    {
        m_columns.emplace_back(name, width, flags, fn, CString(), text);
    }
    int GetCount() const override { return static_cast<int>(m_rows.size()); }
    ManagedObj* FindById(int id) override
    {
        const int index = FindIndexById(id);
        return index < 0 ? nullptr : &m_rows[index];
    }
    int FindIndexById(int id) const override
    {
        if (id <= 0)
            return -1;
        for (int i = 0; i < GetCount(); ++i)
            if (m_rows[i].id == id)
                return i;
        return -1;
    }
    void RemoveAt(int index) override
    {
        if (index < 0 || index >= GetCount())
            return;
        // The current index stays: it then names the row that moved into its
        // place, or none once past the end.
        m_rows.erase(m_rows.begin() + index);
        if (m_rows.empty())
            m_usedIds.Clear();
    }
    ManagedObj& GetAt(int index) override { return m_rows.at(CheckedIndex(index)); }
    const ManagedObj& GetAt(int index) const override { return m_rows.at(CheckedIndex(index)); }
    // A row of another type is refused rather than sliced.
    int Append(const ManagedObj& row) override
    {
        const T* typed = dynamic_cast<const T*>(&row);
        if (!typed)
            throw std::invalid_argument("ObjManager::Append: row of another type");
        m_rows.push_back(*typed);
        return GetCount() - 1;
    }
    ManagedObj* NewRow(const ManagedObj* model) override
    {
        const T* typed = dynamic_cast<const T*>(model);
        T* row = typed ? new T(*typed) : new T();
        row->manager = this;
        return row;
    }
    // The current index stays, as for RemoveAt.
    void Clear() override
    {
        m_rows.clear();
        m_usedIds.Clear();
    }
    IdSet& GetIdSet() override { return m_usedIds; }
    int GetCurIndex() const override
    {
        return m_curIndex >= 0 && m_curIndex < GetCount() ? m_curIndex : -1;
    }
    ManagedObj* GetCurRow() override
    {
        const int index = GetCurIndex();
        return index < 0 ? nullptr : &m_rows[index];
    }
    int SetCurRow(const ManagedObj* row) override
    {
        m_curIndex = row ? FindIndexById(row->id) : -1;
        return m_curIndex;
    }
    void SetCurIndex(int index) override
    {
        m_curIndex = index >= 0 && index < GetCount() ? index : -1;
    }
    void RebuildIdSet() override
    {
        m_usedIds.Clear();
        for (const T& row : m_rows)
            m_usedIds.Add(row.id);
    }
    // As the interface's, with room for every row made at once.
    void ReadXml(const QXElement& elem) override
    {
        Clear();
        m_rows.reserve(ChildCount(elem));
        IObjManager::ReadXml(elem);
    }

    T& Row(int index) { return m_rows.at(CheckedIndex(index)); }
    typename std::vector<T>::iterator begin() { return m_rows.begin(); }
    typename std::vector<T>::iterator end() { return m_rows.end(); }
    typename std::vector<T>::const_iterator begin() const { return m_rows.begin(); }
    typename std::vector<T>::const_iterator end() const { return m_rows.end(); }

protected:
    // The rows that named `other` as their manager name this one.
    void AdoptRowsOf(const IObjManager& other)
    {
        for (T& row : m_rows)
            if (row.manager == &other)
                row.manager = this;
    }
    // Outside the rows, the checked vector's own error.
    size_t CheckedIndex(int index) const
    {
        if (index < 0 || index >= GetCount())
            throw std::out_of_range("invalid vector subscript");
        return static_cast<size_t>(index);
    }

    std::vector<T> m_rows;
    ColList m_columns;
    int m_curIndex = -1;
    IdSet m_usedIds;
};
