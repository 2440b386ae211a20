// The document's scenery commands: the chooser, grouping and drawing order,
// flipping, properties and styles, pictures, export to a scenery file,
// polygon editing and video fills. Most act on the context object (the
// scenery under the right click) or on the selected scenery; edits of
// geometry and styles go on the undo stack, drawing order and smoothing
// do not.
#include "doc/SceneryCommands.h"

#include <cmath>
#include <memory>

#include <wx/event.h>

#include "MessageBox.h"
#include "doc/DocCommands.h"
#include "doc/DocOps.h"
#include "doc/KZMDoc.h"
#include "doc/SceneryCommandServices.h"
#include "foundation/FileRefs.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/WinUtils.h"
#include "scenery/GeomUtil.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObjList.h"
#include "track/Tracks.h"
#include "undo/SceneryTasks.h"
#include "undo/ScnSelTasks.h"
#include "undo/TrackTasks.h"
#include "view/KZMView.h"
#include "view/tools/SceneryTool.h"

// The notice RunLoadBitmap gives when the picked path ends in .scn; that command only puts a
// picture into an object.
const char* const kScnNotForLoadBitmap = "SCN file may not be inserted using Load Bitmap";

namespace {

// Label and pattern alternate between the bars and a double bar ends the list, the form MFC file
// dialogs take.
const char* const kScnFileFilter = "SCN (*.scn)|*.scn|All Files (*.*)|*.*||";

Layout& LayoutOf(CKZMDoc& doc)
{
    return doc.GetLayout();
}
ScnObjList& SceneryOf(CKZMDoc& doc)
{
    return doc.GetLayout().GetTracks().GetScenery();
}

// The rectangle is in layout units, as GetBounds gives it. Only the first view is redrawn, and
// without a view nothing happens.
void RefreshRect(CKZMDoc& doc, const CRect& rect)
{
    if (CKZMView* view = doc.GetFirstView())
        view->RefreshLayoutRect(rect, true);
}
// Takes the bounds as they are at the call. A command that shrinks or moves an object must also
// redraw the bounds it had before, as RunDeleteSegment and RunLoadBitmap do.
void RefreshObject(CKZMDoc& doc, const ScnObj& obj)
{
    CRect bounds;
    obj.GetBounds(bounds);
    RefreshRect(doc, bounds);
}

// The tools' hit tolerance (4 pixels of the first view) and the layer the
// scenery tool edits.
int HitTolerance(CKZMDoc& doc)
{
    CKZMView* view = doc.GetFirstView();
    if (!view)
        return kNoViewTolerance;
    // The pixel distance is turned into layout units and rounded to the nearest whole unit, halves
    // away from zero: 10.4 gives 10, 10.5 gives 11.
    return static_cast<int>(std::lround(view->PixelsToLayout(kHitTolerancePixels)));
}
int SceneryLayer()
{
    // A tool that is not found, or is of another class, makes the cast null, and layer 0 is used.
    if (auto* tool = dynamic_cast<SceneryTool*>(FindTool(ToolKind::Scenery)))
        return tool->GetLayer();
    return 0;
}
// Searches again at the clicked point instead of taking the document's stored context object. The
// style clipboard commands work from this lookup, so their target depends on the point, the
// tolerance and the layer.
ScnObj* SceneryAtContextPoint(CKZMDoc& doc)
{
    return GetSceneryObjectAt(LayoutOf(doc), GetContextPoint(doc), HitTolerance(doc),
                              SceneryLayer());
}

// False for null and for any object that is not a PolyObj, so a false answer does not prove there
// is an object: callers test for null themselves.
bool IsOpenPolyline(const ScnObj* obj)
{
    const auto* poly = dynamic_cast<const PolyObj*>(obj);
    return poly && !poly->IsClosed();
}

// Null both when there is no context object and when it is of another class.
PolyObj* ContextPolygon(CKZMDoc& doc)
{
    return dynamic_cast<PolyObj*>(doc.GetContextSceneryObject());
}

// A context menu may be answered after the selection changed: each handler
// looks its object up again.
bool HasContextScenery(CKZMDoc& doc)
{
    return doc.GetContextSceneryObject() != nullptr;
}

void Enable(wxUpdateUIEvent& event, bool on)
{
    event.Enable(on);
}
// --- chooser, grouping, drawing order

void RunChooser(CKZMDoc& doc, int)
{
    SceneryCommandServices& services = GetSceneryCommandServices();
    // One command both opens and closes. UpdateChooser asks the same question, so the menu tick
    // agrees with what the next click will do.
    if (services.IsSceneryChooserShown()) {
        services.CloseSceneryChooser();
        return;
    }
    const ScnObj* obj = doc.GetContextSceneryObject();
    // Without a context object the path is empty, which leaves the chooser at its own start.
    services.OpenSceneryChooser(obj ? obj->GetFillBitmap() : CString());
    if (!IsSceneryToolCurrent())
        SendMainCommand(ID_SCN_TOOL);
}
void UpdateChooser(CKZMDoc&, wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(GetSceneryCommandServices().IsSceneryChooserShown());
}

// What the selected scenery allows: ordering needs any, ungrouping needs anyGroup, grouping needs
// several.
struct ScenerySelection {
    bool any = false;
    bool anyGroup = false;
    bool several = false;
};
ScenerySelection GetScenerySelection(CKZMDoc& doc)
{
    ScenerySelection s;
    // The return value answers any; the other two are filled through references and start out
    // false from their initialisers.
    s.any = LayoutOf(doc).GetTracks().GetScenerySelectionInfo(s.anyGroup, s.several);
    return s;
}

void RunGroup(CKZMDoc& doc, int)
{
    if (!IsSceneryToolCurrent() || !GetScenerySelection(doc).several)
        return;
    // The grouping is tried while the task is being made, which is why IsDone can be asked before
    // the push. On refusal the task is destroyed here and never reaches the undo stack.
    auto task = std::make_unique<CGroupTaskEx>(&LayoutOf(doc));
    // A refused group has said why; the document is as it was.
    if (!task->IsDone())
        return;
    doc.PushTask(std::move(task));
    MarkModified(doc);
    // The list changed and no rectangle was recorded: the window is drawn
    // afresh, with the group's own handles in place of its members'.
    doc.Refresh();
}
void UpdateGroup(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    Enable(event, IsSceneryToolCurrent() && GetScenerySelection(doc).several);
}

void RunUngroup(CKZMDoc& doc, int)
{
    // One group among the selected objects is enough; the rest of the selection may be plain
    // objects.
    if (!IsSceneryToolCurrent() || !GetScenerySelection(doc).anyGroup)
        return;
    doc.PushTask(std::make_unique<CUngroupTaskEx>(&LayoutOf(doc)));
    MarkModified(doc);
    doc.Refresh();
}
void UpdateUngroup(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    Enable(event, IsSceneryToolCurrent() && GetScenerySelection(doc).anyGroup);
}

// Serves the whole id range from ID_SCN_BRING_TO_FRONT to ID_SCN_SEND_BACKWARD; the id picks the
// move, and the list applies it to its own selected objects.
void RunOrder(CKZMDoc& doc, int id)
{
    if (!IsSceneryToolCurrent() || !GetScenerySelection(doc).any)
        return;
    ScnObjList& scenery = SceneryOf(doc);
    switch (id) {
    case ID_SCN_BRING_TO_FRONT: scenery.BringToFront(); break;
    case ID_SCN_SEND_TO_BACK: scenery.SendToBack(); break;
    case ID_SCN_BRING_FORWARD: scenery.BringForward(); break;
    case ID_SCN_SEND_BACKWARD: scenery.SendBackward(); break;
    // An id outside the four leaves before the marking below, so a document that was not touched
    // is not marked as modified.
    default: return;
    }
    // No task carries this change, so the handler itself must report the changed list and mark the
    // document.
    LayoutOf(doc).GetTracks().MarkListsChanged();
    MarkModified(doc);
    doc.Refresh();
}
void UpdateOrder(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    Enable(event, IsSceneryToolCurrent() && GetScenerySelection(doc).any);
}

// --- styles, properties, flipping

void RunStyles(CKZMDoc&, int)
{
    // The sheet receives the default style by reference, so its edits land in the default itself
    // and not in a copy. The empty name says that no named style is being edited.
    GetSceneryCommandServices().EditSceneryStyle(GetDefaultScnStyle(false), CString());
}

// The Scenery menu has no object under a right click: there the sheet
// opens on the selected scenery.
bool HasSceneryToEdit(CKZMDoc& doc)
{
    // A context object is enough whatever tool is current; the selection counts only while the
    // scenery tool is current.
    return HasContextScenery(doc) || (IsSceneryToolCurrent() && GetScenerySelection(doc).any);
}

void RunProperties(CKZMDoc& doc, int)
{
    if (!HasSceneryToEdit(doc))
        return;
    ScnObj* obj = doc.GetContextSceneryObject();
    // The sheet is handed the selected scenery, not the context object. An unselected context
    // object must therefore first become the sole selection; one already selected leaves the
    // selection alone, so several objects can be edited together.
    if (obj && !obj->IsSelected()) {
        for (CObj* item : SceneryOf(doc).Items()) {
            // The list holds CObj pointers, so each is cast and anything that is not scenery is
            // skipped. Only objects that really lose their selection are redrawn.
            auto* s = dynamic_cast<ScnObj*>(item);
            if (s && s->IsSelected()) {
                s->Deselect();
                RefreshObject(doc, *s);
            }
        }
        obj->Select();
        RefreshObject(doc, *obj);
    }
    if (CKZMView* view = doc.GetFirstView())
        GetSceneryCommandServices().ShowSceneryProperties(*view, doc);
}

void UpdateContextScenery(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    Enable(event, HasContextScenery(doc));
}
void UpdateProperties(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    Enable(event, HasSceneryToEdit(doc));
}

// Handles both flip ids: ID_FLIP_HORIZONTAL passes true to the task, the other id passes false.
void RunFlip(CKZMDoc& doc, int id)
{
    if (!HasContextScenery(doc))
        return;
    PushAndRefresh(doc,
                   std::make_unique<CFlipScnObjTask>(&LayoutOf(doc), id == ID_FLIP_HORIZONTAL));
    MarkModified(doc);
    doc.RefreshSceneryProperties();
}

// --- pictures and scenery files

bool IsScnPath(const CString& path)
{
    // Works on a lowered copy, so case does not matter: "Yard.SCN" becomes "yard.scn" and passes,
    // while "scn" is too short and fails.
    CString lower = path;
    lower.MakeLower();
    return lower.GetLength() >= 4 && lower.Right(4) == ".scn";
}

void RunLoadBitmap(CKZMDoc& doc, int)
{
    ScnObj* obj = doc.GetContextSceneryObject();
    // An open polyline has no closed area for a picture, so it is refused here and greyed in
    // UpdateLoadBitmap.
    if (!obj || IsOpenPolyline(obj))
        return;
    CString start = obj->GetFillBitmap();
    // An object without a picture starts from the folder. The star matters: the default
    // PickSceneryFile takes a path containing one as a folder and not as a picture to start
    // beside.
    if (start.IsEmpty())
        start = GetSceneryFolder() + "/*.*";
    const CString path = GetSceneryCommandServices().PickSceneryFile(start);
    if (path.IsEmpty())
        return;
    if (IsScnPath(path)) {
        ShowNotice(kScnNotForLoadBitmap);
        return;
    }
    // Read before the task is made, so that the redraw covers the object's old place as well as
    // the task's own rectangle. Spans of 0 to 100 and 50 to 150 together give 0 to 150.
    CRect former;
    obj->GetBounds(former);
    auto task = std::make_unique<CLoadBmapScnTask>(&LayoutOf(doc), path);
    CRect affected;
    // The task must be asked for its rectangle before the push, because std::move leaves this
    // pointer empty.
    UnionRects(affected, former, task->GetAffectedRect());
    doc.PushTask(std::move(task));
    LayoutOf(doc).GetTracks().MarkListsChanged();
    RefreshRect(doc, affected);
    PumpMessages(static_cast<int>(PumpKind::All), false);
    MarkModified(doc);
}
void UpdateLoadBitmap(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    const ScnObj* obj = doc.GetContextSceneryObject();
    Enable(event, obj && !IsOpenPolyline(obj));
}

void RunSaveScnFile(CKZMDoc& doc, int)
{
    // Either source will do; when both exist, ExportSceneryToFile writes the selection and not the
    // context object.
    if (!GetScenerySelection(doc).any && !doc.GetContextSceneryObject())
        return;
    // Starts at the file of the last successful export, else in the scenery folder with a .scn
    // pattern.
    CString start = ScnObjList::GetLastScnFile();
    if (start.IsEmpty())
        start = GetSceneryFolder() + "/*.scn";
    IFolderBrowser* browser = GetFolderBrowser();
    if (!browser)
        return;
    const CString path = browser->AskFileName(kScnFileFilter, ".scn", start.c_str(), false);
    if (!path.IsEmpty())
        ExportSceneryToFile(doc, path);
}

// --- smoothing

// The vertex of the right click that may be smoothed: not an end of an
// open polyline.
PolyObj* SmoothableVertex(CKZMDoc& doc, int& vertex)
{
    // The vertex number is handed back through the reference and is meaningful only when the
    // result is not null.
    if (!IsSceneryToolCurrent())
        return nullptr;
    bool isEnd = false;
    PolyObj* poly = doc.FindPolygonVertexAt(GetContextPoint(doc), vertex, isEnd);
    // A polygon may be found without a usable vertex, hence the test for a negative number besides
    // the one for null.
    if (!poly || vertex < 0 || isEnd)
        return nullptr;
    return poly;
}

void RunSmoothVertex(CKZMDoc& doc, int)
{
    int vertex = -1;
    PolyObj* poly = SmoothableVertex(doc, vertex);
    if (!poly)
        return;
    // Toggles: the present state is read from the polygon at the moment of the command, the same
    // state UpdateSmoothVertex shows as a tick.
    poly->SetVertexSmooth(vertex, !IsVertexSmoothed(*poly, vertex));
    PostRefresh();
    MarkModified(doc);
}
void UpdateSmoothVertex(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    int vertex = -1;
    const PolyObj* poly = SmoothableVertex(doc, vertex);
    event.Enable(poly != nullptr);
    event.Check(poly && IsVertexSmoothed(*poly, vertex));
}

// Unlike SmoothableVertex this drops the vertex number and the end flag, so a click on the end of
// an open polyline still reaches the whole polygon.
PolyObj* PolygonAtContextPoint(CKZMDoc& doc)
{
    if (!IsSceneryToolCurrent())
        return nullptr;
    int vertex = -1;
    bool isEnd = false;
    return doc.FindPolygonVertexAt(GetContextPoint(doc), vertex, isEnd);
}

void RunSmoothAll(CKZMDoc& doc, int id)
{
    PolyObj* poly = PolygonAtContextPoint(doc);
    if (!poly)
        return;
    // ID_SMOOTH_ALL smooths; the other id of the row, ID_UNSMOOTH_ALL, gives false and takes the
    // smoothing away.
    poly->SetAllVerticesSmooth(id == ID_SMOOTH_ALL);
    PostRefresh();
    MarkModified(doc);
}
void UpdateSmoothAll(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    Enable(event, PolygonAtContextPoint(doc) != nullptr);
}

void RunAutoSmooth(CKZMDoc&, int)
{
    // A program setting and no part of the layout, so the document is not marked as modified.
    ToggleBoolSetting(SettingNo::PolyAutoSmooth);
}
void UpdateAutoSmooth(CKZMDoc&, wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(IsBoolSettingOn(SettingNo::PolyAutoSmooth));
}

// --- the style clipboard

void RunCopyStyle(CKZMDoc& doc, int)
{
    const ScnObj* obj = SceneryAtContextPoint(doc);
    if (!obj)
        return;
    // There is a single slot, not one for each document, so a new copy replaces the last one. The
    // flag set next is what lets Paste run.
    GetCopiedScnStyle() = obj->GetStyle();
    SetScnStyleCopied(true);
}
void UpdateCopyStyle(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    Enable(event, SceneryAtContextPoint(doc) != nullptr);
}

void RunPasteStyle(CKZMDoc& doc, int)
{
    if (!IsScnStyleCopied() || !SceneryAtContextPoint(doc))
        return;
    // The task gets the same tolerance, layer and point that SceneryAtContextPoint used in the
    // test above, so both look in the same place.
    doc.PushTask(std::make_unique<CPasteScnStylesTask>(&LayoutOf(doc), HitTolerance(doc),
                                                       SceneryLayer(), GetContextPoint(doc)));
    doc.Refresh();
}
void UpdatePasteStyle(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    Enable(event, IsScnStyleCopied() && SceneryAtContextPoint(doc) != nullptr);
}

// Some selected object's line or fill is not the default's.
bool SelectionDiffersFromDefault(CKZMDoc& doc)
{
    const Layout& layout = LayoutOf(doc);
    // The two calls cover line and fill. The command is greyed only when both match: a selection
    // that differs in its fill alone still keeps it on.
    return !ScnSelectionMatchesDefault(layout, true) || !ScnSelectionMatchesDefault(layout, false);
}

void RunStyleAsDefault(CKZMDoc& doc, int)
{
    if (!HasContextScenery(doc))
        return;
    doc.PushTask(std::make_unique<CSetDefaultScnStylesTask>(
        &LayoutOf(doc), HitTolerance(doc), SceneryLayer(), GetContextPoint(doc)));
}
void UpdateStyleAsDefault(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    Enable(event, HasContextScenery(doc) && SelectionDiffersFromDefault(doc));
}

// --- polygon editing

bool CanClosePolygon(CKZMDoc& doc)
{
    const PolyObj* poly = ContextPolygon(doc);
    if (!poly)
        return false;
    // With this setting any context polygon passes, even a closed one, because JoinPolylines then
    // decides whether there is something to join. Without it the polygon must be open and have at
    // least two points: one point is refused, two are accepted.
    if (IsBoolSettingOn(SettingNo::ClosePolySpecial))
        return true;
    return !poly->IsClosed() && poly->GetVertexPoints().size() >= 2;
}

void RunClosePolygon(CKZMDoc& doc, int)
{
    if (!CanClosePolygon(doc))
        return;
    if (IsBoolSettingOn(SettingNo::ClosePolySpecial)) {
        // The join is outside the undo stack: without the mark a close
        // would not ask to save it.
        if (doc.JoinPolylines())
            MarkModified(doc);
        doc.Refresh();
        return;
    }
    // Used below without a null test: CanClosePolygon has already answered true, which it does
    // only for a context polygon.
    PolyObj* poly = ContextPolygon(doc);
    doc.PushTask(std::make_unique<CClosePolyObjTask>(&LayoutOf(doc), poly));
    RefreshObject(doc, *poly);
}
void UpdateClosePolygon(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    Enable(event, CanClosePolygon(doc));
}

// The segment under the right click, -1 when the view recorded none.
int ContextSegment(CKZMDoc& doc)
{
    CKZMView* view = doc.GetFirstView();
    // The view counts segments from 1 and keeps 0 for none, while the task counts from 0: 3
    // becomes 2, and 0 becomes -1, the same answer as without a view.
    return view ? view->contextSegment - 1 : -1;
}

void RunDeleteSegment(CKZMDoc& doc, int)
{
    PolyObj* poly = ContextPolygon(doc);
    const int segment = ContextSegment(doc);
    if (!poly || segment < 0)
        return;
    // Taken before the segment goes: afterwards the polygon's own bounds need no longer cover the
    // place to be redrawn.
    CRect former;
    poly->GetBounds(former);
    doc.PushTask(std::make_unique<CDelPolySegTask>(&LayoutOf(doc), poly, segment));
    RefreshRect(doc, former);
}
void UpdateDeleteSegment(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    Enable(event, ContextPolygon(doc) && ContextSegment(doc) >= 0);
}

ScnObj* ContextRectangle(CKZMDoc& doc)
{
    ScnObj* obj = doc.GetContextSceneryObject();
    return obj && obj->GetKind() == SCN_RECT ? obj : nullptr;
}

// Both conversions need a context rectangle. ID_CONVERT_TO_POLYGON makes the polygon task, any
// other id the CConvertToXfertableTask.
void RunConvert(CKZMDoc& doc, int id)
{
    ScnObj* obj = ContextRectangle(doc);
    if (!obj)
        return;
    if (id == ID_CONVERT_TO_POLYGON)
        PushAndRefresh(doc, std::make_unique<CPolyFromRectObjTask>(&LayoutOf(doc), obj));
    else
        PushAndRefresh(doc, std::make_unique<CConvertToXfertableTask>(&LayoutOf(doc), obj));
}
void UpdateConvert(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    Enable(event, ContextRectangle(doc) != nullptr);
}

// --- video fills

ScnObj* ContextVideo(CKZMDoc& doc)
{
    ScnObj* obj = doc.GetContextSceneryObject();
    return obj && obj->HasVideoFill() ? obj : nullptr;
}

void RunPlayVideo(CKZMDoc& doc, int)
{
    ScnObj* obj = ContextVideo(doc);
    CKZMView* view = doc.GetFirstView();
    if (!obj || !view)
        return;
    // A stored name that is not absolute is one of the shipped films.
    const CString file = obj->GetFillFilePath();
    if (file.IsEmpty())
        return;
    CRect area;
    obj->GetBounds(area);
    // The margin is taken in layout units, before the mapping, so on the screen it scales with the
    // zoom. Bounds of 100,100 to 200,180 become 104,103 to 196,177.
    area.DeflateRect(4, 3, 4, 3);
    const wxRect pixels = view->GetMapping().ToDevice(area);
    // The right and bottom of a wxRect are its last pixels inside, those of a CRect lie one past.
    // With left 10 and width 50, GetRight gives 59 and the CRect needs 60; without the 1 the video
    // would lose a column and a row.
    GetSceneryCommandServices().PlayVideo(
        *view, CRect(pixels.GetLeft(), pixels.GetTop(), pixels.GetRight() + 1, pixels.GetBottom() + 1),
        file);
}
void UpdatePlayVideo(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    Enable(event, ContextVideo(doc) != nullptr);
}

void RunStopVideo(CKZMDoc& doc, int)
{
    SceneryCommandServices& services = GetSceneryCommandServices();
    if (!services.IsVideoPlaying())
        return;
    services.StopVideo();
    // The video lay over the view, so the scenery beneath it has to be drawn again.
    doc.Refresh();
}
void UpdateStopVideo(CKZMDoc&, wxUpdateUIEvent& event)
{
    Enable(event, GetSceneryCommandServices().IsVideoPlaying());
}

void RunPlayVideoExternal(CKZMDoc& doc, int)
{
    // Needs no view, unlike RunPlayVideo, since the film does not play over the layout.
    const ScnObj* obj = ContextVideo(doc);
    if (!obj)
        return;
    // A full path, so that no file name can pass for an option of the
    // desktop's player; a film that is not there opens nothing.
    const CString file = obj->GetFillFilePath();
    if (!file.IsEmpty())
        GetSceneryCommandServices().OpenVideoInPlayer(file);
}

} // namespace

