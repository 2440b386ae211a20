/*
 * Checks a layout before it is published and then writes the published version with its pictures.
 * CheckLayoutForPublishing gathers notes for the user along with findings: scenery positions,
 * collection substitutions and a duplicate-ID flag. PublishLayout applies those findings to a
 * separate copy parsed from the document's own text, so the open layout does not take on the
 * changes. The findings refer to scenery by position, so they must come from the same document,
 * with its scenery list unchanged since the check. The layout file is written last, after the
 * pictures it refers to; a failure stops the work with a message, and files written before it
 * stay.
 */
#include "modules/LayoutPublisher.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <fstream>
#include <set>
#include <system_error>

#include "doc/KZMDoc.h"
#include "foundation/DirWalker.h"
#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "foundation/ShellOps.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringSets.h"
#include "scenery/ScnObj.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrackFixer.h"
#include "trains/Car.h"
#include "trains/LoadManager.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/DisplayFlags.h"
#include "view/KZMView.h"
#include "view/LayoutImage.h"

namespace {

// The larger side of the thumbnail, in pixels.
constexpr int kThumbnailSide = 600;

// Works on a by-value copy, so the caller's string keeps its case.
CString LowerText(CString s)
{
    s.MakeLower();
    return s;
}

// The collection substitutions beside the layout, else beside the program:
// lines "collection,substitute"; blank lines and lines starting "*" skipped.
std::vector<std::pair<CString, CString>> LoadSubstitutions(const CString& layoutPath)
{
    std::vector<std::pair<CString, CString>> out;
    // A file beside the layout replaces the program's file entirely; the two are not merged. If
    // neither can be opened, the list is empty.
    CString file = layoutPath.IsEmpty() ? CString() : CFilename(layoutPath).GetFolder() + "substitutions.txt";
    if (file.IsEmpty() || !IsExistingFile(file))
        file = AddTrailingBackslash(GetInstallFolder()) + "substitutions.txt";
    std::ifstream in(file.c_str());
    std::string line;
    while (std::getline(in, line)) {
        // getline splits at the line feed only, so a Windows line ending leaves a carriage return
        // to remove.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '*')
            continue;
        // Only the first comma splits: "A, B" gives A and B, while "A,B,C" gives A and "B,C".
        // Lines with no comma or with an empty side are dropped.
        const size_t comma = line.find(',');
        if (comma == std::string::npos)
            continue;
        CString from(line.substr(0, comma)), to(line.substr(comma + 1));
        from.Trim();
        to.Trim();
        if (!from.IsEmpty() && !to.IsEmpty())
            out.emplace_back(from, to);
    }
    return out;
}

// A scenery picture the shipped content holds travels with nobody's layout:
// other users have it. A name that is not absolute is one of those; any
// other picture is the layout's own.
bool IsSharedSceneryPicture(const ScnObj& s)
{
    if (!IsAbsolutePath(ToInternalSeparators(s.GetFillBitmap())))
        return true;
    // With no data folder set there is nothing to compare against, so an absolute picture counts
    // as the layout's own.
    const CString data = GetSettings()[SettingNo::DataDirectory6].value;
    if (data.IsEmpty())
        return false;
    // Both sides are lowered and use the same separators, so case and slash style do not matter.
    // The closing slash keeps a sibling folder such as "scenery2" from matching.
    const CString scenery = LowerText(AddTrailingBackslash(ToInternalSeparators(data)) + "scenery/");
    return StrStartsWith(LowerText(ToInternalSeparators(s.GetFillFilePath())), scenery);
}

// A stored picture path made a path on this system, against the layout's folder.
CString ResolvedPicturePath(const CString& stored, const CString& layoutPath)
{
    // A relative name is taken from the layout's folder; for an unsaved layout it is returned as
    // it is.
    const CString p = ToInternalSeparators(stored);
    if (IsAbsolutePath(p) || layoutPath.IsEmpty())
        return p;
    return FullPathIn(CFilename(layoutPath).GetFolder(), p);
}

// Hands over the position in the whole scenery list, not a count of bitmap objects, because
// PublishLayout later looks objects up by that position.
void ForEachBitmapObject(Layout& layout, const std::function<void(int, ScnObj&, const CString&)>& fn)
{
    ScnObjList& scenery = layout.GetTracks().GetScenery();
    for (int i = 0; i < scenery.GetCount(); ++i)
        if (auto* s = dynamic_cast<ScnObj*>(scenery.GetAt(i)); s && s->HasBitmapFill()) {
            const CString bitmap = s->GetFillBitmap();
            if (!bitmap.IsEmpty())
                fn(i, *s, bitmap);
        }
}

// Every linked track with the link as it is published: the reference in
// capitals and the target layout's bare file name.
void ForEachPublishedLink(Layout& layout, const std::function<void(Track&, const CString&, const CString&)>& fn)
{
    for (CObj* obj : layout.GetTracks().GetTrackList().Items()) {
        auto* t = dynamic_cast<Track*>(obj);
        CString linked, ref;
        if (!t || !t->HasLink())
            continue;
        // The link is read into local strings, so the callback may change the track's link while
        // it uses them.
        t->GetLinkLayout(linked, ref, false);
        ref.MakeUpper();
        fn(*t, ref, FileNameOf(ToInternalSeparators(linked)));
    }
}

// The children the layout writes for itself, by name, so that the
// document's own sections can be told apart from them.
std::set<CString, ICCompare> ChildNames(const QXElement& elem)
{
    std::set<CString, ICCompare> names;
    for (const QXElement* c : elem.m_children)
        if (c)
            names.insert(c->GetName());
    return names;
}

} // namespace

