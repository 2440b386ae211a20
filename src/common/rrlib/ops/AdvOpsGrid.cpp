// The grid commands scripts send through "$OPS": cells read and written by
// row number, rows found by a pattern, deleted and duplicated, grid notes,
// and the operations window shown or hidden. Every answer is a text; no
// command asks the user anything.
#include <memory>

#include "foundation/AppStrings.h"
#include "foundation/ModelServices.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringSets.h"
#include "foundation/Tokenizer.h"
#include "ops/AdvOpsMgr.h"
#include "script/ScrVariableMgr.h"
#include "track/Layout.h"

namespace {

// The grid part and the field part of "grid.field"; no "." leaves the field empty.
void SplitCellAddress(const CString& address, CString& grid, CString& field)
{
    // The first dot divides the address: "loc.a.b" gives the grid "loc" and the field "a.b".
    const int dot = address.Find('.');
    if (dot < 0) {
        grid = address;
        field.Empty();
    } else {
        grid = address.Left(dot);
        field = address.Mid(dot + 1);
    }
}

// The value of one cell, empty when no row has the number.
CString GridCellValue(IObjManager* grid, const CString& field, int number)
{
    ManagedObj* row = grid ? grid->FindById(number) : nullptr;
    if (!row)
        return CString();
    // This is a prefix test, so a column whose name merely begins with "ID" also answers the row
    // number instead of its own content.
    if (StrStartsWith(field, "ID", true))
        return IntToStr(number);
    return row->GetField(field);
}

// The text after the third comma of the argument text, unquoted and trimmed.
CString GridFindReturnField(const CString& whole)
{
    // Three tokens are passed over and the rest is taken whole, so "FIND,loc.Name,x,ROW" gives
    // "ROW". With fewer than three tokens the field is empty, which FindGridRows takes as a
    // request for row numbers.
    Tokenizer tokens(whole.c_str(), ",", false, true);
    CString skipped;
    for (int i = 0; i < 3; ++i)
        if (!tokens.NextToken(skipped))
            return CString();
    CString rest(tokens.GetRemainder());
    rest.Trim();
    std::string field = rest.str();
    return CString(StdStrUnquote(field));
}

} // namespace

// Names are matched by fragments from the top down and the first hit wins: "carloc" holds both
// "loc" and "car" and gives the locations. "ind" must start the name, while the other fragments
// may stand anywhere in it. The grids stay owned by the manager or its layout, and null means no
// such grid, or car reports asked for without a layout.
IObjManager* AdvOpsMgr::FindGrid(const CString& name)
{
    if (StrContains(name, "seq", true))
        return &m_sequences;
    if (StrStartsWith(name, "ind", true))
        return &m_industries;
    if (StrContains(name, "loc", true))
        return &m_locations;
    if (StrContains(name, "car", true))
        return m_layout ? m_layout->GetCarReportMgr() : nullptr;
    if (StrContains(name, "sw", true))
        return &m_swRows;
    if (StrContains(name, "var", true))
        return &m_vars;
    return nullptr;
}

CString AdvOpsMgr::GetGridCells(const CString& address, const CString& numbers)
{
    CString gridName, field;
    SplitCellAddress(address, gridName, field);
    IObjManager* grid = FindGrid(gridName);
    StringVector values;
    if (grid) {
        const IntSet wanted = CommaListToIntSet(numbers);
        values.reserve(wanted.size());
        // A number without a row still adds an empty value, so the answer keeps one place for each
        // number in the set.
        for (const int number : wanted)
            values.push_back(GridCellValue(grid, field, number));
    }
    return JoinStrings(values, ",", true);
}

CString AdvOpsMgr::SetGridCell(const CString& address, const CString& number, const CString& whole)
{
    const StringVector items = SplitCommaList(whole);
    // The value is the last item of the whole argument text, or the text itself when it splits
    // into nothing. Variables are replaced before the write, so the cell stores their content and
    // does not follow later changes to them.
    CString value = items.empty() ? whole : items.back();
    value = GetScriptVariables().SubstituteVariables(value);

    CString gridName, field;
    SplitCellAddress(address, gridName, field);
    IObjManager* grid = FindGrid(gridName);
    if (ManagedObj* row = grid ? grid->FindById(StrToInt(number)) : nullptr) {
        row->SetField(field, value);
        PostOpsDataChanged();
    }
    CString result;
    // The cell is read back after the write, so the answer shows what the row now holds. The same
    // sentence is returned when no row was found, and in that case nothing was written and no
    // refresh was posted.
    result.Format("set row %s in %s to: %s", number.c_str(), address.c_str(),
                  GetGridCells(address, number).c_str());
    return result;
}