// Returns the number of objects written, or 0 when there was nothing to export or the file could
// not be written. Only the failed write shows an error box.
int ExportSceneryToFile(CKZMDoc& doc, const CString& path)
{
    Layout& layout = LayoutOf(doc);
    // A list that borrows the objects: it deletes none of them.
    ScnObjList objects;
    // The selection comes first; the context object is exported only when nothing is selected,
    // even if it lies outside the selection.
    if (!SceneryOf(doc).CollectSelected(objects)) {
        ScnObj* obj = doc.GetContextSceneryObject();
        if (!obj)
            return 0;
        objects.Append(obj);
    }
    // Counted now, because the list is emptied before the count is reported and returned.
    const int count = objects.GetCount();
    ResolveSceneryImages(doc.GetDocumentPath(), true, nullptr, objects);
    CString error;
    const bool written = objects.SaveScnFile(&layout, path, &error);
    // Done on success and failure alike, ahead of the early return, so that the borrowed pointers
    // are let go before the list is destroyed.
    objects.ClearPointers();
    if (!written) {
        CString text;
        text.Format("The scenery file %s could not be written: %s", path.c_str(), error.c_str());
        AppMessageBox(text.c_str(), MB_ICONERROR);
        return 0;
    }
    // Both paths get the same separators first, or the comparison of their beginnings could fail
    // on the separators alone.
    CString shown = ToInternalSeparators(path);
    const CString folder = ToInternalSeparators(GetSceneryFolder());
    if (!folder.IsEmpty() && shown.Left(folder.GetLength()) == folder)
        shown = "..." + shown.Mid(folder.GetLength());
    CString text;
    text.Format("%d scenery object(s) exported => %s\n", count, shown.c_str());
    ShowNotice(text, "ScnObjectsExported");
    // Reached only after a successful write, so a failed export leaves the next dialog's starting
    // file as it was.
    ScnObjList::SetLastScnFile(path);
    SceneryCommandServices& services = GetSceneryCommandServices();
    services.AddSceneryFavourite(path);
    services.ShowNewSceneryItem(path);
    return count;
}

