/*
 * Runs batch jobs over folders of .kzm layouts and over the loaded car and load data, each handing
 * back its report as text. The folder jobs take their files from CollectBatchFiles and handle them
 * one at a time, so a file that cannot be read becomes a line in the report and the run goes on.
 * Extracting notes is the job that rewrites layouts: TakeLayoutNoteText finds the note,
 * ApplyNoteRules shortens it, and the document is rebuilt around it. The data listings come out
 * empty, or with an empty column, where a manager is absent.
 */
#include "devtools/LayoutBatchRoutines.h"

#include <filesystem>
#include <string>

#include "foundation/DirWalker.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "foundation/Tokenizer.h"
#include "foundation/WindowPlacement.h"
#include "script/ScrStatement.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "track/LayoutHeader.h"
#include "track/LayoutUnits.h"
#include "trains/AarCodes.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarMgrEx.h"
#include "trains/CartypeEx.h"
#include "trains/LoadManager.h"

namespace {

// "/a/b/Yards/x.kzm" gives "Yards".
CString LastFolderOf(const CString& path)
{
    const std::filesystem::path p(ToInternalSeparators(path).c_str());
    return CString(p.parent_path().filename().string().c_str());
}

bool ContainsNoCase(const CString& text, const CString& part)
{
    // MakeUpper changes a string in place, so both sides are copied first.
    CString a = text, b = part;
    a.MakeUpper();
    b.MakeUpper();
    return a.Find(b) >= 0;
}

// Track lines, rails, ties and roadbed off, the background on.
constexpr int32_t kNoteTrackBits = 0x2 | 0x8 | 0x400 | 0x800;
constexpr int32_t kNoteBackgroundBit = 0x4;

CString ScriptsSection()
{
    return LoadResString(40508, "scripts");
}

// One text line per table row, its cells separated by tabs.
CString TableAsTabText(const CStringMatrix& table)
{
    CString out;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        for (int c = 0; c < table.GetColumnCount(); ++c) {
            if (c > 0)
                out += "\t";
            out += table.GetAt(r, c);
        }
        out += "\r\n";
    }
    return out;
}

} // namespace

// --- folder walks

std::vector<BatchFile> CollectBatchFiles(const CString& root, const char* mask)
{
    CStringMatrix rows(2);
    DirWalker walker(root, mask, true, &rows, false, false, true, true);
    while (walker.Step()) {
    }
    std::vector<BatchFile> files;
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        const CString name = rows.GetAt(r, 0);
        // These rows mark entering and leaving a folder. A flat list can drop them because the
        // second column already holds each file's path.
        if (name.CompareNoCase("PUSH") == 0 || name.CompareNoCase("POP") == 0)
            continue;
        files.push_back({name, rows.GetAt(r, 1)});
    }
    return files;
}

// --- "List car colls in layouts"

CString PathAfterMarkerFolder(const CString& path, const CString& marker)
{
    const int at = path.Find(marker);
    if (at < 0)
        return path;
    // Skips the marker and the separator after it, then drops the file name: with marker
    // "Cartypes/Premium", "/d/Cartypes/Premium/Set1/x.dat" leaves "Set1/x.dat" and gives "Set1". A
    // file directly in the marker folder has no separator left and gives its own name.
    const CString rest = path.Mid(at + marker.GetLength() + 1);
    const int slash = std::max(rest.ReverseFind('/'), rest.ReverseFind('\\'));
    return slash < 0 ? rest : rest.Left(slash);
}

void AddCollectionStatusRow(CStringMatrix& table, const CString& collection,
                            const CString& fileName, const CString& folderName)
{
    if (table.GetColumnCount() < 5)
        table.SetColumnCount(5);
    // A collection gets one row per table, whatever its case, and the row keeps the file that
    // named it first.
    for (int r = 0; r < table.GetRowCount(); ++r)
        if (table.GetAt(r, 0).CompareNoCase(collection) == 0)
            return;
    // A status left empty means that the collection was found and its path holds no "Premium".
    CString status, subfolder;
    const CarMgrEx* mgr = GetCarMgr();
    const CarCollectionEx* found = mgr ? mgr->FindCollectionByName(collection, true) : nullptr;
    if (!found) {
        status = "NOT FOUND";
    } else if (ContainsNoCase(found->GetFilePath(), "Premium")) {
        status = "PREMIUM";
        subfolder = PathAfterMarkerFolder(ToInternalSeparators(found->GetFilePath()), "Cartypes/Premium");
    }
    table.SetRow(table.GetRowCount(), {collection, fileName, folderName, status, subfolder});
}

