#include "script/CScriptBase.h"

#include <sstream>

#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextEncoding.h"

namespace {

struct ScopeName {
    int scope;
    const char* name;
};

constexpr ScopeName kScopes[] = {
    {SCR_KIND_TRAIN, "train"},   {SCR_KIND_JXN_ACTION, "junction"}, {SCR_KIND_SUBROUTINE, "subroutine"},
    {SCR_KIND_LAYOUT, "layout"}, {SCR_KIND_MASTER, "master"},       {SCR_KIND_PROC, "proc"},
    {SCR_KIND_NOTES, "notes"},   {SCR_KIND_COMMANDS, "commands"},
};

CString LfToCrLf(const CString& text)
{
    CString out = text;
    out.Replace("\n", "\r\n");
    return out;
}

} // namespace

const char* GetScopeName(int scope)
{
    for (const ScopeName& s : kScopes)
        if (s.scope == scope)
            return s.name;
    return "?";
}

int ScopeFromName(const CString& scopeName)
{
    for (const ScopeName& s : kScopes)
        if (scopeName.CompareNoCase(s.name) == 0)
            return s.scope;
    return -1;
}

CString CScriptBase::GetTitle(int form, Layout* /*layout*/) const
{
    switch (form) {
    case 2:
        return GetScopeName(GetKind());
    case 4:
    case 8:
        return name;
    case 5: {
        const int eol = text.Find("\r\n");
        return eol < 0 ? text : text.Left(eol);
    }
    default:
        return CString();
    }
}

void CScriptBase::ExchangeScriptXml(QXElement& elem, bool load, const CString& layoutPath)
{
    if (load) {
        number = StrToInt(elem.GetAttr("id"));
        flags = static_cast<uint32_t>(StrToInt(elem.GetAttr("flags")));
        name = elem.GetAttr("path");
        if (!name.IsEmpty()) {
            const CString stored = SlashesFromBackslashes(name);
            const std::string resolved =
                MakeAbsolutePathString(layoutPath.GetString(), stored.GetString());
            if (!resolved.empty()) {
                name = resolved.c_str();
                text = ReadTextFile(name, true, true);
            } else {
                text = elem.GetAttr("script");
            }
            return;
        }
        const CString attrText = elem.GetAttr("script");
        if (!attrText.IsEmpty()) {
            text = attrText;
            return;
        }
        text = elem.GetText();
        if (text.Find("/R") >= 0 || text.Find("/N") >= 0)
            text = ExpandSlashLineCodes(text);
        else if (text.Find("\r\n") < 0)
            text = LfToCrLf(text);
        return;
    }

    if (number != 0)
        elem.AddAttr("id", IntToStr(number));
    if (flags != 0)
        elem.AddAttr("flags", UIntToString(flags));
    if (!name.IsEmpty()) {
        CString rel = MakeRelativePathStr(layoutPath.GetString(), name.GetString()).c_str();
        if (rel.IsEmpty())
            rel = name;
        // Stored references keep the Windows separators.
        rel.Replace('/', '\\');
        elem.AddAttr("path", rel);
    }
    if (text.IsEmpty())
        return;
    if (!name.IsEmpty())
        WriteTextFile(name, text, true);
    else
        elem.m_text = WrapCData(text);
}
