/*
 * Puts together catalogue and chooser XML, sorted text copies and shell commands for copying
 * files. PlanFileListCopies decides which file goes where and checks that the sources exist;
 * FileCopyCommands just renders those steps, so no file is copied here. WriteSortedTextCopy is the
 * one function that writes a file.
 */
#include "devtools/CatalogText.h"

#include <algorithm>
#include <string>

#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextEncoding.h"

CString WebCatalogText(const CString& folderName, const CString& address,
                       const std::vector<CString>& pieces)
{
    CString text = XmlDeclaration() + "\r\n";
    // Name and address are escaped here, but the pieces are appended as they stand and must
    // already be valid XML.
    text += "<folder name=\"" + XmlEscapeValue(folderName) + "\"> " + XmlEscapeValue(address) + "\r\n";
    for (const CString& piece : pieces)
        text += piece + "\r\n";
    text += "</folder>";
    return text;
}

CString DiscChooserText(const CString& chooserXml, const CString& discFolder)
{
    CString text = XmlDeclaration() + "\r\n" + chooserXml;
    if (discFolder.IsEmpty())
        return text;
    // The folder item's own path is written in the stored form, the texts of
    // layout headers as their authors typed them: both name the disc.
    const CString folder = RemoveTrailingBackslash(discFolder);
    const CString stored = ToStoredPath(folder);
    StrReplaceAll(text, folder, "Layouts");
    if (stored != folder)
        StrReplaceAll(text, stored, "Layouts");
    return text;
}

bool WriteSortedTextCopy(const CString& input, const CString& output)
{
    std::vector<CString> lines = ReadTextLines(input.c_str(), true);
    if (lines.empty())
        return false;
    for (CString& line : lines) {
        const size_t lead = line.str().find_first_not_of(' ');
        // A line of nothing but spaces becomes empty and sorts to the front; without this test
        // substr would throw on npos. Tabs are not stripped.
        line = lead == std::string::npos ? CString() : CString(line.str().substr(lead));
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const CString& a, const CString& b) { return a.str() < b.str(); });
    return WriteTextLines(output.c_str(), lines, true);
}

namespace {

// The line with '/' separators, for the prefix tests.
bool ListLineStartsWith(const CString& line, const char* prefix)
{
    return StrStartsWith(ToInternalSeparators(line), prefix, true);
}

CString ShellQuoted(const CString& text)
{
    std::string out = "'";
    for (const char c : text.str()) {
        // Inside single quotes the shell takes all characters literally except the quote itself,
        // so each one closes the string, adds an escaped quote and opens it again: it's becomes
        // 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += '\'';
    return CString(out);
}

} // namespace

std::vector<FileCopyStep> PlanFileListCopies(const std::vector<CString>& lines,
                                             const CString& baseFolder, const CString& listFolder,
                                             const CString& webSiteRoot)
{
    std::vector<FileCopyStep> steps;
    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 2 && webSiteRoot.IsEmpty())
            break;
        for (const CString& line : lines) {
            if (line.IsEmpty())
                continue;
            const CString source = FullPathIn(baseFolder, ToInternalSeparators(line));
            // Existence is checked while planning, so a file made later, even by an earlier copy
            // step, is not picked up.
            if (source.IsEmpty() || !IsExistingFile(source))
                continue;
            const bool goods = ListLineStartsWith(line, "../Goods");
            CString target;
            if (pass == 1) {
                // Such a line yields a step in pass 2 alone: ".\b.kzm" goes to the web site root
                // and nowhere else.
                if (ListLineStartsWith(line, "./"))
                    continue;
                target = FullPathIn(listFolder, goods ? "Goods" : "..");
            } else {
                target = goods ? FullPathIn(webSiteRoot, "../Goods") : FullPath(webSiteRoot);
            }
            steps.push_back({source, target});
        }
    }
    return steps;
}

CString FileCopyCommands(const std::vector<FileCopyStep>& steps)
{
    CString text;
    // -p keeps the file's time and mode, and -- ends the options, so a path that begins with '-'
    // is still read as a path.
    for (const FileCopyStep& step : steps)
        text += "cp -p -- " + ShellQuoted(step.source) + " " + ShellQuoted(AddTrailingBackslash(step.targetFolder)) +
                "\r\n";
    return text;
}