void ListCollectionsOfLayoutText(const CString& text, const CString& fileName,
                                 const CString& folderName, CStringMatrix& table)
{
    const CString car = "<car t", key = "collname=\"";
    // This is a plain text search, not an XML parse, so it also works on a text that would not
    // parse. Each round goes on one character after the last tag found.
    for (int at = text.Find(car); at >= 0; at = text.Find(car, at + 1)) {
        const int attr = text.Find(key, at);
        // With no attribute from here to the end of the text, no later tag can have one either, so
        // the whole scan ends. The same holds for a missing closing quote.
        if (attr < 0)
            break;
        const int start = attr + key.GetLength();
        const int end = text.Find('"', start);
        if (end < 0)
            break;
        AddCollectionStatusRow(table, text.Mid(start, end - start), fileName, folderName);
    }
}

CString ListLayoutCollectionsInFolder(const CString& folder)
{
    CString out;
    for (const BatchFile& f : CollectBatchFiles(folder, "*.kzm")) {
        const CString text = ReadTextFile(f.path, true, true);
        if (text.IsEmpty()) {
            out += "Cannot read " + f.path + "\r\n";
            continue;
        }
        // A new table for each file means that repeats are dropped within one layout, while the
        // next layout lists the same collection again.
        CStringMatrix table(5);
        ListCollectionsOfLayoutText(text, f.name, LastFolderOf(f.path), table);
        out += TableAsTabText(table);
    }
    return out;
}

// --- "Extract notes"

CString ApplyNoteRules(const CString& note, StringVector& fromLines)
{
    CString result = note;
    const int from = note.Find("\r\nFrom ");
    const int press = note.Find("\r\nPress ");
    // Both markers are needed for any cut; a note with just one of them is only trimmed.
    if (from >= 0 && press >= 0) {
        if (from < press) {
            // The 2 skips the CR LF in front of "From". In "Hi\r\nFrom Bob\r\nPress F1" from is 2
            // and press is 12, so 8 characters from position 4 give "From Bob".
            const CString line = note.Mid(from + 2, press - from - 2);
            // fromLines is shared by all files of a run, so a line that many layouts repeat is
            // collected once.
            bool known = false;
            for (const CString& l : fromLines)
                known = known || l == line;
            if (!known)
                fromLines.push_back(line);
        }
        result = note.Left(press);
        if (!result.IsEmpty())
            result = result.Left(result.GetLength() - 1);
    }
    result.Trim();
    return result;
}

CString TakeLayoutNoteText(Layout& layout)
{
    TScriptMgr& scripts = layout.GetScripts();
    const int index = scripts.FindDefaultScript();
    TScript* script = scripts.GetAt(index);
    // With no default script to search, the layout's own description serves as the note.
    if (!script)
        return layout.GetDescription();
    script->CompileText(true);
    // The first note statement that still has text after unquoting wins. If there is none, the
    // script stays in place and the answer is empty.
    for (const ScrStatement& statement : script->statements) {
        if (statement.entry.cmdId != SCR_CMD_NOTE)
            continue;
        std::string text(statement.GetArgument().c_str());
        StdStrUnquote(text);
        if (text.empty())
            continue;
        // The whole script goes, not just its note statement. The text was copied out beforehand
        // and the function returns at once, because the loop must not touch the statements of a
        // removed script.
        scripts.RemoveScript(script->number);
        return CString(text.c_str());
    }
    return CString();
}

