/*
 * Keeps script variables as named texts and finds the one a name means. A lookup tries the locals
 * of the running call, then sends a "$" name to the system property hook, and last searches the
 * table's own list with the "@" removed. SetValue stores along a similar path, while
 * StoreWholeNumber is a short way for numbers that hands back what it cannot do.
 * SubstituteVariables fills references in running text through the same lookups. Code that changes
 * a value must also drop or update the number remembered with it, and code that changes the list
 * of names must call Restamp.
 */
#include "script/ScrVariableMgr.h"

#include <charconv>
#include <map>

#include "foundation/FileUtil.h"
#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextEncoding.h"
#include "foundation/Tokenizer.h"
#include "script/CScript.h"
#include "script/ScrHelpTable.h"
#include "script/SysPropRef.h"

namespace {

// Where an @name ends; an "@" met there closes the reference.
constexpr const char* kVarNameDelimiters = "\t\n\r +-/*[]()=@,\"";

// A counter's digits moved up by a step below 10 in place: false, the
// digits spoilt, when a carry would lengthen them or a number is negative.
bool StoreSmallStep(std::string& digits, double from, double to)
{
    // From 198 to 205 the step is 7: 8 + 7 leaves 5 and carries 1, 9 + 1 leaves 0 and carries 1,
    // and 1 + 1 completes "205". From 99 to 100 the digits become "00" with a carry left over,
    // hence false. Both numbers must be whole, as the step is cut to an int.
    const double step = to - from;
    if (from < 0 || step <= 0 || step >= 10 || digits.empty())
        return false;
    int carry = static_cast<int>(step);
    for (size_t k = digits.size(); carry && k-- > 0;) {
        const int d = digits[k] - '0' + carry; // at most 18
        const bool over = d >= 10;
        digits[k] = static_cast<char>('0' + (over ? d - 10 : d));
        carry = over ? 1 : 0;
    }
    return carry == 0;
}

} // namespace

// Makes the script's locals the first place lookups go. Pass null before the script is destroyed,
// since LocalTable reaches into it.
void ScrVariableMgr::SetCurrentScript(CScript* script)
{
    m_script = script;
    m_locals = script ? &script->locals : nullptr;
    if (script)
        script->locals.SetOwner(script);
}

// A local table is its own table of locals. The downcast holds only while m_isLocalTable.on is set
// for LocalVarMgr objects alone.
LocalVarMgr* ScrVariableMgr::LocalTable() const
{
    if (m_isLocalTable.on)
        return static_cast<LocalVarMgr*>(const_cast<ScrVariableMgr*>(this));
    return m_script ? &m_script->locals : nullptr;
}

SysPropHook ScrVariableMgr::EffectiveSysPropHook() const
{
    return m_sysPropHook ? m_sysPropHook : GetScriptVariables().m_sysPropHook;
}

void ScrVariableMgr::Restamp()
{
    // One counter for every table: a stamp names one table's names at one time.
    static uint64_t lastStamp = 0;
    m_stamp = ++lastStamp;
}

int ScrVariableMgr::FindIndex(const CString& name) const
{
    for (size_t i = 0; i < m_vars.size(); ++i)
        if (m_vars[i].name.CompareNoCase(name) == 0)
            return static_cast<int>(i);
    return -1;
}

// Picks the local that belongs to the call now running, so a routine that calls itself has
// separate locals per call. Needs a current script, as neither pointer is tested here.
int ScrVariableMgr::FindScopedLocal(const CString& name) const
{
    return LocalTable()->FindScoped(name, m_script->PeekCurrentStatement().callNumber);
}

int ScrVariableMgr::FindVar(const CString& name, bool includeLocals) const
{
    if (includeLocals) {
        const int local = FindLocal(name);
        if (local >= 0)
            return local;
    }
    return FindIndex(name);
}

// Accepts the -1 of a failed search and answers null. The pointer leads into m_vars and may dangle
// once that list grows or shrinks.
ScrVariable* ScrVariableMgr::GetLocalAt(int index) const
{
    LocalVarMgr* locals = LocalTable();
    if (!locals || index < 0 || index >= locals->GetCount())
        return nullptr;
    return &locals->m_vars[static_cast<size_t>(index)];
}

ScrVariable* ScrVariableMgr::FindVariable(const CString& name)
{
    ScrVariable* found = GetLocalAt(FindLocal(name));
    if (!found)
        if (const int i = FindIndex(name); i >= 0)
            found = &m_vars[static_cast<size_t>(i)];
    if (found)
        found->Forget(); // the caller may change the value
    return found;
}

