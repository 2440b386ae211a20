// Car types and loads dragged from the choosers onto the layout view: a
// car of the type goes between two cars, at either end of a train or onto
// bare track as a new train, or swaps the type of a car; a load goes onto
// the car under it (and with Control onto the cars like it). Also the
// commands that add a car or place the selected train at the last point.
#include "view/KZMView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "MessageBox.h"
#include "doc/CarCommands.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringSets.h"
#include "kit/CommandIds.h"
#include "ops/CarReportMgr.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrkPos.h"
#include "trains/AarCodes.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarKinds.h"
#include "trains/CarMgrEx.h"
#include "trains/CartypeEx.h"
#include "trains/LoadManager.h"
#include "trains/Train.h"
#include "trains/TrainPlacer.h"
#include "trains/Trains.h"
#include "undo/SceneryTasks.h"
#include "undo/TrainTasks.h"
#include "view/ViewServices.h"
#include "view/tools/SceneryTool.h"
#include "view/tools/Tool.h"

wxDEFINE_EVENT(VM_EVT_ADD_CAR_LIKE, wxCommandEvent);
wxDEFINE_EVENT(VM_EVT_ADD_SCENERY_FILES, wxCommandEvent);

namespace {

// The last type is kept by collection name (see CarCommands.h).
void RememberCarType(const CarCollectionEx* coll, int typeIndex)
{
    if (coll)
        SetLastCarType(coll->name, typeIndex);
}

// The car report hears of swapped car types as this change.
constexpr int kCarsReplacedChange = 14;
constexpr int kEndMarkPixels = 15;
constexpr int kTrainEndPixels = 8;
constexpr int kTrackPixels = 15;
constexpr int kHitKindTrack = 2;

// The car under a dragged load, by number (0: none); one for the program.
int g_loadTarget = 0;

int ShowPopup(wxWindow& window, wxMenu& menu, const wxPoint& at)
{
    const int chosen = window.GetPopupMenuSelectionFromUser(menu, at);
    return chosen == wxID_NONE ? 0 : CommandForUiId(chosen);
}

DropMenuChooser& Chooser()
{
    static DropMenuChooser chooser = ShowPopup;
    return chooser;
}

bool IsCarTypeText(const CString& text)
{
    return StrStartsWith(text, kCarTypeDragPrefix, true) ||
           StrStartsWith(text, kCarSwapDragPrefix, true);
}

CartypeEx* ParseDragText(const CString& text, int& index)
{
    return ParseCartypeDragText(text, FindDragCollection, index);
}

// The options dialog stores 2 for "Any AAR": any two codes match.
int SwapMatchMode()
{
    const int mode = GetSettings().GetInt(SettingNo::CarReplaceMode);
    return mode == 2 ? 4 : mode;
}

// 1 or 2: the end of the car whose midpoint's square of that half-size
// holds the point; 0 for neither.
int EndNear(const Car& car, const CPoint& point, int halfSize)
{
    for (int edge = 1; edge <= 2; ++edge) {
        const CPoint mid = car.GetEdgeMidpoint(edge);
        if (std::abs(point.x - mid.x) <= halfSize && std::abs(point.y - mid.y) <= halfSize)
            return edge;
    }
    return 0;
}

uint32_t EndMark(int end)
{
    return end == 1 ? kDropEnd1Mark : kDropEnd2Mark;
}

// The view's drop target: reads the dragged text and hands it on. GTK gives
// the data only at the drop, so the drop repeats the drag-over test first.
class ViewDropTarget : public wxDropTarget {
public:
    explicit ViewDropTarget(ZoomCanvas* canvas)
        : wxDropTarget(new wxTextDataObject), m_canvas(canvas)
    {
    }
    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override
    {
        m_text.Empty();
        if (CKZMView* view = View())
            view->OnDragEnter();
        return OnDragOver(x, y, def);
    }
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override
    {
        CKZMView* view = View();
        if (!view)
            return wxDragNone;
        if (m_text.IsEmpty() && GetData())
            m_text = CKZMView::GetDataObjectText(*GetDataObject());
        // Without the text yet the drop decides.
        if (m_text.IsEmpty())
            return def;
        return view->OnDragOver(m_text, KeyState(), wxPoint(x, y)) ? wxDragCopy : wxDragNone;
    }
    bool OnDrop(wxCoord, wxCoord) override { return View() != nullptr; }
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override
    {
        CKZMView* view = View();
        if (!view || !GetData())
            return wxDragNone;
        const CString text = CKZMView::GetDataObjectText(*GetDataObject());
        m_text.Empty();
        view->OnDragOver(text, KeyState(), wxPoint(x, y));
        return view->OnDrop(text, wxPoint(x, y)) ? def : wxDragNone;
    }

private:
    CKZMView* View() const { return m_canvas ? dynamic_cast<CKZMView*>(m_canvas->GetView()) : nullptr; }
    static int KeyState()
    {
        int flags = 0;
        if (wxGetKeyState(WXK_SHIFT))
            flags |= MK_SHIFT;
        if (wxGetKeyState(WXK_CONTROL))
            flags |= MK_CONTROL;
        return flags;
    }

