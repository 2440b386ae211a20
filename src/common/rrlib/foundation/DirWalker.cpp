/*
 * Walks a folder tree with an explicit stack of levels instead of recursion, so that the walk can
 * stop at each file and go on at the next Step. NextEntry yields the next match of the top level,
 * mask by mask; Step opens a level for a folder, drops the level when it runs out, and returns on
 * a file that passes the filters. The table rows are written along the way, in walking order. The
 * free functions at the end are text tests, the first of which Step uses on file names.
 */
#include "foundation/DirWalker.h"

#include <cctype>
#include <cstdio>

#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "foundation/Tokenizer.h"

DirWalker::DirWalker(const char* root, const char* masks, bool enterSubfolders, CStringMatrix* table,
                     bool removeFound, bool onlyLNumbered, bool skipUnderscore, bool dropEmptyFolders)
    : m_masks(masks),
      m_table(table),
      m_removeFound(removeFound),
      m_onlyLNumbered(onlyLNumbered),
      m_skipUnderscore(skipUnderscore),
      m_dropEmptyFolders(dropEmptyFolders),
      m_enterSubfolders(enterSubfolders)
{
    // Folders have no dot in their names; "*." finds them.
    if (enterSubfolders && m_masks.CompareNoCase("*.*") != 0)
        m_masks += ",*.";
    // Ends in a separator, so RelativePath gets its result by cutting this many characters off the
    // full path.
    m_root = AddTrailingBackslash(FullPath(CString(root)));
    OpenLevel(CString(root));
}

DirWalker::~DirWalker()
{
    // Deepest folder first; a deque by itself promises no order for destroying its elements.
    while (!m_levels.empty())
        m_levels.pop_back();
}

void DirWalker::OpenLevel(const CString& folder)
{
    auto level = std::make_unique<DirWalkerLevel>();
    // A subfolder is resolved against the level above, so this must be read before the new level
    // is pushed.
    const CString base = m_levels.empty() ? CString() : m_levels.back()->folder;
    const CString full = base.IsEmpty() ? FullPath(folder) : FullPathIn(base, folder);
    level->folder = AddTrailingBackslash(full);
    level->entered = !full.IsEmpty() && IsFolder(full);
    // Every level starts over with the whole mask list: of "*.txt,*." it searches "*.txt" first
    // and keeps "*." for later.
    const int sep = m_masks.FindOneOf(",;");
    if (sep < 0) {
        level->currentMask = m_masks;
    } else {
        level->currentMask = m_masks.Left(sep);
        level->masksLeft = m_masks.Mid(sep + 1);
    }
    level->currentMask.Trim();
    m_levels.push_back(std::move(level));
}

DirWalker::Entry DirWalker::NextEntry(DirWalkerLevel& level)
{
    if (!level.entered || level.done)
        return Entry::None;
    for (;;) {
        if (!level.searching) {
            level.entries = FindMatchingEntries(level.folder, level.currentMask);
            level.next = 0;
            level.searching = true;
        }
        if (level.next >= level.entries.size()) {
            // This mask is used up; with the flag cleared, the next turn of the loop searches
            // again with the mask taken below.
            level.searching = false;
            level.entries.clear();
            CString mask;
            if (!SplitToken(mask, level.masksLeft, ",;")) {
                // Finished for good: a further Step must not start over.
                level.done = true;
                return Entry::None;
            }
            level.currentMask = mask;
            continue;
        }
        level.current = level.entries[level.next++];
        const CString& name = level.current.name;
        if (name == "." || name == "..")
            continue;
        if (level.current.IsFolder())
            return Entry::Folder;
        // Entries that are neither folders nor have a dot in their name, which "*." can bring in,
        // are passed over.
        if (name.Find('.') >= 0)
            return Entry::File;
    }
}

void DirWalker::AddRow(const CString& a, const CString& b)
{
    // Taken once, before the first cell is written, so that both cells land in the same new row.
    const int row = m_table->GetRowCount();
    m_table->SetAt(row, 0, a);
    m_table->SetAt(row, 1, b);
}