// With x = "5", "@x" gives "5": if no local is called "@x", the prefix comes off and x is looked
// for among the locals, then in the table. With p = "x", "@@p" gives "5" as well, by way of
// ResolveVarName.
bool ScrVariableMgr::GetValue(const CString& name, CString& out)
{
    if (ScrVariable* local = GetLocalAt(FindLocal(name))) {
        out = local->value;
        return true;
    }
    if (!name.IsEmpty() && name[0] == '$') {
        SysPropRef ref;
        if (!ref.Parse(name, 0))
            return false;
        const SysPropHook hook = EffectiveSysPropHook();
        return hook && hook(ref, out, 0);
    }
    // A plain name was looked for among the locals above already.
    const CString resolved = ResolveVarName(name, true);
    if (IsVarRef(name))
        if (ScrVariable* local = GetLocalAt(FindLocal(resolved))) {
            out = local->value;
            return true;
        }
    const int i = FindIndex(resolved);
    if (i < 0)
        return false;
    out = m_vars[static_cast<size_t>(i)].value;
    return true;
}

// Stores a number in a variable the table already has. False means that nothing was stored and the
// caller must take another way, such as SetValue. The number must be whole and fit int64_t,
// because the cast below does not check it.
bool ScrVariableMgr::StoreWholeNumber(const CString& name, double number, ScrVarSlot& slot)
{
    // This way calls no store hook and writes no locals, so both cases go back to the caller.
    if (m_storeHook || FindLocal(name) >= 0)
        return false;
    const int i = FindIndexCached(name, slot);
    if (i < 0)
        return false;
    ScrVariable& var = m_vars[static_cast<size_t>(i)];
    std::string& v = var.value.str();
    if (var.numKind == 2) {
        // The value is the digits of var.number.
        if (var.number == number)
            return true;
        // A failed step can leave "00" for 99 + 1. The new number is then one digit longer than v,
        // so the length test below fails and the text is written afresh.
        if (StoreSmallStep(v, var.number, number)) {
            var.number = number;
            if (m_changeHook)
                m_changeHook(name, var.value);
            return true;
        }
    }
    char digits[24];
    const size_t n = static_cast<size_t>(
        std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(number)).ptr - digits);
    if (v.size() == n) {
        // Of equal lengths the texts are equal as C strings (as SetValue
        // compares) only byte for byte: the digits hold no NUL.
        unsigned char differ = 0;
        for (size_t k = 0; k < n; ++k) {
            differ |= static_cast<unsigned char>(v[k] ^ digits[k]);
            v[k] = digits[k];
        }
        var.numKind = 2;
        var.number = number;
        if (!differ)
            return true;
    } else {
        if (v.size() > n && v[n] == '\0' && v.compare(0, n, digits, n) == 0)
            return true; // equal as a C string: kept as it is
        v.assign(digits, n);
        var.numKind = 2;
        var.number = number;
    }
    if (m_changeHook)
        m_changeHook(name, var.value);
    return true;
}

// False comes only from the "$" path: the name does not parse, there is no hook, or the hook
// refuses.
bool ScrVariableMgr::SetValue(const CString& name, const CString& value, ScrVarSlot* slot)
{
    // A local found under the name as written takes the value as it comes: quotes stay on and an
    // "@" value is not looked up.
    if (const int at = FindLocal(name); at >= 0)
        if (ScrVariable* local = GetLocalAt(at)) {
            local->value = value;
            local->Forget();
            return true;
        }
    // Most values are stored as they come: no copy is made for them.
    CString changed;
    const CString* stored = &value;
    if (value.GetLength() >= 2 && (value[0] == '"' || value[0] == '\'') && IsQuoted(value)) {
        changed = value;
        StrUnquote(changed);
        stored = &changed;
    }
    if (!name.IsEmpty() && name[0] == '$') {
        CString working = *stored;
        SysPropRef ref;
        const SysPropHook hook = EffectiveSysPropHook();
        return ref.Parse(name, 0) && hook && hook(ref, working, 1);
    }
    // Tests the value as passed in, not the unquoted one: a bare @x stores what x holds, while
    // "@x" in quotes stores the text @x itself. A reference that cannot be resolved is stored as
    // written.
    if (IsVarRef(value)) {
        changed = LookupOrLiteral(value);
        stored = &changed;
    }
    const CString& working = *stored;
    const bool prefixed = IsVarRef(name);
    const CString stripped = prefixed ? name.Mid(1) : CString();
    const CString& target = prefixed ? stripped : name;
    if (prefixed)
        if (ScrVariable* local = GetLocalAt(FindLocal(target))) {
            local->value = working;
            local->Forget();
            return true;
        }
    const int i = slot ? FindIndexCached(target, *slot) : FindIndex(target);
    // Runs for new, changed and unchanged values alike, and before the value is stored. The hook
    // must not add or remove variables in this table, because i was found beforehand.
    if (m_storeHook)
        m_storeHook(target, &working);
    if (i < 0) {
        m_vars.push_back({target, working, 0});
        Restamp();
        return true;
    }
    ScrVariable& var = m_vars[static_cast<size_t>(i)];
    if (var.value.Compare(working) == 0)
        return true;
    var.value = working;
    // StoreWholeNumber takes numKind 2 to mean that the text is the digits of number, so the old
    // number must go with the old text.
    var.Forget();
    if (m_changeHook)
        m_changeHook(target, working);
    return true;
}

