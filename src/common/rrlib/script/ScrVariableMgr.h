// Script variables: named text values. One program-wide table holds the
// global variables of every layout and script (GetScriptVariables); each
// script owns a second table of its LOCAL variables. Names compare ignoring
// case, values exactly.
#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"
#include "foundation/StringSets.h"
#include "script/ScrExpression.h"

class CScript;
class LocalVarMgr;
class QXElement;
struct SysPropRef;

struct ScrVariable {
    CString name;
    CString value;
    int32_t scope = 0; // 0 global; else the call number of the declaring statement
    // What `value` reads as a number, kept by the table's own writers; code
    // that changes `value` otherwise calls Forget.
    mutable int8_t numKind = -1; // -1 not read, 0 no number, 1 `number`, 2 `number`'s very digits
    mutable double number = 0;

    void Forget() const { numKind = -1; }
    // ScrReadNumber of the value.
    bool ReadNumber(double& out) const
    {
        if (numKind < 0)
            numKind = ScrReadNumber(value, number) ? 1 : 0;
        out = number;
        return numKind > 0;
    }
};

// Where a table held a name when last looked up: valid while the table's
// names stay as they were (its stamp), -1 when it had none.
struct ScrVarSlot {
    uint64_t stamp = 0;
    int index = -1;
};

// Reads (set 0) or assigns (set 1) the property the reference names; false
// when it cannot.
using SysPropHook = bool (*)(SysPropRef& ref, CString& value, int set);
// Told the name and new value of a global variable whose value changed.
using VariableChangeHook = void (*)(const CString& name, const CString& value);
// Told every assignment of a global variable, an equal value too, and every
// removal (value null): each layout keeps the variables it set.
using VariableStoreHook = void (*)(const CString& name, const CString* value);

class ScrVariableMgr {
public:
    ScrVariableMgr() { Restamp(); }
    ScrVariableMgr(const ScrVariableMgr&) = default;
    ScrVariableMgr& operator=(const ScrVariableMgr&) = default;
    virtual ~ScrVariableMgr() = default;

    int GetCount() const { return static_cast<int>(m_vars.size()); }
    const ScrVariable& GetAt(int index) const { return m_vars[static_cast<size_t>(index)]; }

    // The script whose locals and current statement are consulted first.
    virtual void SetCurrentScript(CScript* script);
    CScript* GetCurrentScript() const { return m_script; }
    void SetSysPropHook(SysPropHook hook) { m_sysPropHook = hook; }
    SysPropHook GetSysPropHook() const { return m_sysPropHook; }
    void SetChangeHook(VariableChangeHook hook) { m_changeHook = hook; }
    void SetStoreHook(VariableStoreHook hook) { m_storeHook = hook; }

    // Index in the current script's locals of the variable declared at the
    // current statement's call number; -1 when none (or no script).
    int FindLocal(const CString& name) const
    {
        // Most scripts declare no locals: no call then.
        const ScrVariableMgr* locals = m_isLocalTable.on ? this : m_locals;
        return locals && m_script && !locals->m_vars.empty() ? FindScopedLocal(name) : -1;
    }
    // With includeLocals, FindLocal first (an index into the locals); then
    // the first variable of this table with that name.
    int FindVar(const CString& name, bool includeLocals) const;
    ScrVariable* GetLocalAt(int index) const;
    // The current script's local of that name, else this table's variable;
    // null when neither exists. Changing it through the pointer tells no hook
    // (what its value read as is forgotten first).
    ScrVariable* FindVariable(const CString& name);

