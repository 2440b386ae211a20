/*
 * Builds the entries of an HTML help index from a folder of help pages. ProcessHelpBookmarks goes
 * through a fixed list of subfolders, CollectHtmlBookmarks picks the pages of each, and
 * IndexHtmlFileBookmarks adds one entry for the page and one per name found in its text. All of
 * them append to the same HelpIndexEntries without clearing it, so the caller passes a fresh one.
 */
#include "devtools/HelpBookmarks.h"

#include <algorithm>

#include "devtools/PictureTools.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/StringHelpers.h"
#include "foundation/Tokenizer.h"
#include "kit/HelpFileTools.h"

namespace devimg {

namespace {

bool IsHelpPageName(const CString& name)
{
    return StrEndsWith(name, ".htm", true) || StrEndsWith(name, ".html", true);
}

} // namespace

const std::vector<CString>& HelpSourceSubfolders()
{
    // The empty name stands for the source folder itself and comes first, so its pages lead the
    // index.
    static const std::vector<CString> subfolders = {
        "",           "Scenery",  "Quorvelind", "DialogPages", "Ops",     "Modules",
        "Scripting6", "Update70", "Update71",   "Update80",    "Update83"};
    return subfolders;
}

CString HelpIndexEntry(const CString& name, const CString& local)
{
    return "\t<LI> <OBJECT type=\"text/sitemap\">\n\t\t<param name=\"Name\" value=\"" + name +
           "\">\n\t\t<param name=\"Local\" value=\"" + local + "\">\n\t\t</OBJECT>";
}

void IndexHtmlFileBookmarks(const CString& folder, const CString& fileName,
                            const CString& subfolder, HelpIndexEntries& out)
{
    // The index keeps its local paths in the stored form, with '\'.
    const CString local = subfolder.IsEmpty() ? fileName : subfolder + "\\" + fileName;
    // The page is entered and counted before its text is read, so a page without bookmarks still
    // has an entry.
    out.entries.push_back(HelpIndexEntry(BaseNameOfPath(fileName), local));
    ++out.pages;
    const CString text = ReadTextFile(AddTrailingBackslash(folder) + fileName, false, true);
    const std::string& s = text.str();
    const std::string marker = " name=";
    // This is a plain text search, not HTML parsing: the name attribute of whatever tag matches,
    // as long as it is lower case and follows a space. The keywords name is left out below.
    for (size_t at = s.find(marker); at != std::string::npos; at = s.find(marker, at + 1)) {
        const size_t from = at + marker.size();
        CString rest(s.substr(from, at + 50));
        CString token;
        if (!SplitToken(token, rest, " >") || token.IsEmpty() || StrEqual(token, "keywords", true))
            continue;
        const CString title = ReadableName(token);
        // The link keeps the raw token while the title is its readable form. Token yards in
        // Ops\main.htm gives the local path Ops\main.htm#yards. A repeated title gets another
        // entry but is added to names once.
        out.entries.push_back(HelpIndexEntry(title, local + "#" + token));
        if (std::find(out.names.begin(), out.names.end(), title) == out.names.end())
            out.names.push_back(title);
    }
}

bool CollectHtmlBookmarks(const CString& folder, const CString& subfolder, HelpIndexEntries& out)
{
    const CString dir = subfolder.IsEmpty() ? folder : AddTrailingBackslash(folder) + subfolder;
    if (dir.IsEmpty() || !IsFolder(dir))
        return false;
    for (const FileFindData& entry : FindMatchingEntries(dir, "*")) {
        if (entry.IsFolder() || !IsHelpPageName(entry.name) ||
            StrStartsWith(entry.name, "readme", true))
            continue;
        IndexHtmlFileBookmarks(dir, entry.name, subfolder, out);
    }
    return true;
}

bool ProcessHelpBookmarks(const CString& folder, HelpIndexEntries& out)
{
    if (folder.IsEmpty() || !IsFolder(folder))
        return false;
    // The result is ignored on purpose: a listed subfolder that does not exist is passed over, and
    // only a missing main folder fails.
    for (const CString& subfolder : HelpSourceSubfolders())
        CollectHtmlBookmarks(folder, subfolder, out);
    return true;
}

} // namespace devimg