bool DirWalker::Step()
{
    for (;;) {
        DirWalkerLevel& level = *m_levels.back();
        const Entry e = NextEntry(level);
        if (e == Entry::None) {
            // The root level is never popped: CurrentPath still needs a last level, and a further
            // Step finds it finished and answers false again.
            if (m_levels.size() == 1)
                return false;
            m_levels.pop_back();
            if (m_table) {
                const int last = m_table->GetRowCount() - 1;
                // A PUSH in the last row means the folder added nothing, so it goes instead of
                // getting a POP. This works upwards: if a holds only an empty b, dropping b's row
                // leaves a's PUSH last, and that is dropped when a ends.
                if (m_dropEmptyFolders && last >= 0 && m_table->GetAt(last, 0) == "PUSH")
                    m_table->RemoveRow(last);
                else
                    AddRow("POP", "");
            }
            continue;
        }
        const CString name = level.current.name;
        if (e == Entry::Folder) {
            // Neither recorded nor entered, so everything below such a folder is left out too.
            if (m_skipUnderscore && name[0] == '_')
                continue;
            if (m_table)
                AddRow("PUSH", m_enterSubfolders ? name : level.folder + name);
            // The next turn reads from the new level. This one keeps its position in entries and
            // resumes there once the subfolder is popped.
            if (m_enterSubfolders)
                OpenLevel(name);
            continue;
        }
        if (!m_table)
            return true;
        const CString path = level.folder + name;
        // In this mode files take rows away: the full path is looked up in column 1, and the file
        // is reported even when no row held it. The name filters below are not reached.
        if (m_removeFound) {
            const int row = m_table->FindRow(1, path);
            if (row >= 0)
                m_table->RemoveRow(row);
            return true;
        }
        if (m_onlyLNumbered && !StartsWithLNumber(name))
            continue;
        if (m_skipUnderscore && name[0] == '_')
            continue;
        AddRow(name, path);
        return true;
    }
}

CString DirWalker::CurrentPath() const
{
    const DirWalkerLevel& level = *m_levels.back();
    return level.folder + level.current.name;
}

CString DirWalker::RelativePath() const
{
    return CurrentPath().Mid(m_root.GetLength());
}

bool StartsWithLNumber(const CString& text)
{
    if (text.GetLength() < 3 || (text[0] != 'L' && text[0] != 'l'))
        return false;
    const CString two = text.Mid(1, 2);
    // Only digits, signs and points may start the number ("Lin" is no infinity).
    const char c = two[0];
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == ' ' ||
          c == '\t'))
        return false;
    int i = 0;
    double d = 0;
    // The second try is for numbers that start with a point: "L12.dat" passes by %d, "L.5" fails
    // there but passes by %lf, and "L-x" fails both.
    return std::sscanf(two, "%d", &i) == 1 || std::sscanf(two, "%lf", &d) == 1;
}

bool IsIgnoredSourceLine(const CString& line)
{
    CString t = line;
    t.Trim();
    // The '#' is looked for first: the case-blind search is the slow part.
    return (t.Find('#') >= 0 && StrContains(t, "#include", true)) || StrStartsWith(t, "TRACE", true) ||
           StrStartsWith(t, "//") || StrContains(t, "AddTag") || StrContains(t, "FindTag") ||
           StrStartsWith(t, "FONT") || StrContains(t, "GetLabel()") || StrStartsWith(t, "QXElement") ||
           StrContains(t, "ProfileString");
}

bool IsIgnoredLiteral(const CString& text)
{
    CString t = text;
    t.Trim();
    // The length counts after trimming: " ab " has two characters left and is ignored, while
    // "Open" has four and goes on to the prefix tests.
    if (t.GetLength() < 4 || t.Find('\\') >= 0)
        return true;
    for (const char* prefix : {".", "*", "%", ",", "http", "IDR", "res\\"}) {
        if (StrStartsWith(t, prefix, true))
            return true;
    }
    return t == "\\000";
}