NoteExtraction ExtractNoteOfLayoutFile(const CString& path, StringVector& fromLines,
                                       CString& problem)
{
    const CString text = ReadTextFile(path, false, false);
    if (text.IsEmpty()) {
        problem = "Cannot read " + path;
        return NoteExtraction::Unreadable;
    }
    Layout layout;
    layout.SetFilePath(path);
    QXElement root;
    try {
        // A document that cannot be parsed throws; the exception becomes the problem text here, so
        // the file stays as it was and the batch goes on.
        ReadLayoutDocument(layout, root, text, path);
    } catch (const std::exception& e) {
        problem = path + ": " + e.what();
        return NoteExtraction::Unreadable;
    }
    const CString section = ScriptsSection();
    // The scripts have to be loaded before TakeLayoutNoteText can look for the default one.
    if (QXElement* stored = root.FindChild(section))
        layout.GetScripts().SerializeXml(*stored, true);

    // This must come before anything is written into the new document: it may remove a script, and
    // the scripts section below has to be saved without it.
    const CString note = ApplyNoteRules(TakeLayoutNoteText(layout), fromLines);
    // An empty note does not wipe out the description the layout already had.
    if (!note.IsEmpty())
        layout.SetDescription(note);

    // The sections as the document writes them, the other ones as read.
    QXElement out;
    // The new document starts empty, so a section that is neither written nor copied into it below
    // is gone once the file is replaced.
    layout.WriteXml(out, path);
    WinPlacement placement;
    int32_t bits = 0;
    placement.ReadXml(root.FindChild("winview"), bits);
    // Clears the four track bits, sets the background bit and leaves the others as read: 0xC0B
    // without 0xC0A is 0x1, and with 0x4 added it is 0x5.
    bits = (bits & ~kNoteTrackBits) | kNoteBackgroundBit;
    QXElement winview;
    const StoredPlacementView view(placement);
    out.AddChildCopy(placement.WriteXml(winview, view, bits, placement.m_fit, false));
    if (const QXElement* modules = root.FindChild("modules"))
        out.AddChildCopy(*modules);
    // If the removed note script was all there was to save, the section is left out altogether.
    if (layout.GetScripts().HasSomethingToSave())
        layout.GetScripts().SerializeXml(*out.AddNewChild(section), false);
    for (const char* name : {"variables", "Notes"})
        if (const QXElement* kept = root.FindChild(name))
            out.AddChildCopy(*kept);

    std::error_code ec;
    if (!WriteFileSafely(path.c_str(), ComposeLayoutFileText(out), &ec)) {
        problem = "Cannot save " + path + ": " + CString(ec.message().c_str());
        return NoteExtraction::SaveFailed;
    }
    return NoteExtraction::Saved;
}

CString ExtractNotesInFolder(const CString& folder,
                             const std::function<bool(const CString& path)>& leaveAlone)
{
    StringVector fromLines;
    CString problems, skipped;
    int saved = 0;
    for (const BatchFile& f : CollectBatchFiles(folder, "*.kzm")) {
        // leaveAlone may be empty, which means that no file is spared; calling an empty
        // std::function would throw, hence the first test.
        if (leaveAlone && leaveAlone(f.path)) {
            skipped += "Open in the program, left alone: " + f.path + "\r\n";
            continue;
        }
        CString problem;
        // Each result other than Saved comes with a problem text, so a failure always leaves a
        // line in the report.
        if (ExtractNoteOfLayoutFile(f.path, fromLines, problem) == NoteExtraction::Saved)
            ++saved;
        else
            problems += problem + "\r\n";
    }
    CString out;
    out.Format("%d layouts saved\r\n", saved);
    out += skipped + problems;
    for (const CString& line : fromLines)
        out += line + "\r\n";
    return out;
}

// --- thumbnails and the gallery

CString LayoutThumbnailFileOf(const CString& layoutPath)
{
    CString out = layoutPath;
    // The exact lower-case ".kzm" is replaced, so "a/x.kzm" gives "a/x_t.jpg" and a path without
    // it comes back unchanged.
    out.Replace(".kzm", "_t.jpg");
    return out;
}