    ZoomCanvas* m_canvas;
    CString m_text;
};

} // namespace

Train* CarDropState::FindTrain(Layout& layout) const
{
    Trains& trains = layout.GetTrains();
    Train* found = trains.GetTrainAt(trainIndex);
    return found && found == train ? found : nullptr;
}

Car* CarDropState::FindCar(Layout& layout) const
{
    Train* found = FindTrain(layout);
    return found ? found->GetCar(found->FindCarIndexById(carNumber)) : nullptr;
}

int ChooseFromPopup(wxWindow& window, wxMenu& menu, const wxPoint& at)
{
    return Chooser()(window, menu, at);
}

DropMenuChooser SetDropMenuChooser(DropMenuChooser chooser)
{
    DropMenuChooser old = std::move(Chooser());
    Chooser() = chooser ? std::move(chooser) : DropMenuChooser(ShowPopup);
    return old;
}

CarCollectionEx* FindDragCollection(const CString& name)
{
    CString n = name;
    return GetCarCollection(n);
}

void CKZMView::SetUpDropHandling()
{
    if (ZoomCanvas* canvas = GetCanvas())
        canvas->SetDropTarget(new ViewDropTarget(canvas));
    Bind(VM_EVT_ADD_CAR_LIKE, [this](wxCommandEvent& event) {
        AddCarAtPoint(0, static_cast<Car*>(event.GetClientData()));
    });
    Bind(VM_EVT_ADD_SCENERY_FILES, [this](wxCommandEvent& event) {
        if (const auto* drop = static_cast<const ScnDropRecord*>(event.GetClientData()))
            AddSceneryFiles(*drop);
    });
}

bool CKZMView::AddSceneryFiles(const ScnDropRecord& drop)
{
    Layout* layout = GetLayout();
    CKZMDoc* doc = GetKZMDoc();
    if (!layout || !doc || drop.paths.empty())
        return false;
    layout->GetTracks().DeselectAll();
    const auto* scenery = static_cast<const SceneryTool*>(FindTool(ToolKind::Scenery));
    const int layer = scenery ? scenery->GetLayer() : 0;
    auto task = std::make_unique<CAddScnObjsTask>(layout, drop, layer, (displayFlags & VF_SCENERY_GRID) != 0);
    const CRect rect = task->GetAffectedRect();
    const bool added = !task->GetUndoer().GetEntries().empty();
    // The task marks the document; undoing it can bring back the saved state.
    if (added)
        doc->PushTask(std::move(task));
    RefreshAndNotify(rect, true, 0);
    if (added)
        GetDocServices().SendMainCommand(ID_SCN_EDIT);
    return added;
}

