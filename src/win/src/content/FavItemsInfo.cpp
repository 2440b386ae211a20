// What layout items show from their files' headers (size, number, author,
// note), read once per item or in one pass over the tree; the tree's
// search by name or AAR code; and the export lines of a folder's items.
#include "content/FavItemsList.h"

#include <map>
#include <memory>

#include "Services.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/StringHelpers.h"
#include "kit/ProgressDlg.h"
#include "track/LayoutHeader.h"
#include "track/LayoutUnits.h"
#include "trains/CarCollectionEx.h"
#include "trains/CartypeEx.h"

namespace {

// What the web catalogue tells of a layout, by file title.
struct IndexedLayoutInfo {
    CString lsize;
    CString name;
};
// Outlives the read that fills it. ReadAllLayoutInfo takes a filled index as the sign that its
// pass is done, and ReadLayoutInfo consults it before opening a file.
std::map<std::string, IndexedLayoutInfo> g_layoutNameIndex;

CString FileTitleOf(const CString& path)
{
    return CFilename(ToInternalSeparators(path)).GetBaseName();
}

// The "Loading directories" window of a long read.
struct LoadingWindow {
    std::unique_ptr<CProgressDlg> dialog;
    void Open(int count)
    {
        dialog = std::make_unique<CProgressDlg>();
        if (!dialog->Create()) {
            dialog.reset();
            return;
        }
        dialog->SetMessage("Loading directories");
        dialog->SetRange(count);
    }
    // Without a window the answer is true, so a dialog that could not be created does not stop the
    // read.
    bool Step(int position) { return !dialog || dialog->StepTo(position); }
    void Close()
    {
        if (dialog)
            dialog->Destroy();
        dialog.release(); // the toolkit deletes a destroyed window
    }
};

// Only text with a comma gets quotes, and text already quoted is left alone so that it is not
// quoted twice.
CString QuoteForComma(const CString& text)
{
    if (text.Find(',') < 0 || IsQuoted(text))
        return text;
    return QuoteString(text, '"', true);
}

} // namespace

// --- one item

bool ParseLayoutNumber(CString& name, int& number)
{
    // Works on a copy: name and number change only on success. "101 Yard" gives 101 and "Yard";
    // "12.5 Yard" gives 12, the fraction being cut off.
    CString trimmed = name;
    trimmed.TrimLeft();
    const int blank = trimmed.Find(' ');
    if (blank <= 0)
        return false;
    const CString word = trimmed.Left(blank);
    CString rest = trimmed.Mid(blank + 1);
    rest.TrimLeft();
    // A size such as "4 x 8 Oval" also starts with a number. The "x " after it tells the two
    // apart, and the title stays whole.
    if (StrStartsWith(rest, "x ", true))
        return false;
    int32_t whole = 0;
    double real = 0;
    if (ParseLongStrict(word, whole)) {
        number = whole;
    } else if (ParseDoubleStrict(word, real)) {
        number = static_cast<int>(real);
    } else {
        return false;
    }
    name = rest;
    return true;
}

void FavItem::SetLayoutInfo(const LayoutFileInfo& header)
{
    // Every layout's size as if it were HO, so that sizes compare.
    lsize = FormatLayoutSize(header.width, header.height, 3, false);
    CString title = header.name;
    int number = header.descrNumber;
    // The header's own number wins, and the title is then kept as it is. Otherwise a leading
    // number moves from the title into the number column.
    if (number < 1)
        ParseLayoutNumber(title, number);
    if (number > 0)
        lnum.Format("%3d", number);
    else
        lnum = "   ";
    name = title;
    author = header.author;
    note = header.note;
    scale = header.scale;
}

// Matches by file title alone, whatever the folder. Only size and name come from the index;
// author, note, number and scale keep their values.
bool FavItem::TakeLayoutInfoFromIndex(const CString& filePath)
{
    const auto it = g_layoutNameIndex.find(FileTitleOf(filePath).str());
    if (it == g_layoutNameIndex.end())
        return false;
    lsize = it->second.lsize;
    name = it->second.name;
    return true;
}

void FavItem::ReadLayoutInfo()
{
    // A filled size means the item was read before, which keeps later calls from opening the file
    // again.
    if (kind != FAV_LAYOUT || path.IsEmpty() || !lsize.IsEmpty() || !IsExistingFile(path))
        return;
    if (TakeLayoutInfoFromIndex(path))
        return;
    LayoutFileInfo header;
    if (ReadLayoutHeader(path, header))
        SetLayoutInfo(header);
}

// --- the whole tree

void FavItemsList::ClearLayoutNameIndex()
{
    g_layoutNameIndex.clear();
}

void FavItemsList::BuildLayoutNameIndex(const FavItemsList& webCatalogue)
{
    g_layoutNameIndex.clear();
    // The mark bit is shared by the list's searches, so leftovers are cleared before the "Layouts"
    // subtree is marked, and the marks are cleared again afterwards.
    webCatalogue.ClearFlags(FAVF_MARK);
    if (const FavItem* layouts = webCatalogue.FindFolder("Layouts"))
        webCatalogue.MarkChildren(layouts, true, false);
    for (const auto& item : webCatalogue.m_items)
        if ((item->flags & FAVF_MARK) && !item->path.IsEmpty())
            g_layoutNameIndex.emplace(FileTitleOf(item->path).str(), IndexedLayoutInfo{item->lsize, item->name});
    webCatalogue.ClearFlags(FAVF_MARK);
}

