// Script variables: named text values. Each layout document owns one table
// of global variables, written in its file's "variables" section; the table
// of the active document is the one scripts see (GetScriptVariables).
#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"

class QXElement;

struct ScrVariable {
    CString name;
    CString value;
    int32_t scope = 0; // 0 global; else the call number of the declaring statement
};

class ScrVariableMgr {
public:
    int GetCount() const { return static_cast<int>(m_vars.size()); }
    const ScrVariable& GetAt(int index) const { return m_vars[static_cast<size_t>(index)]; }
    // Names compare ignoring case; false when there is none.
    bool GetValue(const CString& name, CString& out) const;
    // Replaces the value, or appends a new global variable.
    void SetValue(const CString& name, const CString& value);
    void Remove(const CString& name);
    void Clear() { m_vars.clear(); }

    // Fills `out` as "variables": one "var" per variable in table order.
    QXElement& WriteXml(QXElement& out) const;
    // Replaces every variable by the element's children, whatever their tag.
    void ReadXml(const QXElement& element);

private:
    int FindIndex(const CString& name) const;

    std::vector<ScrVariable> m_vars;
};

// The table scripts use: the one made current (the active document's), else
// one for the program when no document is open.
ScrVariableMgr& GetScriptVariables();
// Null gives back the program's own table. The caller keeps the table alive
// while it is current.
void SetCurrentScriptVariables(ScrVariableMgr* vars);
ScrVariableMgr* GetCurrentScriptVariables();