CString PublishFindings::NotesText() const
{
    // Line breaks go between notes only, with none after the last.
    CString text;
    for (const CString& n : notes) {
        if (!text.IsEmpty())
            text += "\r\n";
        text += n;
    }
    return text;
}

CString PublishOutputPath(const PublishTarget& target)
{
    return CFilename::CFilenameFromParts(target.folder.c_str(), target.file.c_str()).GetPath();
}

// Refuses nothing: even a missing output folder is just a note, and PublishLayout does not look at
// the notes. Whether to go on is up to the caller.
PublishFindings CheckLayoutForPublishing(CKZMDoc& doc, const PublishTarget& target)
{
    PublishFindings f;
    auto note = [&f](const CString& text) {
        if (!text.IsEmpty())
            f.notes.push_back(text);
    };
    Layout& layout = doc.GetLayout();
    const CString input = doc.GetDocumentPath();
    if (target.folder.IsEmpty())
        note("Output folder not specified");
    else if (!IsFolder(target.folder))
        note("Output folder does not exist: " + target.folder);
    if (input.IsEmpty())
        note("Layout must be saved before publishing!");
    else if (!target.folder.IsEmpty() && IsExistingFile(PublishOutputPath(target)))
        note("Target file already exists: " + PublishOutputPath(target));
    if (!doc.HasBackground()) {
        CString text = "Image file not found";
        if (!layout.GetBackgroundPath().IsEmpty())
            text += ": " + layout.GetBackgroundPath();
        note(text);
    }
    if (target.comments.IsEmpty())
        note("No comments or author");
    else if (!StartsWithLNumber(FileNameOf(input)) && ExtractAuthor(target.comments).IsEmpty())
        note("No author indicated");

    TrackFixer fixer(&layout);
    CString report;
    if (fixer.CheckLayout(&report)) {
        note("Track check: ok");
    } else {
        // Reducing to bare line feeds first keeps existing pairs from being doubled: "a\r\nb\nc"
        // ends up with two clean "\r\n" breaks.
        report.Replace("\r\n", "\n");
        report.Replace("\n", "\r\n");
        note("Track check:\r\n" + report);
        // Relies on the wording of the checker's report. The repair the note speaks of is made in
        // PublishLayout, on the copy.
        if (report.Find("Duplicate ID") >= 0) {
            f.duplicateIds = true;
            note("Duplicate IDs: repaired");
        }
    }

    std::vector<CString> used;
    layout.GetTrains().ListUsedCollections(used);
    // The file is read only if some car collection is used; decltype merely names the type and
    // calls nothing.
    const auto substitutes = used.empty() ? decltype(LoadSubstitutions(input)){} : LoadSubstitutions(input);
    for (const CString& coll : used) {
        CString text;
        text.Format("Requires car collection: %s", coll.c_str());
        note(text);
        // The first matching line wins and substitutions are not chained: with A to B and B to C,
        // a layout using A gets B.
        for (const auto& [from, to] : substitutes)
            if (from.CompareNoCase(coll) == 0) {
                text.Format("Changing coll id from '%s' to '%s'", coll.c_str(), to.c_str());
                note(text);
                f.substitutions.emplace_back(coll, to);
                break;
            }
    }

    ForEachPublishedLink(layout, [&](Track&, const CString& ref, const CString& file) {
        CString text;
        text.Format("Link: [%s] %s", ref.c_str(), file.c_str());
        note(text);
    });

    TScriptMgr& scripts = layout.GetScripts();
    // The default script is not counted as a train's: three scripts, one of them the default, give
    // 2.
    const int trainScripts = scripts.GetCount() - (scripts.FindDefaultScript() >= 0 ? 1 : 0);
    if (trainScripts > 0)
        note("Trains with scripts: " + CString(std::to_string(trainScripts)));
    if (layout.GetTrains().IsAnyTrainRunning())
        note("Trains are in motion");

    ForEachBitmapObject(layout, [&](int i, ScnObj& obj, const CString& bitmap) {
        if (IsSharedSceneryPicture(obj))
            return;
        note("Custom scenery object: " + bitmap);
        f.customScenery.push_back(i);
    });

    // Without a load manager this check is skipped. Notes are made per car, so one missing load
    // can appear several times.
    LoadManager* loads = GetLoadManager();
    const Trains& trains = layout.GetTrains();
    for (int i = 0; i < trains.GetCount(); ++i)
        if (const Train* train = trains.GetTrainAt(i))
            for (const Car& car : train->GetCars())
                if (car.IsLoadable() && !car.GetLoadName().IsEmpty() && loads &&
                    !loads->FindLoad(car.GetLoadName())) {
                    CString text;
                    text.Format("Load '%s' not found for car '%s'", car.GetLoadName().c_str(),
                                car.GetLabelOrDefault().c_str());
                    note(text);
                }
    return f;
}