CString AdvOpsMgr::FindGridRows(const CString& address, const CString& pattern, const CString& whole)
{
    CString gridName, column;
    SplitCellAddress(address, gridName, column);
    IObjManager* grid = FindGrid(gridName);
    // An unknown grid or column ends here with an empty text, before any row is searched.
    if (!grid || grid->FindColumnByName(column) < 0)
        return CString();
    const CString field = GridFindReturnField(whole);
    const bool position = StrStartsWith(field, "ROW", true);
    StringVector values;
    // The matches are row indexes from 0, not row numbers. Without a return field the answer lists
    // each row's id; a field beginning with "ROW" lists positions from 1, so index 4 gives 5; any
    // other field lists that cell of each match.
    for (const int index : grid->FindMatchingRows(column, pattern)) {
        if (field.IsEmpty())
            values.push_back(IntToStr(grid->GetAt(index).id));
        else if (position)
            values.push_back(IntToStr(index + 1));
        else
            values.push_back(grid->GetAt(index).GetField(field));
    }
    return JoinStrings(values, ",", true);
}

CString AdvOpsMgr::ChangeGridRow(const CString& gridName, const CString& number, bool duplicate)
{
    CString result;
    // The failure answer is prepared first, so an unknown grid and an unknown row number leave by
    // the same return, with nothing changed and no refresh posted.
    result.Format("Row not found in grid %s: %s", gridName.c_str(), number.c_str());
    IObjManager* grid = FindGrid(gridName);
    const int id = StrToInt(number);
    const int index = grid ? grid->FindIndexById(id) : -1;
    if (index < 0)
        return result;
    if (!duplicate) {
        // Removal goes by index, not by row number, which is why the id was looked up first.
        grid->RemoveAt(index);
        result.Format("deleted row %d from grid %s\n", id, gridName.c_str());
    } else {
        // The new row belongs to this block and is freed at its end; Append is handed the object,
        // not the pointer.
        std::unique_ptr<ManagedObj> copy(grid->NewRow(&grid->GetAt(index)));
        // A number some row holds already (rows added without the number
        // set) is passed over, so no two rows share one.
        int fresh = 0;
        // If 7 is offered while a row already holds 7, the next number is asked for. The loop
        // therefore relies on NextFreeId moving on with each call, and a number of 0 or less also
        // ends it.
        do
            fresh = grid->GetIdSet().NextFreeId();
        while (fresh > 0 && grid->FindById(fresh));
        copy->id = fresh;
        grid->Append(*copy);
        result.Format("duplicated row %d to new row %d in grid %s\n", id, fresh, gridName.c_str());
    }
    PostOpsDataChanged();
    return result;
}

// Command words are compared without regard to case and come before variable names, so a variable
// named like a command could not be read here. A word that matches nothing gives the error value
// rather than an empty text, which a valid GET or FIND may also return.
CString AdvOpsMgr::RunGridCommand(const CString& word, const CString& first, const CString& second,
                                  const CString& whole)
{
    if (word.CompareNoCase("GET") == 0 || word.CompareNoCase("GETX") == 0)
        return GetGridCells(first, second);
    if (word.CompareNoCase("SET") == 0)
        return SetGridCell(first, second, whole);
    if (word.CompareNoCase("FIND") == 0 || word.CompareNoCase("FINDX") == 0)
        return FindGridRows(first, second, whole);
    if (word.CompareNoCase("MAKENOTE") == 0) {
        if (StrContains(first, "ind", true))
            return m_industries.MakeNote();
        if (StrContains(first, "seq", true))
            return m_sequences.MakeNote();
        return CString();
    }
    const bool hide = word.CompareNoCase("HIDE") == 0;
    if (hide || word.CompareNoCase("SHOW") == 0) {
        // HIDE is carried out as a show of the name "-", so SHOW with "-" takes the same path and
        // gives the same answer. The first argument of HIDE is ignored.
        const CString name = hide ? CString("-") : first;
        GetModelServices().ShowOpsWindow(name);
        if (name == "-")
            return "Hiding Zor Edeveru";
        CString result = "Showing Zor Edeveru";
        if (!name.IsEmpty())
            result += " Grid '" + name + "'";
        return result;
    }
    if (word.CompareNoCase("DELETE") == 0)
        return ChangeGridRow(first, second, false);
    if (word.CompareNoCase("DUPLICATE") == 0)
        return ChangeGridRow(first, second, true);
    if (IsVariable(word))
        return GetVariable(word);
    if (word.CompareNoCase("ActiveTrainRow") == 0)
        return IntToStr(m_sequences.GetActiveRow());
    return AppStrings::SysPropErrorValue;
}
