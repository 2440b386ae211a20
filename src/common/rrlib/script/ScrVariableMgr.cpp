#include "script/ScrVariableMgr.h"

#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextEncoding.h"

namespace {

ScrVariableMgr* g_current = nullptr;

} // namespace

int ScrVariableMgr::FindIndex(const CString& name) const
{
    for (size_t i = 0; i < m_vars.size(); ++i)
        if (m_vars[i].name.CompareNoCase(name) == 0)
            return static_cast<int>(i);
    return -1;
}

bool ScrVariableMgr::GetValue(const CString& name, CString& out) const
{
    const int i = FindIndex(name);
    if (i < 0)
        return false;
    out = m_vars[static_cast<size_t>(i)].value;
    return true;
}

void ScrVariableMgr::SetValue(const CString& name, const CString& value)
{
    const int i = FindIndex(name);
    if (i >= 0) {
        m_vars[static_cast<size_t>(i)].value = value;
        return;
    }
    m_vars.push_back({name, value, 0});
}

void ScrVariableMgr::Remove(const CString& name)
{
    const int i = FindIndex(name);
    if (i >= 0)
        m_vars.erase(m_vars.begin() + i);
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
        if (v.value.Find("\r\n") < 0)
            v.value.Replace("\n", "\r\n");
        m_vars.push_back(std::move(v));
    }
}

ScrVariableMgr& GetScriptVariables()
{
    static ScrVariableMgr program;
    return g_current ? *g_current : program;
}

void SetCurrentScriptVariables(ScrVariableMgr* vars)
{
    g_current = vars;
}

ScrVariableMgr* GetCurrentScriptVariables()
{
    return g_current;
}
