/*
 * Collects quoted literals from source text into four-column table rows, and writes such rows, or
 * a script with its texts replaced, to a file. RipLine judges one line, RipFile adds a row for
 * each line it accepts, and RipFolder runs RipFile over the files a folder walk has found. The
 * conversions to and from CSV rely on line numbers counted from 1, so the script must keep its
 * lines between the two steps. The file-writing actions return through RipperReport, which shows
 * the message and hands the same text back.
 */
#include "foundation/StringRipper.h"

#include <cerrno>
#include <cstring>
#include <set>

#include "MessageBox.h"
#include "foundation/DirWalker.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "foundation/StringSets.h"

namespace {

// Typed paths may come in the stored Windows form; one with a drive letter
// names nothing here and is refused rather than made a file named "C:\...".
CString RipperLocalPath(const CString& path)
{
    CString p = path;
    p.Trim();
    // An empty result means refused, for blank input as well as for a drive letter; callers look
    // at the typed text when they need to tell the two apart.
    if (p.IsEmpty() || HasDriveLetter(p))
        return CString();
    return FullPath(ToInternalSeparators(p));
}

CString RipperReport(const CString& text, bool ok)
{
    AppMessageBox(text, MB_OK | (ok ? MB_ICONINFORMATION : MB_ICONWARNING));
    return text;
}

CString RipperReadFailure(const CString& path)
{
    // Trim works on a copy, so the message below shows the path as it was typed.
    if (CString(path).Trim().IsEmpty())
        return RipperReport("No input file was given", false);
    return RipperReport("Could not read " + path, false);
}

// The whole output is made first; an existing file is only replaced by it.
// Answers the message: "File saved to " after a good write only.
CString RipperWriteLines(const CString& typedPath, const std::vector<CString>& lines,
                         const CString& note = CString())
{
    const CString path = RipperLocalPath(typedPath);
    if (path.IsEmpty() && CString(typedPath).Trim().IsEmpty())
        return RipperReport("No output file was given", false);
    if (path.IsEmpty())
        return RipperReport("Could not write \"" + typedPath + "\": not a file path here", false);
    // Library calls set errno on failure but do not reset it on success, so an old value could
    // otherwise be reported as the cause.
    errno = 0;
    if (!WriteTextLines(path, lines, true)) {
        // Saved at once, because building the message may itself change errno.
        const int err = errno;
        CString text = "Could not write " + path;
        if (err != 0)
            text += CString(": ") + std::strerror(err);
        return RipperReport(text, false);
    }
    return RipperReport("File saved to " + path + note, true);
}

// Names the files that could not be read, after the saved message.
CString RipperUnreadableNote(const std::vector<CString>& unreadable)
{
    if (unreadable.empty())
        return CString();
    CString note = unreadable.size() == 1 ? "\n\nThis file could not be read:"
                                          : "\n\nThese files could not be read:";
    // With 10 files all are named; with 12, ten names are followed by "...".
    constexpr size_t kListed = 10;
    for (size_t i = 0; i < unreadable.size() && i < kListed; ++i)
        note += "\n" + unreadable[i];
    if (unreadable.size() > kListed)
        note += "\n...";
    return note;
}

} // namespace

int FindStringQuote(const CString& text, int start)
{
    const int length = text.GetLength();
    // A start equal to the length is allowed: RipLine asks from one past the opening quote, which
    // may be the line's last character.
    if (start < 0 || start > length)
        return -1;
    for (;;) {
        const int p = text.Find('"', start);
        if (p < 0)
            return -1;
        // A quote in the first position has nothing before it, so it is returned before the look
        // back at p - 1.
        if (p == 0)
            return 0;
        // A quote after one backslash is escaped, but in \\" the backslash is itself escaped and
        // the quote counts. The look back goes two characters at most, and p == 1 keeps it inside
        // the text.
        if (text[p - 1] == '\\' && (p == 1 || text[p - 2] != '\\')) {
            start = p + 1;
            continue;
        }
        // Both quotes of a pair are stepped over, so the second is not taken for a quote of its
        // own.
        if (p + 1 < length && text[p + 1] == '"') {
            start = p + 2;
            continue;
        }
        return p;
    }
}

bool CStringRipper::RipLine(const CString& line, CString& literal) const
{
    if (line.IsEmpty() || line.Find('"') < 0 || IsIgnoredSourceLine(line))
        return false;
    const int opening = FindStringQuote(line, 0);
    if (opening < 0)
        return false;
    // For x = "a\"b"; the opening quote is at 4, the escaped one at 7 is passed over and the
    // closing one is at 9, so Mid takes 4 characters from position 5.
    const int closing = FindStringQuote(line, opening + 1);
    if (closing < 0)
        return false;
    const CString text = line.Mid(opening + 1, closing - opening - 1);
    if (IsIgnoredLiteral(text))
        return false;
    // Set only on success; after a false return the caller's literal is as it was.
    literal = text;
    return true;
}