CString CKZMView::GetDataObjectText(const wxDataObject& data)
{
    if (auto* text = dynamic_cast<const wxTextDataObject*>(&data))
        return CString(text->GetText().utf8_string());
    const wxDataFormat format(wxDF_TEXT);
    const size_t size = data.GetDataSize(format);
    if (size == 0 || size == static_cast<size_t>(-1))
        return CString();
    std::string bytes(size, '\0');
    if (!data.GetDataHere(format, bytes.data()))
        return CString();
    bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
    return CString(bytes);
}

int CKZMView::OnDragEnter()
{
    g_loadTarget = 0;
    return 0;
}

int CKZMView::OnDragOver(const CString& text, int keyState, const wxPoint& point)
{
    Layout* layout = GetLayout();
    if (text.IsEmpty() || !layout)
        return 0;
    if (IsCarTypeText(text))
        return CarTypeDragOver(text, keyState, point);

    Trains& trains = layout->GetTrains();
    const CPoint at = GetMapping().ToLogical(point);
    int trainIndex = -1, carIndex = -1;
    Car* target = nullptr;
    CString pattern;
    if (FindCarAtPoint(at, trainIndex, carIndex, true, 0)) {
        Train* train = trains.GetTrainAt(trainIndex);
        Car* car = train ? train->GetCar(carIndex) : nullptr;
        if (car && car->IsLoadable()) {
            if (CartypeEx* load = FindLoadCartype(text))
                pattern = load->aar;
            if (LoadAarPatternMatches(pattern, car->GetAarCode()))
                target = car;
        }
    }
    const int targetNumber = target ? target->id : 0;
    if (targetNumber != g_loadTarget) {
        g_loadTarget = targetNumber;
        trains.SetCarFlags(kDropTargetMark, false);
        if (target) {
            target->flags |= kDropTargetMark;
            if ((keyState & MK_CONTROL) && target->GetTrain()) {
                std::vector<Car*> like;
                target->GetTrain()->FindEquivalentCars(*target, like, true);
                // Only cars the load may go on are offered it.
                for (Car* c : like)
                    if (c->IsLoadable() && LoadAarPatternMatches(pattern, c->GetAarCode()))
                        c->flags |= kDropTargetMark;
            }
        }
        if (CKZMDoc* doc = GetKZMDoc())
            doc->TrainsChanged(false);
    }
    return target ? 1 : 0;
}

int CKZMView::CarTypeDragOver(const CString& text, int keyState, const wxPoint& point)
{
    Layout& layout = *GetLayout();
    Trains& trains = layout.GetTrains();
    const bool swapText = StrStartsWith(text, kCarSwapDragPrefix, true);
    m_dropText = text;
    bool redraw = !trains.CollectFlaggedCars(kDropMarks).empty();
    trains.SetCarFlags(kDropMarks, false);

    const CPoint at = GetMapping().ToLogical(point);
    m_drop.Reset();
    Tool::CarHit hit;
    if (Tool::HitTestCarAt(this, at, hit, (keyState & MK_SHIFT) != 0, false) && hit.train) {
        m_drop.trainIndex = hit.trainIndex;
        m_drop.carIndex = hit.carIndex;
        m_drop.train = hit.train;
        m_drop.carNumber = hit.carNumber;
        Train& train = *hit.train;
        if (hit.uncouple) {
            m_drop.kind = DROP_INSERT;
            m_drop.atCoupling = true;
            m_drop.firstCar = hit.coupling.carA;
            m_drop.secondCar = hit.coupling.carB;
            const int half = static_cast<int>(std::lround(PixelsToLayout(kEndMarkPixels)));
            for (int number : {hit.coupling.carA, hit.coupling.carB})
                if (Car* car = train.GetCar(train.FindCarIndexById(number)))
                    if (const int end = EndNear(*car, at, half))
                        car->flags |= EndMark(end);
            redraw = true;
        } else if (Car* car = train.GetCar(hit.carIndex)) {
            const int count = train.GetCarCount();
            const bool last = hit.carIndex == count - 1;
            const int half = static_cast<int>(std::lround(PixelsToLayout(kTrainEndPixels)));
            const int end = (hit.carIndex == 0 || last) ? EndNear(*car, at, half) : 0;
            if (end) {
                m_drop.end = end;
                m_drop.kind = last && count > 1 ? DROP_END : DROP_FRONT;
                car->flags |= EndMark(end);
                redraw = true;
            } else if (CarSwapAllowed(car, text)) {
                car->flags |= kDropTargetMark;
                m_drop.kind = DROP_SWAP;
                redraw = true;
            }
        }
    } else if (!swapText) {
        int track = 0;
        if (FindTrackAtPoint(at, track, true,
                             static_cast<int>(std::lround(PixelsToLayout(kTrackPixels))))) {
            m_drop.kind = DROP_NEW_TRAIN;
            m_drop.trackNumber = track;
        }
    }
    if (redraw)
        InvalidateAll(false);
    return m_drop.kind;
}