// Each row gives the first and last id it serves, the handler that runs and the one that sets the
// menu state. A row spanning several ids relies on their numbers lying together, and its handler
// tells them apart by the id it is passed.
const DocCommandList& SceneryCommands()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const DocCommandList list = {
        {ID_SCN_CHOOSER, ID_SCN_CHOOSER, RunChooser, UpdateChooser},
        {ID_SCN_GROUP, ID_SCN_GROUP, RunGroup, UpdateGroup},
        {ID_SCN_UNGROUP, ID_SCN_UNGROUP, RunUngroup, UpdateUngroup},
        {ID_SCN_BRING_TO_FRONT, ID_SCN_SEND_BACKWARD, RunOrder, UpdateOrder},
        {ID_SCN_STYLES, ID_SCN_STYLES, RunStyles, UpdateAlways},
        {ID_SCN_PROPERTIES, ID_SCN_PROPERTIES, RunProperties, UpdateProperties},
        {ID_FLIP_HORIZONTAL, ID_FLIP_VERTICAL, RunFlip, UpdateContextScenery},
        {ID_SCN_LOAD_BITMAP, ID_SCN_LOAD_BITMAP, RunLoadBitmap, UpdateLoadBitmap},
        {ID_SAVE_SCN_FILE, ID_SAVE_SCN_FILE, RunSaveScnFile, UpdateContextScenery},
        {ID_SMOOTH_VERTEX, ID_SMOOTH_VERTEX, RunSmoothVertex, UpdateSmoothVertex},
        {ID_SMOOTH_ALL, ID_UNSMOOTH_ALL, RunSmoothAll, UpdateSmoothAll},
        {ID_AUTO_SMOOTH, ID_AUTO_SMOOTH, RunAutoSmooth, UpdateAutoSmooth},
        {ID_COPY_SCN_STYLE, ID_COPY_SCN_STYLE, RunCopyStyle, UpdateCopyStyle},
        {ID_PASTE_SCN_STYLE, ID_PASTE_SCN_STYLE, RunPasteStyle, UpdatePasteStyle},
        {ID_SCN_STYLE_AS_DEFAULT, ID_SCN_STYLE_AS_DEFAULT, RunStyleAsDefault, UpdateStyleAsDefault},
        {ID_CLOSE_POLYGON, ID_CLOSE_POLYGON, RunClosePolygon, UpdateClosePolygon},
        {ID_DELETE_POLY_SEGMENT, ID_DELETE_POLY_SEGMENT, RunDeleteSegment, UpdateDeleteSegment},
        {ID_CONVERT_TO_POLYGON, ID_CONVERT_TO_POLYGON, RunConvert, UpdateConvert},
        {ID_CONVERT_TO_XFERTABLE, ID_CONVERT_TO_XFERTABLE, RunConvert, UpdateConvert},
        {ID_PLAY_VIDEO, ID_PLAY_VIDEO, RunPlayVideo, UpdatePlayVideo},
        {ID_STOP_VIDEO, ID_STOP_VIDEO, RunStopVideo, UpdateStopVideo},
        {ID_PLAY_VIDEO_EXTERNAL, ID_PLAY_VIDEO_EXTERNAL, RunPlayVideoExternal, UpdatePlayVideo},
    };
    return list;
}