bool CStringRipper::RipFile(const CString& path, CStringMatrix& result) const
{
    std::string bytes;
    if (!ReadFileContent(path, bytes))
        return false;
    const CString name = FileNameOf(path);
    CString literal;
    int number = 0;
    ForEachTextLine(bytes, [&](std::string_view text) {
        // Counted before any return, so lines that give no row still count and the number matches
        // the file. A return in here only moves on to the next line.
        ++number;
        // Most lines hold no quote: they are passed over before any copy.
        if (text.find('"') == std::string_view::npos)
            return;
        const CString line = Utf8ToAnsi(CString(text));
        if (!RipLine(line, literal))
            return;
        CString shown = line;
        // The tabs are replaced in a copy, after the literal was taken, so the literal keeps its
        // own.
        shown.Replace('\t', ' ');
        CString lineNumber;
        lineNumber.Format("%d", number);
        // Writing at the current row count appends, which lets RipFolder gather many files in one
        // table. The table needs four columns, as SetRow drops texts beyond its column count.
        result.SetRow(result.GetRowCount(), {name, lineNumber, shown, literal});
    });
    return true;
}

bool CStringRipper::RipFolder(const CString& pattern, CStringMatrix& result,
                              std::vector<CString>* unreadable) const
{
    const CString path = ToInternalSeparators(pattern);
    const CString folder = GetPathFolder(path);
    const CString masks = FileNameOf(path);
    // A pattern without a folder part is searched from the current folder.
    const CString root = folder.IsEmpty() ? GetCurrentFolder() : folder;
    if (masks.IsEmpty() || !IsFolder(root))
        return false;

    // The whole walk first: reading files as they are met would hold every
    // open folder of the walk for the length of the reading.
    CStringMatrix found(2);
    DirWalker walker(root, masks, true, &found, false, false, true, true);
    while (walker.Step()) {
    }
    int files = 0;
    for (int r = 0; r < found.GetRowCount(); ++r) {
        // The walk's table also holds PUSH and POP rows, which are not files; for the others
        // column 1 is the path to read.
        if (IsStackWord(found.GetAt(r, 0)))
            continue;
        // Unreadable files count too, so the answer is true when files matched but none could be
        // read.
        ++files;
        const CString file = found.GetAt(r, 1);
        if (!RipFile(file, result) && unreadable)
            unreadable->push_back(file);
    }
    return files > 0;
}

CString DumpQuotedStringsToFile(const CString& pattern, const CString& outPath)
{
    CStringMatrix rows(4);
    std::vector<CString> unreadable;
    if (!CStringRipper().RipFolder(pattern, rows, &unreadable))
        return RipperReport("No file to read matches " + pattern, false);
    return RipperWriteLines(outPath, rows.ToDelimitedLines('\t', nullptr),
                            RipperUnreadableNote(unreadable));
}

CString ConvertRcToCsvFile(const CString& rcPath, const CString& csvPath)
{
    const CString path = RipperLocalPath(rcPath);
    CStringMatrix rows(4);
    if (path.IsEmpty() || !CStringRipper().RipFile(path, rows))
        return RipperReadFailure(rcPath);
    // Drops the file name and the shown line. A row of "app.rc", "12", the line and "Open" becomes
    // "12,Open"; a translation added as a third cell is what CsvToRcFile looks for.
    const std::set<int> fileAndLine{0, 2};
    return RipperWriteLines(csvPath, rows.ToDelimitedLines(',', &fileAndLine));
}

CString MakeTranslatedScriptPath(const CString& scriptPath)
{
    const CFilename script(scriptPath);
    // "app.rc" becomes "app_OUT.rc" in the same folder, so the script that was read is not
    // overwritten.
    return CFilename::MakeFromParts(script.GetFolder(), script.GetBaseName() + "_OUT",
                                    script.GetExtension())
        .GetPath();
}

void ApplyTranslationRows(const CStringMatrix& rows, std::vector<CString>& lines)
{
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        const CString translation = rows.GetAt(r, 2);
        if (translation.IsEmpty())
            continue;
        const int k = StrToInt(rows.GetAt(r, 0)) - 1;
        if (k < 0 || k >= static_cast<int>(lines.size()))
            continue;
        // Rows for the same line build on each other: "A B" with A to B and then B to C ends as "C
        // C".
        StrReplaceAll(lines[static_cast<size_t>(k)], rows.GetAt(r, 1), translation);
    }
}

CString CsvToRcFile(const CString& scriptPath, const CString& csvPath)
{
    const CString script = RipperLocalPath(scriptPath);
    const CString csv = RipperLocalPath(csvPath);
    std::vector<CString> csvLines;
    if (csv.IsEmpty() || !ReadTextLinesChecked(csv, true, csvLines))
        return RipperReadFailure(csvPath);
    std::vector<CString> lines;
    if (script.IsEmpty() || !ReadTextLinesChecked(script, true, lines))
        return RipperReadFailure(scriptPath);
    CStringMatrix rows(3);
    // LoadLines leaves out blank lines and those starting with "*", which does not shift anything,
    // since each row carries its own line number.
    rows.LoadLines(csvLines, ",");
    ApplyTranslationRows(rows, lines);
    return RipperWriteLines(MakeTranslatedScriptPath(script), lines);
}

CString ListExtResourceStrings()
{
    constexpr int kFirstExtString = 40000;
    constexpr int kLastExtString = 40663;
    std::vector<CString> lines;
    for (int id = kFirstExtString; id <= kLastExtString; ++id) {
        CString text = LoadResString(id);
        // Texts on a single line are left out along with ids that give no text.
        if (text.IsEmpty() || text.FindOneOf("\r\n") < 0)
            continue;
        // The breaks are written out as escapes so that each text stays on one line of the list,
        // whose entries are themselves joined with CR LF.
        text.Replace("\n", "\\n");
        text.Replace("\r", "\\r");
        CString line;
        line.Format("%d\t", id);
        lines.push_back(line + text);
    }
    return JoinWithSeparator(lines, "\r\n");
}