bool CKZMView::OnDrop(const CString& dropped, const wxPoint& point)
{
    Layout* layout = GetLayout();
    CKZMDoc* doc = GetKZMDoc();
    if (!layout || !doc || dropped.IsEmpty())
        return false;
    Trains& trains = layout->GetTrains();
    if (!IsCarTypeText(dropped)) {
        const std::vector<Car*> marked = trains.CollectFlaggedCars(kDropTargetMark);
        trains.SetCarFlags(kDropMarks, false);
        const bool hadTarget = g_loadTarget != 0;
        g_loadTarget = 0;
        if (!hadTarget) {
            InvalidateAll(false);
            return false;
        }
        for (Car* car : marked)
            car->SetLoad(true, dropped);
        doc->Modify(true);
        doc->TrainsChanged(false);
        return true;
    }

    CString text = dropped;
    const bool swapDrop = StrStartsWith(text, kCarSwapDragPrefix, true);
    if (swapDrop)
        text = CString(kCarTypeDragPrefix) + text.Mid(4);
    trains.SetCarFlags(kDropMarks, false);
    InvalidateAll(false);
    if (swapDrop && m_drop.trainIndex != -1) {
        ShowSwapCarPopup(point);
        return true;
    }
    if (m_drop.kind == DROP_NOTHING)
        return false;
    int typeIndex = -1;
    CartypeEx* type = ParseDragText(text, typeIndex);
    if (!type)
        return false;
    if (m_drop.kind == DROP_SWAP)
        return ReplaceCarType(type, m_drop.FindCar(*layout));

    // A model only: it takes no number from the layout.
    Car model;
    model.SetCollectionAndType(type->GetCollection(), typeIndex);
    const CPoint at = GetMapping().ToLogical(point);
    if (m_drop.kind == DROP_NEW_TRAIN) {
        Tool& tool = GetCurrentTool();
        tool.hoverNumber = m_drop.trackNumber;
        tool.hoverKind = 1;
        contextPoint = at;
        AddCarAtPoint(0, &model);
        return true;
    }
    Train* train = m_drop.FindTrain(*layout);
    if (!train)
        return false;
    int index = 0;
    if (m_drop.kind == DROP_INSERT)
        index = std::max(train->FindCarIndexById(m_drop.firstCar),
                         train->FindCarIndexById(m_drop.secondCar));
    else if (m_drop.kind == DROP_FRONT)
        index = train->GetCarCount() == 1 && m_drop.end == 2 ? 1 : 0;
    else
        index = train->GetCarCount();
    doc->SelectTrain(m_drop.trainIndex);
    trains.SelectTrain(train);
    train->SetUncoupleMarker(index);
    doc->AddCarToTrain(type->GetCollection(), typeIndex, true);
    return true;
}

void CKZMView::ShowSwapCarPopup(const wxPoint& point)
{
    wxMenu menu;
    menu.Append(UiIdForCommand(ID_REPLACE_CAR), "Replace This Car...");
    menu.Append(UiIdForCommand(ID_REPLACE_ALL_CARS), "Replace All of This Type...");
    menu.Append(UiIdForCommand(ID_CAR_REPLACE_SETTINGS), "Car Swap Settings...");
    if (GetCanvas())
        if (const int chosen = Chooser()(*GetCanvas(), menu, point))
            RunDropCommand(chosen);
}