bool PublishLayout(CKZMDoc& doc, const PublishTarget& target, const PublishFindings& findings, CString& error)
{
    const CString out = PublishOutputPath(target);
    const CString image = ChangePathExtension(out, ".jpg");
    // The ".jpg" path only supplies the stem here: "Yard.kzm" becomes "Yard.jpg", and cutting four
    // characters gives "Yard_t.jpg".
    const CString thumbnail = image.Left(image.GetLength() - 4) + "_t.jpg";
    Layout& live = doc.GetLayout();

    // The copy: the document's whole text read into a layout of its own.
    const CString keptPath = live.GetFilePath();
    const double keptZoom = live.GetZoom();
    const std::string text = doc.ComposeBackupText(out);
    live.SetFilePath(keptPath);
    live.SetZoom(keptZoom);
    QXElement root;
    Layout copy;
    try {
        // A refused parse is thrown so that it shares one error path with exceptions from reading;
        // the exception's own text is not shown.
        if (!ParseLayoutText(root, CString(text)))
            throw std::runtime_error(kLayoutFormatError);
        ReadLayoutElement(copy, root, out);
    } catch (const std::exception&) {
        error = "Failed to save layout file " + out;
        return false;
    }

    // The background picture beside the layout, its ending in lower case.
    copy.SetBackgroundPath(CString());
    if (doc.HasBackground() && IsExistingFile(doc.GetBackgroundFile())) {
        const CString copied = ChangePathExtension(out, LowerText(GetPathExtension(doc.GetBackgroundFile())));
        if (!CopyOneFile(doc.GetBackgroundFile().c_str(), copied.c_str())) {
            error = "Failed to save output image file " + copied;
            return false;
        }
        copy.SetBackgroundPath(copied);
    }

    // The thumbnail: the whole layout with its larger side 600 pixels.
    const int side = std::max(copy.GetWidth(), copy.GetHeight());
    auto largest = [&copy](int percent) {
        const CSize size = LayoutImageSize(copy.GetWidth(), copy.GetHeight(), percent);
        return std::max(size.cx, size.cy);
    };
    // A first guess of 90000 / side, so side 1500 starts at 60; a layout without size starts at
    // 100. The loops below then correct it against the real image size.
    int percent = side > 0 ? std::max(1, static_cast<int>(int64_t(kThumbnailSide) * 100 * 6 / 4 / side)) : 100;
    // Climbs while the next percent still fits, then steps down while the current one is too
    // large. The bounds 1 and 100000 make both loops end, so at 1 percent the picture may still
    // exceed the limit.
    while (percent < 100000 && largest(percent + 1) <= kThumbnailSide)
        ++percent;
    while (percent > 1 && largest(percent) > kThumbnailSide)
        --percent;
    // Draws the copy with the first view's layers, or the new-view layers when no view is open.
    uint32_t flags = doc.GetFirstView() ? doc.GetFirstView()->displayFlags : kNewViewFlags;
    if (!SaveLayoutImage(thumbnail, percent, copy, doc.HasBackground() ? &doc.GetBackground() : nullptr, flags)) {
        error = "Failed to save thumbnail file " + thumbnail;
        return false;
    }

    // The layout's own scenery pictures, in a folder beside it.
    if (!findings.customScenery.empty()) {
        // Only the file's own ending goes: a ".kzm" in a folder name stays.
        CString folder = ChangePathExtension(out, "") + "_files";
        // The error code is not examined: what counts is whether the folder exists afterwards. If
        // it does not, the pictures go beside the layout file.
        std::error_code ec;
        std::filesystem::create_directories(folder.str(), ec);
        if (!IsFolder(folder))
            folder = CFilename(out).GetFolder();
        const CString input = doc.GetDocumentPath();
        ScnObjList& scenery = copy.GetTracks().GetScenery();
        // These positions were found in the open layout and are used on the copy, which relies on
        // both scenery lists having the same order.
        for (int i : findings.customScenery) {
            auto* s = dynamic_cast<ScnObj*>(scenery.GetAt(i));
            const CString bitmap = s ? s->GetFillBitmap() : CString();
            if (bitmap.IsEmpty())
                continue;
            CString name = LowerText(StripSpecialChars(FileNameOf(ToInternalSeparators(bitmap)).c_str()));
            name.TrimRight();
            const CString copied = AddTrailingBackslash(folder) + name;
            // A relative source name is resolved against the original document's folder, not the
            // output folder.
            if (!CopyOneFile(ResolvedPicturePath(bitmap, input).c_str(), copied.c_str())) {
                error = "Failed to save scenery picture " + copied;
                return false;
            }
            // From here the copy refers to the published picture, not to the author's own file.
            s->SetFillBitmap(copied);
        }
    }

    // What the checks found goes into the copy.
    copy.SetName(target.name);
    copy.SetDescription(target.comments);
    for (const auto& [from, to] : findings.substitutions)
        copy.GetTrains().MoveCarsToCollection(to);
    // Links are reduced to a bare file name, so the published layout carries none of the author's
    // folders.
    ForEachPublishedLink(copy, [](Track& t, const CString& ref, const CString& file) {
        t.SetLinkTrackRef(ref);
        t.SetLinkLayoutName(file);
    });
    if (findings.duplicateIds)
        copy.FixDuplicateNumbers();

    QXElement published;
    copy.WriteXml(published, out);
    // Sections of the document that the layout does not write itself would be lost in this
    // rewrite. Those whose names are absent from its output are therefore carried over from the
    // parsed text.
    const auto own = ChildNames(published);
    for (const QXElement* child : root.m_children)
        if (child && !own.count(child->GetName()))
            published.AddChildCopy(*child);
    std::error_code ec;
    if (!WriteFileSafely(out.c_str(), ComposeLayoutFileText(published), &ec)) {
        error = "Failed to save layout file " + out;
        return false;
    }
    return true;
}