void ScrVariableMgr::Remove(const CString& name)
{
    const int i = FindIndex(name);
    if (i < 0)
        return;
    m_vars.erase(m_vars.begin() + i);
    Restamp();
    if (m_storeHook)
        m_storeHook(name, nullptr);
}

// Puts the value in as it is: locals, quotes, references and hooks play no part.
void ScrVariableMgr::Store(const CString& name, const CString& value)
{
    const int i = FindIndex(name);
    if (i < 0) {
        m_vars.push_back({name, value, 0});
        Restamp();
    } else {
        m_vars[static_cast<size_t>(i)].value = value;
        m_vars[static_cast<size_t>(i)].Forget();
    }
}

CString ScrVariableMgr::LookupOrLiteral(const CString& name)
{
    CString value;
    return GetValue(name, value) ? value : name;
}

// "@x" gives "x". "@@p" gives the value of p, or "@p" when p is not found or allowIndirection is
// off.
CString ScrVariableMgr::ResolveVarName(const CString& text, bool allowIndirection)
{
    if (!IsVarRef(text))
        return text;
    if (allowIndirection && text.GetLength() >= 2 && text[0] == '@' && text[1] == '@') {
        CString target;
        if (GetValue(text.Mid(2), target))
            return target;
    }
    return text.Mid(1);
}

// With n = "7", "Car @n@x" becomes "Car 7x": the second "@" ends the name and is dropped. An
// unknown name loses its "@" and stays as text. Values put in for "@" are not scanned again, but
// "$" references are expanded first, so an "@" in their values is.
CString ScrVariableMgr::SubstituteVariables(const CString& text)
{
    CString rest = text;
    // A "$" reference that does not read stays as written, and so does the
    // text around it.
    if (rest.Find('$') >= 0)
        ExpandSysProps(rest);
    const std::string& s = rest.str();
    if (s.find('@') == std::string::npos)
        return rest;
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    for (;;) {
        const size_t at = s.find('@', pos);
        if (at == std::string::npos) {
            out.append(s, pos, std::string::npos);
            return CString(std::move(out));
        }
        out.append(s, pos, at - pos);
        size_t nameStart = at + 1;
        const bool indirect = nameStart < s.size() && s[nameStart] == '@';
        if (indirect)
            ++nameStart;
        size_t nameEnd = s.find_first_of(kVarNameDelimiters, nameStart);
        if (nameEnd == std::string::npos)
            nameEnd = s.size();
        const CString name(s.substr(nameStart, nameEnd - nameStart));
        CString replacement = LookupOrLiteral(name);
        if (indirect)
            replacement = LookupOrLiteral(replacement);
        out += replacement.str();
        pos = nameEnd < s.size() && s[nameEnd] == '@' ? nameEnd + 1 : nameEnd;
    }
}

bool ScrVariableMgr::ExpandSysProps(CString& text)
{
    const SysPropHook hook = EffectiveSysPropHook();
    bool ok = true;
    const std::string& s = text.str();
    if (s.find('$') == std::string::npos)
        return true;
    // Copied left to right so that a value holding "$" is not read again;
    // one reference text read twice gives the same value in both places.
    std::map<CString, CString, ICCompare> seen;
    std::string out;
    size_t pos = 0;
    for (;;) {
        const size_t dollar = s.find('$', pos);
        if (dollar == std::string::npos)
            break;
        out.append(s, pos, dollar - pos);
        SysPropRef ref;
        CString value;
        bool read = false;
        // The end must lie beyond the start so that pos moves on; an empty match would meet the
        // same "$" again without end.
        if (ref.Parse(text, static_cast<int>(dollar)) && ref.end > ref.start) {
            const CString refText = ref.GetRefText();
            const auto it = seen.find(refText);
            if (it != seen.end()) {
                value = it->second;
                read = true;
            } else if (hook && hook(ref, value, 0)) {
                seen.emplace(refText, value);
                read = true;
            }
        }
        if (read) {
            out += value.str();
            pos = static_cast<size_t>(ref.end);
        } else {
            // Only the "$" itself is copied, so the scan resumes right behind it and later
            // references are still replaced.
            ok = false;
            out += '$';
            pos = dollar + 1;
        }
    }
    out.append(s, pos, std::string::npos);
    text = CString(std::move(out));
    return ok;
}

