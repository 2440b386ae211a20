/*
 * Cleans HTML help pages and composes sitemap entries for them. Both jobs list a folder's pages
 * through PagesOf and then work on the whole text of a page in memory. Cleaning cuts marked blocks
 * out and writes the result as a new file, while the page itself stays as it was. Composing finds
 * anchors by a plain text search, with no HTML parsing, and joins the entries into one text that
 * can also be written to a file.
 */
#include "kit/HelpFileTools.h"

#include <algorithm>
#include <cctype>

#include "MessageBox.h"
#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"

namespace {

// "*.htm?" as the pages were named for: ".htm" and ".htm" with one more
// character (the search's "?" always wants one, which would miss ".htm").
constexpr const char* kPageMask = "*.htm*";
bool IsPageName(const CString& name)
{
    return WildcardMatch(name, "*.htm") || WildcardMatch(name, "*.htm?");
}

CString JoinPath(const char* folder, const char* name, char separator)
{
    CString path = folder ? folder : "";
    if (path.IsEmpty())
        return name;
    return path + CString(separator) + name;
}

// The names of the pages of the folder, in the search's order.
std::vector<CString> PagesOf(const CString& folder)
{
    std::vector<CString> pages;
    BeginFileSearch(JoinPath(folder, kPageMask, '/'));
    for (CString name = NextFoundFile(nullptr, true); !name.IsEmpty();
         name = NextFoundFile(nullptr, true))
        if (IsPageName(name))
            pages.push_back(name);
    return pages;
}

// The name without its folder and without its last extension.
CString BaseNameOf(const CString& fileName)
{
    CString name = fileName;
    int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
    if (slash >= 0)
        name = name.Mid(slash + 1);
    int dot = name.ReverseFind('.');
    // A dot in first place belongs to the name, so ".htm" stays whole, while "a/page.htm" gives
    // "page".
    return dot > 0 ? name.Left(dot) : name;
}

CString SitemapEntry(const CString& name, const CString& local, bool lineBreak)
{
    CString entry = "\t<LI> <OBJECT type=\"text/sitemap\">\r\n";
    entry += "\t\t<param name=\"Name\" value=\"" + name + "\">\r\n";
    entry += "\t\t<param name=\"Name\" value=\"" + name + "\">\r\n";
    entry += "\t\t<param name=\"Local\" value=\"" + local + "\">\r\n";
    entry += "\t\t</OBJECT>";
    if (lineBreak)
        entry += "\r\n";
    return entry;
}

bool IsWordEnd(char c)
{
    return c == ' ' || c == '>' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

void CleanHtmlFolder(const char* folder)
{
    // PagesOf gathers the names before the first page is cleaned, so the copies written into the
    // same folder are not visited in this run.
    for (const CString& page : PagesOf(folder))
        CleanHtmlFile(page, folder, kVmlBlockStart, kVmlBlockEnd);
}

bool CleanHtmlFile(const char* fileName, const char* folder, const char* startMarker,
                   const char* endMarker)
{
    const CString path = JoinPath(folder, fileName, '/');
    FileFindData found;
    if (!StatPath(path, &found) || found.IsFolder()) {
        AfxMessageBox("Not found: " + path);
        return false;
    }
    CString text = ReadTextFile(path, true, true);
    const int endLength = CString(endMarker).GetLength();
    bool changed = false;
    for (;;) {
        // The search starts from the beginning again after a cut, so a marker formed by the two
        // joined ends is found too.
        int start = text.Find(startMarker);
        if (start < 0)
            break;
        int end = text.Find(endMarker, start + CString(startMarker).GetLength());
        // A block without its end marker stays in the text.
        if (end < 0)
            break;
        // With a block starting at 10 and a 12-character end marker at 50, 50 + 12 - 10 = 52
        // characters go, both markers included.
        text.Delete(start, end + endLength - start);
        changed = true;
    }
    if (!changed)
        return false;
    CString copy = path;
    int dot = copy.ReverseFind('.');
    int slash = copy.ReverseFind('/');
    // The dot must lie in the file's own name and not lead it: "a/page.htm" becomes
    // "a/page_MOD.htm", while "a.b/page" and "a/.htm" get _MOD at their end.
    if (dot > slash + 1)
        copy = copy.Left(dot) + "_MOD" + copy.Mid(dot);
    else
        copy += "_MOD";
    if (!WriteTextFile(copy, text, true)) {
        AfxMessageBox("Could not write " + copy, MB_ICONERROR);
        return false;
    }
    return true;
}

std::vector<CString> ComposeSitemapEntries(const char* fileName, const char* subfolder,
                                           const char* folder)
{
    const CString local = JoinPath(subfolder, fileName, '\\');
    const CString base = BaseNameOf(fileName);
    std::vector<CString> entries{SitemapEntry(base, local, false)};

    const CString text = ReadTextFile(JoinPath(folder, fileName, '/'), true, true);
    const CString key = " name=";
    for (int at = text.Find(key); at >= 0; at = text.Find(key, at + key.GetLength())) {
        int first = at + key.GetLength();
        int last = first;
        while (last < text.GetLength() && !IsWordEnd(text[last]))
            ++last;
        CString anchor = text.Mid(first, last - first);
        // In HTML, name=keywords belongs to a meta tag of the page, not to an anchor.
        if (anchor.IsEmpty() || anchor.CompareNoCase("keywords") == 0)
            continue;
        // For a.htm in the subfolder sub, the anchor first_step gets the name "First step" and the
        // local path sub\a.htm#first_step.
        entries.push_back(SitemapEntry(ReadableName(anchor), local + "#" + anchor, true));
    }
    return entries;
}

CString ComposeSitemapFolder(const char* folder, const char* subfolder, const char* sitemapPath)
{
    const CString pageFolder = JoinPath(folder, subfolder, '/');
    CString text;
    for (const CString& page : PagesOf(pageFolder))
        for (const CString& entry : ComposeSitemapEntries(page, subfolder, pageFolder)) {
            text += entry;
            // The page's own entry has no line end; the file needs one.
            if (entry.Right(2) != "\r\n")
                text += "\r\n";
        }
    // A failed write is reported, and the composed text is still returned.
    if (sitemapPath && *sitemapPath && !WriteTextFile(sitemapPath, text, true))
        AfxMessageBox(CString("Could not write ") + sitemapPath, MB_ICONERROR);
    return text;
}

CString ReadableName(const CString& text)
{
    CString readable = text;
    readable.Replace('_', ' ');
    if (!readable.IsEmpty())
        readable.SetAt(0, static_cast<char>(std::toupper(static_cast<unsigned char>(readable[0]))));
    return readable;
}