void CKZMView::SetSwapDropTarget(Car& car, const CString& text)
{
    m_drop.Reset();
    m_drop.kind = DROP_SWAP;
    m_drop.train = car.GetTrain();
    m_drop.carNumber = car.GetId();
    if (Layout* layout = GetLayout()) {
        Trains& trains = layout->GetTrains();
        for (int i = 0; i < trains.GetCount(); ++i)
            if (trains.GetTrainAt(i) == m_drop.train)
                m_drop.trainIndex = i;
        if (m_drop.train)
            m_drop.carIndex = m_drop.train->FindCarIndexById(m_drop.carNumber);
    }
    m_dropText = text;
}

bool CKZMView::CarSwapAllowed(Car* car, const CString& dropText)
{
    if (!GetSettings().GetBool(SettingNo::CarReplaceAllowed) || !car || dropText.IsEmpty())
        return false;
    int index = -1;
    CartypeEx* type = ParseDragText(dropText, index);
    if (!type)
        return false;
    const CString code = car->GetAarCode();
    if (code.IsEmpty() || type->aar.IsEmpty())
        return false;
    return TextMatchesByMode(code, type->aar, SwapMatchMode());
}

namespace {

CString CollectionNameOf(const CartypeEx& type)
{
    CarCollectionEx* coll = type.GetCollection();
    return coll ? coll->name : CString();
}

// The swap as one undo step: the cars take the type, the car report and
// the program hear of it.
void SwapCarTypes(CKZMDoc& doc, const std::set<Car*>& cars, const CartypeEx& type)
{
    Layout& layout = doc.GetLayout();
    auto task = std::make_unique<CReplaceCarsTask>(&layout, cars);
    const bool keepCode = GetSettings().GetBool(SettingNo::CarReplaceOverAar);
    for (Car* car : cars) {
        car->SetCartype(&type);
        // The question promised the type's code: no older override stays.
        if (!keepCode)
            car->SetAarOverride(CString());
    }
    doc.PushTask(std::move(task));
    if (CarReportMgr* reports = layout.GetCarReportMgr())
        reports->OnLayoutChanged(kCarsReplacedChange, nullptr);
    GetDocServices().SendMainCommand(ID_REFRESH);
}

} // namespace

bool CKZMView::ReplaceCarType(CartypeEx* type, Car* car)
{
    CKZMDoc* doc = GetKZMDoc();
    if (!type || !car || !doc)
        return false;
    const CString carCode = car->GetAarCode();
    const bool retain =
        GetSettings().GetBool(SettingNo::CarReplaceOverAar) || carCode.CompareNoCase(type->aar) == 0;
    CString question;
    question.Format("Replace this car:\n   Car\t%s\n   Type\t%s\n   AAR\t%s\n   Coll\t%s\n\n"
                    "with this type?\n   Type\t%s\n   AAR\t%s\n   Coll\t%s\n\nCar will %s code %s.",
                    car->GetLabelOrDefault().c_str(), car->GetCartype()->GetName().c_str(),
                    carCode.c_str(), car->GetCollectionName().c_str(), type->GetName().c_str(),
                    type->aar.c_str(), CollectionNameOf(*type).c_str(),
                    retain ? "retain" : "get", (retain ? carCode : type->aar).c_str());
    if (AppMessageBox(question.c_str(), MB_YESNO | MB_DONT_ASK_AGAIN, 0, "ReplaceCar", nullptr,
                      "Car Swap") == IDYES)
        SwapCarTypes(*doc, {car}, *type);
    return true;
}