StrSet ScrVariableMgr::GetNameSet() const
{
    StrSet names;
    for (const ScrVariable& v : m_vars)
        names.insert(v.name);
    return names;
}

QXElement& ScrVariableMgr::WriteXml(QXElement& out) const
{
    out.CopyFrom(QXElement("variables", CString()));
    for (const ScrVariable& v : m_vars) {
        // A value over several lines keeps its line ends only inside CDATA.
        const CString text = v.value.Find('\r') >= 0 ? WrapCData(v.value) : v.value;
        QXElement* var = out.AddNewChild("var", text);
        var->AddAttr("name", v.name);
        if (v.scope != 0)
            var->AddAttr("scope", IntToStr(v.scope));
    }
    return out;
}

void ScrVariableMgr::ReadXml(const QXElement& element)
{
    m_vars.clear();
    for (const QXElement* child : element.m_children) {
        if (!child)
            continue;
        ScrVariable v;
        v.name = child->GetAttr("name");
        v.scope = StrToInt(child->GetAttr("scope"));
        v.value = child->GetText();
        // Bare LF becomes CR LF. A text that already holds CR LF is left alone, since the
        // replacement would double its CR.
        if (v.value.Find("\r\n") < 0)
            v.value.Replace("\n", "\r\n");
        m_vars.push_back(std::move(v));
    }
    Restamp();
}

// On false the table keeps its variables, as ReadXml runs only once the text has parsed. ReadXml
// calls no hook, so the store hook is told here; it must not add or remove variables during that
// loop.
bool ScrVariableMgr::ReadFile(const CString& path)
{
    const CString text = ReadTextFile(path, true, true);
    if (text.IsEmpty())
        return false;
    QXElement root;
    if (!root.ParseString(StripXmlDeclaration(text)))
        return false;
    ReadXml(root);
    // A script's ReadVars sets the variables it reads.
    if (m_storeHook)
        for (const ScrVariable& v : m_vars)
            m_storeHook(v.name, &v.value);
    return true;
}

bool ScrVariableMgr::WriteFile(const CString& path) const
{
    QXElement section;
    WriteXml(section);
    return WriteTextFile(path, XmlDeclaration() + "\r\n" + section.ToXmlString(), true);
}

int LocalVarMgr::FindScoped(const CString& name, int scope) const
{
    for (size_t i = 0; i < m_vars.size(); ++i)
        if (m_vars[i].scope == scope && m_vars[i].name.CompareNoCase(name) == 0)
            return static_cast<int>(i);
    return -1;
}

// Declaring a name again within the same call empties it, while the same name in another call is a
// separate entry.
void LocalVarMgr::Declare(const CString& names, int callNumber)
{
    CTokenizer items(names.str(), ",", true, true);
    CString name;
    while (items.NextToken(name)) {
        int i = FindScoped(name, callNumber);
        if (i < 0) {
            m_vars.push_back({name, CString(), callNumber});
            Restamp();
            i = static_cast<int>(m_vars.size()) - 1;
        }
        m_vars[static_cast<size_t>(i)].value.Empty();
        m_vars[static_cast<size_t>(i)].Forget();
    }
}

ScrVariableMgr& GetScriptVariables()
{
    static ScrVariableMgr program;
    return program;
}

bool IsVarRef(const CString& text)
{
    return !text.IsEmpty() && (text[0] == '@' || text[0] == '$');
}

CString StripVarPrefix(const CString& text)
{
    return IsVarRef(text) ? text.Mid(1) : text;
}

// Everything behind the label counts as the value, less the line ends directly after it. A label
// at position 0 gives an empty result; FormatListing puts the syntax ahead of it.
CString ExtractEditableValue(const CString& text)
{
    const int at = text.Find(EditableValueLabel);
    if (at <= 0)
        return CString();
    CString value = text.Mid(at + static_cast<int>(std::char_traits<char>::length(EditableValueLabel)));
    while (value.Left(2) == "\r\n")
        value = value.Mid(2);
    return value;
}