    // Locals, then "$" properties through the hook, then this table (with
    // "@@" indirection). False when nothing of that name exists.
    bool GetValue(const CString& name, CString& out);
    // False only when a "$" property could not be set (no such property, or
    // its setter refused the value). The slot, when given, remembers where
    // this table holds the name.
    bool SetValue(const CString& name, const CString& value, ScrVarSlot* slot = nullptr);
    // What a plain name (no "@", "$" or quotes) stands for in an expression:
    // the current statement's local, else this table's variable; null when
    // neither exists.
    const CString* FindPlainValue(const CString& name, ScrVarSlot& slot) const
    {
        if (const int local = FindLocal(name); local >= 0)
            if (const ScrVariable* v = GetLocalAt(local))
                return &v->value;
        const int i = FindIndexCached(name, slot);
        return i < 0 ? nullptr : &m_vars[static_cast<size_t>(i)].value;
    }
    // The number a plain name's value reads as (ScrReadNumber), found as
    // FindPlainValue finds it; false when there is none.
    bool FindPlainNumber(const CString& name, ScrVarSlot& slot, double& out) const
    {
        if (const int local = FindLocal(name); local >= 0)
            if (const ScrVariable* v = GetLocalAt(local))
                return v->ReadNumber(out);
        const int i = FindIndexCached(name, slot);
        return i >= 0 && m_vars[static_cast<size_t>(i)].ReadNumber(out);
    }
    // SetValue of a whole number's digits (below 1e12) to a plain name this
    // table already holds, with no local of that name in scope and no store
    // hook; false, with nothing done, in any other case.
    bool StoreWholeNumber(const CString& name, double number, ScrVarSlot& slot);
    // Only this table's variable of that name goes; locals stay.
    void Remove(const CString& name);
    void Clear()
    {
        m_vars.clear();
        Restamp();
    }
    // Sets or appends the variable with the value as given: no unquoting,
    // no lookup, no hook.
    void Store(const CString& name, const CString& value);
    // The value found by GetValue, else the name itself.
    CString LookupOrLiteral(const CString& name);
    // "@@p" with indirection names the variable whose name p holds; any
    // other "@" or "$" name loses its first character.
    CString ResolveVarName(const CString& text, bool allowIndirection);
    // Replaces the @name@ and "$" references of the text.
    CString SubstituteVariables(const CString& text);
    // Replaces every "$" reference that reads; false when one does not.
    bool ExpandSysProps(CString& text);
    StrSet GetNameSet() const;

    // IF, ELSEIF and WHILE: 1 true, 0 false, -1 without a comparison.
    int EvalCondition(const CString& condition);

    // Fills `out` as "variables": one "var" per variable in table order.
    QXElement& WriteXml(QXElement& out) const;
    // Replaces every variable by the element's children, whatever their tag.
    void ReadXml(const QXElement& element);
    // Variable files: an XML declaration line and the "variables" element.
    bool ReadFile(const CString& path);
    bool WriteFile(const CString& path) const;

protected:
    friend class ScrCompiledArg;
    friend class ScrCompiledExpr;
    int FindIndex(const CString& name) const;
    int FindScopedLocal(const CString& name) const;
    int FindIndexCached(const CString& name, ScrVarSlot& slot) const
    {
        if (slot.stamp != m_stamp) {
            slot.index = FindIndex(name);
            slot.stamp = m_stamp;
        }
        return slot.index;
    }
    // The names changed (one added, removed or read in): slots look again.
    void Restamp();
    // This table's hook, else the program's: a local table has none of its own.
    SysPropHook EffectiveSysPropHook() const;
    // The table FindLocal searches: the current script's locals (a local
    // table's own variables).
    LocalVarMgr* LocalTable() const;

    std::vector<ScrVariable> m_vars;
    SysPropHook m_sysPropHook = nullptr;
    VariableChangeHook m_changeHook = nullptr;
    VariableStoreHook m_storeHook = nullptr;
    CScript* m_script = nullptr;
    const ScrVariableMgr* m_locals = nullptr; // the current script's, kept with m_script
    // A copy keeps the stamp: it holds the same names in the same places.
    uint64_t m_stamp = 0;
    // Set by LocalVarMgr for itself; never copied from another table.
    struct OwnFlag {
        bool on = false;
        OwnFlag() = default;
        OwnFlag(const OwnFlag&) {}
        OwnFlag& operator=(const OwnFlag&) { return *this; }
    } m_isLocalTable;
};

// The LOCAL variables of one script; its current script is always its owner.
class LocalVarMgr : public ScrVariableMgr {
public:
    LocalVarMgr() { m_isLocalTable.on = true; }
    // A copy belongs to no script until its new owner records itself.
    LocalVarMgr(const LocalVarMgr& other) : ScrVariableMgr(other)
    {
        m_script = nullptr;
        m_isLocalTable.on = true;
    }
    LocalVarMgr& operator=(const LocalVarMgr& other)
    {
        m_vars = other.m_vars;
        Restamp();
        return *this;
    }

    void SetCurrentScript(CScript* script) override { SetOwner(script); }
    void SetOwner(CScript* script) { m_script = script; }
    int FindScoped(const CString& name, int scope) const;
    // LOCAL: each comma-separated name is declared at the call number (or
    // found there) and emptied.
    void Declare(const CString& names, int callNumber);
};

// A script's assignment of the setting with that number: for this run only,
// never saved; folders, paths and the web are refused with a script error.
bool AssignSettingFromScript(int setting, const CString& value);

// The program-wide table of global variables.
ScrVariableMgr& GetScriptVariables();

bool IsVarRef(const CString& text);
CString StripVarPrefix(const CString& text);
// The text after EditableValueLabel, leading line breaks removed;
// empty unless the marker stands after the first character.
CString ExtractEditableValue(const CString& text);