void CKZMView::ReplaceAllCarTypes(CartypeEx* type)
{
    CKZMDoc* doc = GetKZMDoc();
    Layout* layout = GetLayout();
    if (!type || !doc || !layout || m_drop.kind != DROP_SWAP)
        return;
    Car* under = m_drop.FindCar(*layout);
    if (!under)
        return;
    const CString code = under->GetAarCode();
    std::set<Car*> cars;
    layout->GetTrains().CollectCarsByAarCode(cars, code, SwapMatchMode());
    if (cars.empty())
        return;
    const bool one = cars.size() == 1;
    CString head = "Replace this car:";
    CString labels;
    if (one) {
        labels = (*cars.begin())->GetLabelOrDefault();
    } else {
        head.Format("Replace these %d cars:", static_cast<int>(cars.size()));
        StrSet distinct;
        for (Car* car : cars)
            distinct.insert(car->GetLabelOrDefault());
        labels = StrSetToCommaList(distinct);
    }
    const bool keep = GetSettings().GetBool(SettingNo::CarReplaceOverAar);
    CString codeLine;
    codeLine.Format(keep ? "Car%s will retain code %s" : "Car%s will get code %s", one ? "" : "s",
                    (keep ? code : type->aar).c_str());
    CString question;
    question.Format("%s\n   %s\n\nwith this type?\n   Type\t%s\n   AAR\t%s\n   Coll\t%s\n\n%s.",
                    head.c_str(), labels.c_str(), type->GetName().c_str(), type->aar.c_str(),
                    CollectionNameOf(*type).c_str(), codeLine.c_str());
    if (AppMessageBox(question.c_str(), MB_YESNO | MB_DONT_ASK_AGAIN, 0, "ReplaceCars", nullptr,
                      "Multi Car Swap") == IDYES)
        SwapCarTypes(*doc, cars, *type);
}

void CKZMView::AddCarAtPoint(int commandId, Car* model)
{
    CKZMDoc* doc = GetKZMDoc();
    if (!doc)
        return;
    Layout& layout = doc->GetLayout();
    Tracks& tracks = layout.GetTracks();
    Tool& tool = GetCurrentTool();
    const int n = tool.hoverNumber;
    const int k = tool.hoverKind;
    Train* selected = layout.GetTrains().GetSelectedTrain();
    TrkPos pos;
    bool havePos = false;
    bool newTrain = true;
    if (n >= 0 || selected || tracks.GetTrackList().GetCount() == 0) {
        if (n >= 0)
            havePos = TrkPosAtPoint(wxPoint(), pos, n, true, contextPoint);
        if (!(n >= 0 && (k == 1 || k == kHitKindTrack) && tracks.FindTrack(n))) {
            newTrain = false;
            if (model) {
                if (doc->AddCarToTrain(model->GetCollection(), model->GetTypeIndex(), true) >= 0)
                    RememberCarType(model->GetCollection(), model->GetTypeIndex());
            } else {
                // The document's own handler of the car commands.
                wxCommandEvent event(wxEVT_MENU, commandId);
                doc->ProcessEventLocally(event);
            }
        }
    }
    if (!newTrain)
        return;

    CarCollectionEx* coll = nullptr;
    int typeIndex = -1;
    if (model) {
        coll = model->GetCollection();
        typeIndex = model->GetTypeIndex();
    } else if (commandId == ID_ADD_LAST_CAR_TYPE) {
        // Kept by name: the collection may have gone since.
        CString name = GetLastCarType().collection;
        coll = name.IsEmpty() ? nullptr : GetCarCollection(name);
        typeIndex = GetLastCarType().typeIndex;
    } else if (commandId >= ID_ADD_CAR_FIRST && commandId <= ID_ADD_CAR_LAST) {
        CString name = ActiveDefaultCollName;
        coll = GetCarCollection(name);
        if (coll) {
            const int kind = commandId - ID_ADD_CAR_FIRST;
            typeIndex = coll->FindCartypeIndexById(kind);
            if (typeIndex < 0)
                typeIndex = coll->FindCartypeIndexByAarResource(kind);
        }
    }
    const bool byKind = commandId >= ID_ADD_CAR_FIRST && commandId <= ID_ADD_CAR_LAST;
    const CString failure = CString("Unable to add car of type ") +
                            (byKind ? GetCarKindName(commandId - ID_ADD_CAR_FIRST) : CString("?"));
    // No train is started for a type that is not there.
    if (!coll || typeIndex < 0 || !coll->GetCartype(typeIndex)) {
        AfxMessageBox(failure.c_str());
        return;
    }
    Train* train = doc->AddNewTrain(false, true);
    if (!train)
        return;
    if (Car* first = train->GetCar(0); first && havePos)
        first->SetPosition(pos, true);
    if (train->AddNewCar(coll, typeIndex, false, true, true) < 0) {
        // Nor is an empty one left behind.
        if (train->GetCarCount() == 0)
            doc->UndoTask();
        AfxMessageBox(failure.c_str());
        return;
    }
    RememberCarType(coll, typeIndex);
    train->SetSelectedCar(0, true);
    if (Car* first = train->GetCar(0); first && havePos)
        first->SetPosition(pos, true);
    wxCommandEvent refresh(wxEVT_MENU, ID_REFRESH);
    ProcessEvent(refresh);
    tool.hoverNumber = -1;
}

