/*
 * Turns a folder tree into XML by replaying a flat record of the walk. DirWalker fills a
 * two-column table with files and with PUSH and POP rows, and DirListingToXml follows these with a
 * stack of open elements. Elements are added in the order the walk met them, so the finished tree
 * is sorted before it is turned into text.
 */
#include "devtools/FolderListing.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/DirWalker.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/StringMatrix.h"
#include "foundation/TextForms.h"

namespace {

// The last component of the folder as typed, either separator counting; a
// path ending in a separator gives an empty name.
CString ListingTopName(const CString& folder)
{
    const std::string& s = folder.str();
    const size_t sep = s.find_last_of("/\\");
    return sep == std::string::npos ? folder : CString(s.substr(sep + 1));
}

CString FormatListingTime(const CTime& time)
{
    // The exception is caught here so that one file with an odd time gets an empty attribute
    // instead of ending the whole listing.
    try {
        return FormatTimestamp(time); // "%m/%d/%Y %H:%M:%S"
    } catch (const std::invalid_argument&) {
        return CString(); // no local form
    }
}

QXElement* AddListingChild(QXElement& parent, const char* elementName, const CString& name,
                           bool details)
{
    // Without details the element's text stays empty and the attribute alone carries the name.
    QXElement* child = parent.AddNewChild(elementName, details ? name : CString());
    child->AddAttr("name", name);
    return child;
}

} // namespace

QXElement MakeListingElement(const CString& elementName, const CString& nameValue)
{
    QXElement element(elementName, CString());
    element.AddAttr("name", nameValue);
    return element;
}

void AddListingFileTime(QXElement& element, const CString& filePath)
{
    element.m_text = element.GetAttr("name").c_str();
    // A time of 0 stands for one that could not be read; the attribute is added all the same, but
    // empty.
    const CTime modified = GetFileModTime(filePath.c_str());
    element.AddAttr("time", modified.GetTime() == 0 ? CString() : FormatListingTime(modified));
}

bool CompareListingElements(const QXElement& a, const QXElement& b)
{
    // Of a folder and a file, the answer is true in one direction only, which keeps the strict
    // order that std::stable_sort requires.
    if (a.GetName() != b.GetName())
        return a.GetName() == "folder";
    // Byte order of UTF-8 is the order of the characters it encodes.
    return a.GetAttr("name").view() < b.GetAttr("name").view();
}

void SortListingTree(QXElement& element)
{
    // Every level is sorted, also below a folder that holds a single
    // subfolder: the listing's order must hold throughout.
    std::stable_sort(element.m_children.begin(), element.m_children.end(),
                     [](const QXElement* a, const QXElement* b) { return CompareListingElements(*a, *b); });
    for (QXElement* child : element.m_children)
        if (child->m_children.size() > 0)
            SortListingTree(*child);
}

CString DirListingToXml(const CString& folder, const CString& outputPath, bool details,
                        DirListingOutcome* outcome)
{
    DirListingOutcome result;
    result.folderFound = !folder.IsEmpty() && IsFolder(folder);

    QXElement top = MakeListingElement("folder", ListingTopName(folder));
    if (details)
        top.m_text = ListingTopName(folder);
    if (result.folderFound) {
        CStringMatrix rows(2);
        DirWalker walker(folder, "*.*", true, &rows);
        while (walker.Step()) {
        }
        // The last entry is the folder being filled. Rows a.txt, PUSH sub, b.txt, POP put a.txt
        // and sub under top and b.txt under sub, after which top is being filled again.
        std::vector<QXElement*> open{&top};
        const int count = rows.GetRowCount();
        for (int row = 0; row < count; ++row) {
            const CString first = rows.GetAt(row, 0);
            if (first == "PUSH") {
                open.push_back(AddListingChild(*open.back(), "folder", rows.GetAt(row, 1), details));
            } else if (first == "POP") {
                // top is never popped, so open.back() stays valid even after a POP without its
                // PUSH.
                if (open.size() > 1)
                    open.pop_back();
            } else {
                QXElement* file = AddListingChild(*open.back(), "file", first, details);
                if (details)
                    AddListingFileTime(*file, rows.GetAt(row, 1));
                result.sawFile = true;
            }
        }
    }

    CString text;
    // One file anywhere is enough for a listing, and folders without files then appear in it too.
    if (result.sawFile) {
        SortListingTree(top);
        text = top.ToXmlString();
        if (!details) {
            result.written = WriteTextFile(outputPath.c_str(), text, true);
            // errno is read right after the write, before another call can change it.
            result.writeError = result.written ? 0 : errno;
        }
    }
    if (outcome)
        *outcome = result;
    // The text is returned in both forms, also when writing it failed; the outcome tells the
    // difference.
    return text;
}