bool IsSameLayoutFamily(const CString& a, const CString& b)
{
    CString x = a, y = b;
    // The marks are removed wherever they stand and case is ignored at the end, so "yard_k2_t.jpg"
    // and "Yard_t.jpg" are one family.
    for (const char* mark : {"_kx", "_k2", "_k3"}) {
        x.Replace(mark, "");
        y.Replace(mark, "");
    }
    return x.CompareNoCase(y) == 0;
}

CString GetLayoutIntroText(const CString& fileText)
{
    const CString open = "<intro><![CDATA[", close = "]]></intro>";
    const int at = fileText.Find(open);
    if (at <= 0)
        return CString();
    const int start = at + open.GetLength();
    const int end = fileText.Find(close, start);
    // An intro that is opened but not closed counts as none, rather than running to the end of the
    // file.
    if (end < 0)
        return CString();
    CString intro = fileText.Mid(start, end - start);
    // The intro is shown in a table cell, where HTML would fold plain line breaks into spaces.
    intro.Replace("\r\n", "<br />");
    return intro;
}

CString CutAtRuleLine(const CString& text)
{
    // The '=' rule is tried first and wins even when a '-' rule stands earlier: "a-----b=====c"
    // gives "a-----b". A rule at position 0 does not cut, so the text is not emptied by it.
    for (const char* rule : {"=====", "-----"}) {
        const int at = text.Find(rule);
        if (at > 0)
            return text.Left(at);
    }
    return text;
}

CString FormatGalleryRow(const CString& layoutPath, const LayoutFileInfo& header,
                         const CString& intro, const CString& webPath)
{
    const std::filesystem::path p(ToInternalSeparators(layoutPath).c_str());
    const CString base(p.stem().string().c_str());
    CString address, image, row;
    // webPath is put directly before the folder name and must bring its own trailing slash: "w/"
    // with "/a/Yards/x.kzm" gives "w/Yards/x_t.jpg".
    address.Format("%s%s/%s_t.jpg", webPath.c_str(), LastFolderOf(layoutPath).c_str(), base.c_str());
    image.Format("<img src=\"%s\" width=\"300\">", address.c_str());
    const CString size = FormatLayoutSize(header.width, header.height, header.scale, true);
    row.Format("<!-------------------->\n<tr>\n\t<td class=\"col1style\">%s</td>\n"
               "\t<td class=\"col2style\">%s</td>\n\t<td class=\"col3style\">%s</td>\n"
               "\t<td class=\"col4style\">%s</td>\n</tr>\n<!-------------------->",
               header.name.c_str(), size.c_str(), intro.c_str(), image.c_str());
    return row;
}

CString MakeGalleryRow(const CString& layoutPath, const CString& webPath)
{
    LayoutFileInfo header;
    // The empty row is the sign of failure that MakeLayoutGalleryRows turns into a "Cannot read"
    // line.
    if (!ReadLayoutHeader(layoutPath, header))
        return CString();
    // By the time of the cut the line breaks are already tags, so an intro cut at a rule line can
    // end in "<br />".
    const CString intro = CutAtRuleLine(GetLayoutIntroText(ReadTextFile(layoutPath, true, true)));
    return FormatGalleryRow(layoutPath, header, intro, webPath);
}

CString MakeLayoutGalleryRows(const CString& folder, const CString& webPath)
{
    CString out, last;
    // The walk goes over thumbnails and works back to the layouts, so a layout without a picture
    // gets no row.
    for (const BatchFile& f : CollectBatchFiles(folder, "*_t.jpg")) {
        // Only the last file kept is compared, so a family is folded into one row when its files
        // follow each other in the walk. The first one met stands for the rest.
        if (!last.IsEmpty() && IsSameLayoutFamily(f.name, last))
            continue;
        last = f.name;
        CString layoutPath = f.path;
        layoutPath.Replace("_t.jpg", ".kzm");
        const CString row = MakeGalleryRow(layoutPath, webPath);
        if (row.IsEmpty())
            out += "Cannot read " + layoutPath + "\r\n";
        else
            out += row + "\n";
    }
    return out;
}

// --- listings of the loaded data