void CKZMView::PlaceTrainAtPoint()
{
    CKZMDoc* doc = GetKZMDoc();
    if (!doc)
        return;
    Train* train = doc->GetLayout().GetTrains().GetSelectedTrain();
    const Tool& tool = GetCurrentTool();
    if (!train || tool.hoverKind != kHitKindTrack || tool.hoverNumber < 0)
        return;
    TrkPos pos;
    if (TrkPosAtPoint(wxPoint(), pos, tool.hoverNumber, true, contextPoint) &&
        TrainPlacer(*train).PlaceAt(pos)) {
        doc->Modify(true);
        GetDocServices().SendMainCommand(ID_REFRESH);
        return;
    }
    AfxMessageBox("Train doesn't fit on target track");
}

bool CKZMView::RunDropCommand(int id)
{
    if ((id >= ID_ADD_CAR_FIRST && id <= ID_ADD_CAR_LAST) || id == ID_ADD_LAST_CAR_TYPE) {
        AddCarAtPoint(id, nullptr);
        return true;
    }
    Layout* layout = GetLayout();
    int index = -1;
    switch (id) {
    case ID_PLACE_TRAIN: PlaceTrainAtPoint(); return true;
    case ID_REPLACE_CAR:
        if (layout)
            ReplaceCarType(ParseDragText(m_dropText, index), m_drop.FindCar(*layout));
        return true;
    case ID_REPLACE_ALL_CARS: ReplaceAllCarTypes(ParseDragText(m_dropText, index)); return true;
    case ID_CAR_REPLACE_SETTINGS: GetViewServices().ShowCarReplaceOptions(*this); return true;
    default: return false;
    }
}

bool CKZMView::UpdateDropCommand(wxUpdateUIEvent& event)
{
    const int id = event.GetId();
    if ((id >= ID_ADD_CAR_FIRST && id <= ID_ADD_CAR_LAST) || id == ID_ADD_LAST_CAR_TYPE ||
        id == ID_CAR_REPLACE_SETTINGS) {
        event.Enable(true);
        return true;
    }
    Layout* layout = GetLayout();
    switch (id) {
    case ID_PLACE_TRAIN:
        event.Enable(layout && GetCurrentTool().hoverKind == kHitKindTrack &&
                     layout->GetTrains().GetSelectedTrain());
        return true;
    case ID_REPLACE_CAR:
    case ID_REPLACE_ALL_CARS:
        event.Enable(layout && CarSwapAllowed(m_drop.FindCar(*layout), m_dropText));
        return true;
    default: return false;
    }
}

bool CKZMView::TryBefore(wxEvent& event)
{
    // The view answers these before the document, as its own commands.
    if (event.GetEventType() == wxEVT_MENU && RunDropCommand(event.GetId()))
        return true;
    if (event.GetEventType() == wxEVT_UPDATE_UI &&
        UpdateDropCommand(static_cast<wxUpdateUIEvent&>(event)))
        return true;
    return CZoomView::TryBefore(event);
}