void FavItemsList::ReadAllLayoutInfo(const FavItemsList* webCatalogue, const LoadingProgress* progress)
{
    // Once per run, or again while the catalogue named no layouts.
    if (!g_layoutNameIndex.empty())
        return;
    LoadingWindow window;
    LoadingProgress own;
    if (!progress) {
        own.open = [&window](int count) { window.Open(count); };
        own.step = [&window](int position) { return window.Step(position); };
        own.close = [&window]() { window.Close(); };
        progress = &own;
    }
    // Captures the pointer as it stands here, so progress must already point to the caller's
    // object or to own.
    auto now = [progress]() { return progress->clock ? progress->clock() : GetTickCount(); };
    const uint32_t start = now();
    // Must come before the loop: a layout found in the index needs no file access.
    if (webCatalogue)
        BuildLayoutNameIndex(*webCatalogue);
    bool open = false;
    for (int i = 0; i < GetCount(); ++i) {
        FavItem* item = GetAt(i);
        if (item->kind == FAV_LAYOUT)
            item->ReadLayoutInfo();
        if (open) {
            // Reports only at every tenth position. A false answer ends the pass early; the
            // remaining layouts can still be read singly through ReadLayoutInfo.
            if (i % 10 == 0 && progress->step && !progress->step(i))
                break;
        } else if (now() - start > 800) {
            if (progress->open)
                progress->open(GetCount());
            open = true;
        }
    }
    if (open && progress->close)
        progress->close();
}

void FavItemsList::FindMatching(const CString& text, std::vector<int>& positions, FavItem* folder,
                                bool noExpand)
{
    CString wanted = text;
    // Text ending in "/A" searches AAR codes: "XM/A" is cut to "XM" and matches car types whose
    // code begins with it.
    const bool byAar = StrEndsWith(wanted, "/A", true);
    if (byAar)
        wanted = wanted.Left(wanted.Find('/'));
    for (FavItem* child : GetChildren(folder)) {
        // Adds the car types to the list during the search. GetChildren returned a copy, so the
        // loop is not disturbed, and since new items go to the end, positions already collected
        // stay right.
        if (child->kind == FAV_CARCOLL && !noExpand)
            AddCartypeItems(child, child->GetCarCollection());
        bool match = false;
        if (byAar) {
            const CartypeEx* type = child->kind == FAV_CARTYPE ? child->GetCartype() : nullptr;
            match = type && StrStartsWith(type->aar, wanted, true);
        } else {
            match = StrContains(child->name, wanted, true) ||
                    StrContains(FileNameOf(ToInternalSeparators(child->path)), wanted, true);
        }
        if (match)
            positions.push_back(IndexOf(child));
        if (child->IsFolder() || child->kind == FAV_CARCOLL)
            FindMatching(text, positions, child, noExpand);
    }
}

// --- export lines

CString GetExportHeader(bool comma)
{
    const char* sep = comma ? "," : "\t";
    return CString("Layout Name") + sep + "Filename" + sep + "Folder" + sep + "Size";
}

CString GetRelativeFolder(const CString& path, const CString& baseFolder)
{
    // With base "/lib/Layouts", the path "/lib/Layouts/A/x.kzm" becomes "/lib/Layouts/A", then
    // "/A", and finally "A".
    CString folder = RemoveTrailingBackslash(GetPathFolder(ToInternalSeparators(path)));
    const CString base = RemoveTrailingBackslash(ToInternalSeparators(baseFolder));
    if (!base.IsEmpty() && StrStartsWith(folder, base, true))
        folder = folder.Mid(base.GetLength());
    if (StrStartsWith(folder, "/"))
        folder = folder.Mid(1);
    return folder;
}

CString FavItem::GetExportLine(bool comma, const CString& baseFolder)
{
    // Reading first matters, as it can replace the name and fill the size, both used below.
    if (kind == FAV_LAYOUT)
        ReadLayoutInfo();
    const char* sep = comma ? "," : "\t";
    const CString shown = comma ? QuoteForComma(name) : name;
    // The order of the fields must match GetExportHeader.
    return shown + sep + FileNameOf(ToInternalSeparators(path)) + sep +
           GetRelativeFolder(path, baseFolder) + sep + lsize;
}

CString FavItemsList::ExportChildren(bool comma, FavItem* folder, const CString& baseFolder)
{
    CString text;
    for (FavItem* child : GetChildren(folder)) {
        if (child->IsFolder()) {
            // Folders and collections get no line of their own; only what lies below them is
            // written.
            text += ExportChildren(comma, child, baseFolder);
        } else if (child->kind == FAV_CARCOLL) {
            AddCartypeItems(child, child->GetCarCollection());
            text += ExportChildren(comma, child, baseFolder);
        } else {
            text += child->GetExportLine(comma, baseFolder) + "\r\n";
        }
    }
    return text;
}