CString ListAllCartypeNames()
{
    CString out;
    CarMgrEx* mgr = GetCarMgr();
    const CString typesFolder = GetAppDataFolder() + "/Cartypes";
    // The manager is tested in the loop condition, so without one the list is simply empty.
    for (int i = 0; mgr && i < mgr->GetCollectionCount(); ++i) {
        CarCollectionEx* coll = mgr->GetCollection(i);
        // A collection that cannot be loaded is skipped without a line in the result, as are those
        // that hold loads.
        if (!coll || !coll->EnsureLoaded(nullptr) || coll->IsLoadCollection())
            continue;
        CString file = coll->GetFilePath();
        // A path below the types folder keeps its leading separator, as in "/Sub/x.dat"; one
        // outside it stays whole.
        file.Replace(typesFolder.c_str(), "");
        for (int t = 0; t < coll->GetCount(); ++t) {
            const CartypeEx* type = coll->GetCartype(t);
            if (type)
                out += type->name + "\t" + type->aar + "\t" + coll->name + "\t" + file + "\r\n";
        }
    }
    return out;
}

CString ListDuplicateCollections()
{
    CString out;
    const CarMgrEx* mgr = GetCarMgr();
    for (int i = 0; mgr && i < mgr->GetCollectionCount(); ++i) {
        const CarCollectionEx* coll = mgr->GetCollection(i);
        if (!coll)
            continue;
        std::vector<int> indexes;
        // Each collection gets a line, not just the repeated ones. Several indexes behind a name
        // show that it is shared, and such a name has a line for each collection that bears it.
        mgr->FindCollectionsMatching(coll->name, indexes, true, CString());
        out += coll->name;
        for (const int index : indexes) {
            CString number;
            number.Format("\t%d", index);
            out += number;
        }
        out += "\r\n";
    }
    return out;
}

LoadCollectionMode AarListingMode(const CString& modeText)
{
    if (modeText.CompareNoCase("CC") == 0)
        return LoadCollectionMode::AllWithLarge;
    if (modeText.CompareNoCase("NC") == 0)
        return LoadCollectionMode::NoLarge;
    // Any other text, an empty one included, selects this mode.
    return LoadCollectionMode::All;
}

CString ListLoadsForEveryAar(const CString& modeText)
{
    const LoadCollectionMode mode = AarListingMode(modeText);
    CString out;
    const AARTypesMgrEx* codes = GetAarTypesManager();
    if (!codes)
        return out;
    for (const AarTypeRow& row : codes->Rows()) {
        const StringVector loads = CollectLoadNamesForAar(row.code, false, false, mode);
        // Codes without a load are left out instead of giving an empty line.
        if (!loads.empty())
            out += row.code + "\t" + JoinStrings(loads, ",", false) + "\r\n";
    }
    return out;
}

CString QuoteCsvFields(const CString& line)
{
    CString rest = line, field, out;
    // Four fields come out whatever the line holds: missing ones are empty and those beyond the
    // fourth are dropped.
    for (int i = 0; i < 4; ++i) {
        // Cleared each round so that a field from the previous one cannot be repeated once the
        // line has run out.
        field.Empty();
        SplitToken(field, rest, ",");
        if (i > 0)
            out += ",";
        out += QuoteString(field);
    }
    return out;
}

CString QuoteCsvFileFields(const CString& path)
{
    CString out;
    for (const CString& line : ReadTextLines(path.c_str(), true))
        out += QuoteCsvFields(line) + "\r\n";
    return out;
}

CString ListLoadNamesWithCollections()
{
    CString out;
    LoadManager* loads = GetLoadManager();
    for (const CString& name : CollectAllLoadNames(false)) {
        if (!name.IsEmpty() && name[0] == '$')
            continue; // a collection's header
        // Reset for each name, so that a load that is not found gets an empty second column and
        // not the collection of the load before it.
        CarCollectionEx* coll = nullptr;
        if (loads)
            loads->FindLoad(name, &coll);
        out += name + "\t" + (coll ? coll->name : CString()) + "\r\n";
    }
    return out;
}
