#include "script/CScriptBase.h"

#include <cstddef>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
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

// A script is a few pages of text; a layout naming a device or a huge file
// must not make reading it hang or fill the memory.
constexpr size_t kMaxScriptFileBytes = 1 << 20;

// A layout may come from anyone and name any path: a save writes a script
// file back only inside the layout's own folder or the subroutine folder.
bool MayWriteScriptFile(const CString& path, const CString& layoutPath)
{
    if (!layoutPath.IsEmpty() && IsPathInsideFolder(path, CFilename(layoutPath).GetFolder()))
        return true;
    return IsPathInsideFolder(path, GetAppDataFolder() + "/Subroutines");
}

bool IsRegularFile(const CString& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path.str(), ec);
}

// Script files are text files, like subroutines: a path with another
// ending (a layout, a picture) is never written as a script.
bool HasScriptFileEnding(const CString& path)
{
    return StrEndsWith(path, ".txt", true);
}

// The file a script's text was read from: a regular file small enough to
// have been read whole.
bool WasReadWhole(const CString& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path.str(), ec);
    return !ec && IsRegularFile(path) && size <= kMaxScriptFileBytes;
}

bool HasInlineText(const QXElement& elem)
{
    CString body = elem.GetText();
    body.Trim();
    return !body.IsEmpty();
}

// The text kept in the element itself.
CString InlineText(const QXElement& elem)
{
    CString text = elem.GetText();
    if (text.Find("/R") >= 0 || text.Find("/N") >= 0)
        return ExpandSlashLineCodes(text);
    if (text.Find("\r\n") < 0)
        return LfToCrLf(text);
    return text;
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
        m_filePath.Empty();
        m_fileText.Empty();
        if (!name.IsEmpty()) {
            const CString stored = SlashesFromBackslashes(name);
            const std::string resolved =
                MakeAbsolutePathString(layoutPath.GetString(), stored.GetString());
            if (resolved.empty()) {
                text = elem.GetAttr("script");
            } else if (HasInlineText(elem)) {
                // Text beside a path is what a save could not write back to
                // the file: it is newer than the file.
                name = resolved.c_str();
                text = InlineText(elem);
            } else {
                name = resolved.c_str();
                text = ReadTextFileCapped(name, true, true, kMaxScriptFileBytes);
                // Only the file the text came from may take it back.
                if (WasReadWhole(name)) {
                    m_filePath = name;
                    m_fileText = text;
                }
            }
            return;
        }
        const CString attrText = elem.GetAttr("script");
        text = attrText.IsEmpty() ? InlineText(elem) : attrText;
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
    if (!name.IsEmpty()) {
        if (name == m_filePath && text == m_fileText && IsRegularFile(name))
            return;
        // Only the script file the text was read from is written back: a
        // path beside inline text, or one that named no readable script
        // file, may name any file of the folder.
        if (name == m_filePath && HasScriptFileEnding(name) &&
            MayWriteScriptFile(name, layoutPath) && WriteTextFile(name, text, true)) {
            m_filePath = name;
            m_fileText = text;
            return;
        }
        // Refused or failed: the file stays as it is, and the text is kept
        // in the layout instead, where reading finds it before the file.
    }
    elem.m_text = WrapCData(text);
}
