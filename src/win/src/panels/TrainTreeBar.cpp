#include "panels/TrainTreeBar.h"

#include <unordered_set>

#include <wx/imaglist.h>
#include <wx/wupdlock.h>

#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "kit/ListCtrlUtils.h"
#include "panels/CtlPanelMgr.h"
#include "panels/PaneWindows.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMView.h"

namespace {

constexpr int kTrainTreeCtrlId = 1087;
constexpr int kTrainTreeImageSize = 16;
constexpr int kSelectionChangedCmd = 32811;
constexpr uint32_t kExcludedFromOps = 0x40000;

// Counts the tree's own handlers running.
class TrainTreeHandling {
public:
    explicit TrainTreeHandling(int& depth) : m_depth(depth) { ++m_depth; }
    ~TrainTreeHandling() { --m_depth; }
    TrainTreeHandling(const TrainTreeHandling&) = delete;
    TrainTreeHandling& operator=(const TrainTreeHandling&) = delete;

private:
    int& m_depth;
};

// What an item stands for: a train by number, and a car of it by number
// (-1 for the train's own item). The root has none.
class TrainTreeItemData : public wxTreeItemData {
public:
    TrainTreeItemData(int trainNumber, int carNumber) : train(trainNumber), car(carNumber) {}
    int train;
    int car;
};

const TrainTreeItemData* TrainTreeDataOf(const wxTreeCtrl& tree, const wxTreeItemId& item)
{
    return item.IsOk() ? dynamic_cast<const TrainTreeItemData*>(tree.GetItemData(item)) : nullptr;
}

} // namespace

CString TrainTreeTrainText(const Train& train)
{
    // A train without a name would be an empty line: it shows its default name.
    CString text = train.GetName();
    if (text.IsEmpty())
        text = train.GetDisplayName();
    if (train.HasScript())
        text += " [S]";
    if (train.GetCarFlagState(kExcludedFromOps) == 1)
        text += " [xo]";
    return text;
}

int TrainTreeTrainImage(const Train& train)
{
    int engine = -1;
    if (train.HasEngine(&engine) && train.GetCar(engine))
        return train.GetCar(engine)->GetAarResourceId();
    if (const Car* front = train.GetCar(train.GetFrontCarIndex()))
        return front->GetAarResourceId();
    return 0;
}

// --- the tree

TrainTreeCtrl::TrainTreeCtrl(wxWindow* parent, wxWindowID id)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxBORDER_SIMPLE)
{
    Bind(wxEVT_LEFT_DOWN, &TrainTreeCtrl::OnLeftDown, this);
    Bind(wxEVT_RIGHT_DOWN, &TrainTreeCtrl::OnRightDown, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &TrainTreeCtrl::OnSelChanged, this);
    Bind(wxEVT_KEY_DOWN, &TrainTreeCtrl::OnKey, this);
    Bind(wxEVT_KEY_UP, &TrainTreeCtrl::OnKey, this);
    // No tips are given for the items.
    Bind(wxEVT_TREE_ITEM_GETTOOLTIP, [](wxTreeEvent&) {});
    // A rebuild deletes every item; the notices stop here rather than
    // travel up through the frame's long handler tables one by one.
    Bind(wxEVT_TREE_DELETE_ITEM, [](wxTreeEvent&) {});
}

Trains* TrainTreeCtrl::ActiveTrains()
{
    CKZMDoc* doc = GetShellServices().GetActiveDoc();
    return doc ? &doc->GetLayout().GetTrains() : nullptr;
}

Train* TrainTreeCtrl::TrainOf(const wxTreeItemId& item) const
{
    const TrainTreeItemData* data = TrainTreeDataOf(*this, item);
    Trains* trains = data ? ActiveTrains() : nullptr;
    return trains ? trains->FindTrain(data->train) : nullptr;
}

Car* TrainTreeCtrl::CarOf(const wxTreeItemId& item) const
{
    const TrainTreeItemData* data = TrainTreeDataOf(*this, item);
    if (!data || data->car < 0)
        return nullptr;
    Train* train = TrainOf(item);
    const int index = train ? train->FindCarIndexById(data->car) : -1;
    return index >= 0 ? train->GetCar(index) : nullptr;
}

void TrainTreeCtrl::SelectQuietly(const wxTreeItemId& item)
{
    m_quiet = true;
    SelectItem(item);
    m_quiet = false;
}

// Sets the item's text and picture where they differ: an unchanged row
// costs no redraw or relayout.
void TrainTreeCtrl::ShowRow(const wxTreeItemId& item, const wxString& text, int image)
{
    if (GetItemText(item) != text)
        SetItemText(item, text);
    if (GetItemImage(item) != image)
        SetItemImage(item, image);
}

wxTreeItemId TrainTreeCtrl::KeepRow(const wxTreeItemId& parent, size_t index, wxTreeItemId& at,
                                    int train, int car, const std::function<bool(int)>& stays,
                                    const wxString& text, int image)
{
    // Rows of what is gone go; a row of something still listed elsewhere
    // stays for it, and the new row goes before it.
    while (at.IsOk()) {
        const TrainTreeItemData* data = TrainTreeDataOf(*this, at);
        if (data && data->train == train && data->car == car) {
            const wxTreeItemId kept = at;
            at = GetNextSibling(at);
            ShowRow(kept, text, image);
            return kept;
        }
        if (data && stays(car < 0 ? data->train : data->car))
            break;
        const wxTreeItemId gone = at;
        at = GetNextSibling(at);
        Delete(gone);
    }
    auto* data = new TrainTreeItemData(train, car);
    return at.IsOk() ? InsertItem(parent, index, text, image, -1, data)
                     : AppendItem(parent, text, image, -1, data);
}

void TrainTreeCtrl::DeleteRowsFrom(wxTreeItemId at)
{
    while (at.IsOk()) {
        const wxTreeItemId gone = at;
        at = GetNextSibling(at);
        Delete(gone);
    }
}

void TrainTreeCtrl::Rebuild()
{
    // Laid out and drawn once, when the whole tree is in.
    wxWindowUpdateLocker frozen(this);
    // Rows deleted or changed here are never the user's choice.
    m_quiet = true;
    Trains* trains = ActiveTrains();
    if (!trains || trains->GetCount() == 0) {
        DeleteAllItems();
        AddRoot("[No trains]", m_rootImage);
        m_quiet = false;
        return;
    }
    const ::Layout* layout = trains->GetLayout();
    const wxString rootText = PaneText(layout ? layout->GetName() : CString());
    wxTreeItemId root = GetRootItem();
    // The placeholder root of an empty list has no children to keep.
    if (root.IsOk() && GetChildrenCount(root, false) == 0) {
        DeleteAllItems();
        root = wxTreeItemId();
    }
    if (!root.IsOk())
        root = AddRoot(rootText, m_rootImage);
    ShowRow(root, rootText, m_rootImage);

    std::unordered_set<int> trainNumbers;
    for (int i = 0; i < trains->GetCount(); ++i)
        if (const Train* train = trains->GetTrainAt(i))
            trainNumbers.insert(train->id);
    const auto trainStays = [&](int number) { return trainNumbers.count(number) > 0; };

    wxTreeItemIdValue cookie;
    wxTreeItemId at = GetFirstChild(root, cookie);
    size_t row = 0;
    std::unordered_set<int> carNumbers;
    for (int i = 0; i < trains->GetCount(); ++i) {
        Train* train = trains->GetTrainAt(i);
        if (!train)
            continue;
        const wxTreeItemId item = KeepRow(root, row++, at, train->id, -1, trainStays,
                                          PaneText(TrainTreeTrainText(*train)),
                                          TrainTreeTrainImage(*train));

        carNumbers.clear();
        for (const Car& car : train->GetCars())
            carNumbers.insert(car.id);
        const auto carStays = [&](int number) { return carNumbers.count(number) > 0; };
        wxTreeItemIdValue carCookie;
        wxTreeItemId carAt = GetFirstChild(item, carCookie);
        size_t carRow = 0;
        for (Car& car : train->GetCars()) {
            KeepRow(item, carRow++, carAt, train->id, car.id, carStays, PaneText(car.GetDescription(1)),
                    car.GetAarResourceId());
        }
        DeleteRowsFrom(carAt);
        // The selected train is unfolded; rows the user unfolded stay so,
        // so that the rows under the pointer do not move.
        if (train->IsSelected() && train->GetCarCount() > 0 && !IsExpanded(item))
            Expand(item);
    }
    DeleteRowsFrom(at);
    Expand(root);
    m_quiet = false;
}

void TrainTreeCtrl::UpdateTrainItem(const Train& train)
{
    const CString name = train.GetName();
    if (const wxTreeItemId item = FindItemFor(&train, nullptr); item.IsOk())
        SetItemText(item, PaneText(name.IsEmpty() ? train.GetDisplayName() : name));
}

void TrainTreeCtrl::UpdateCarItem(Car& car)
{
    if (const wxTreeItemId item = FindItemFor(car.GetTrain(), &car); item.IsOk())
        SetItemText(item, PaneText(car.GetDescription(1)));
}

wxTreeItemId TrainTreeCtrl::GetNextItemDeep(const wxTreeItemId& from) const
{
    const wxTreeItemId item = from.IsOk() ? from : GetRootItem();
    if (!item.IsOk())
        return wxTreeItemId();
    wxTreeItemIdValue cookie;
    if (const wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk())
        return child;
    for (wxTreeItemId at = item; at.IsOk() && at != GetRootItem(); at = GetItemParent(at))
        if (const wxTreeItemId next = GetNextSibling(at); next.IsOk())
            return next;
    return wxTreeItemId();
}

wxTreeItemId TrainTreeCtrl::FindItemFor(const Train* train, const Car* car) const
{
    if (!train)
        return wxTreeItemId();
    const int carNumber = car ? car->id : -1;
    for (wxTreeItemId item = GetNextItemDeep(wxTreeItemId()); item.IsOk(); item = GetNextItemDeep(item)) {
        const TrainTreeItemData* data = TrainTreeDataOf(*this, item);
        if (data && data->train == train->id && data->car == carNumber)
            return item;
    }
    return wxTreeItemId();
}

Car* TrainTreeCtrl::GetSelectedCar() const
{
    return CarOf(GetSelection());
}

Train* TrainTreeCtrl::GetSelectedTrain() const
{
    if (Car* car = GetSelectedCar())
        return car->GetTrain();
    return TrainOf(GetSelection());
}

void TrainTreeCtrl::ActivateSelection()
{
    Train* train = GetSelectedTrain();
    Trains* trains = ActiveTrains();
    if (!train || !trains)
        return;
    trains->SelectTrain(train);
    if (Car* car = GetSelectedCar())
        trains->SelectCar(car);
    GetCtlPanelMgr().SetCurrentTrain(train);
    GetDocServices().SendMainCommand(kSelectionChangedCmd);
    SetFocus();
}

void TrainTreeCtrl::OnLeftDown(wxMouseEvent& event)
{
    TrainTreeHandling handling(m_handling);
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    // A click on an expand button folds the tree and chooses nothing.
    if (!item.IsOk() || !(flags & wxTREE_HITTEST_ONITEM)) {
        event.Skip();
        return;
    }
    SelectQuietly(item);
    ActivateSelection();
}

void TrainTreeCtrl::OnRightDown(wxMouseEvent& event)
{
    TrainTreeHandling handling(m_handling);
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    if (!item.IsOk() || !(flags & wxTREE_HITTEST_ONITEM))
        return;
    SelectQuietly(item);
    int popup = kPopupRefresh;
    if (item != GetRootItem()) {
        ActivateSelection();
        popup = CarOf(item) ? kPopupCar : kPopupTrain;
    }
    if (m_showPopup)
        m_showPopup(popup, ClientToScreen(event.GetPosition()));
}

void TrainTreeCtrl::OnSelChanged(wxTreeEvent& event)
{
    event.Skip();
    TrainTreeHandling handling(m_handling);
    // Only the keyboard's moves reach here: clicks and code select quietly.
    if (!m_quiet && event.GetItem().IsOk())
        ActivateSelection();
}

void TrainTreeCtrl::OnKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key != WXK_LEFT && key != WXK_RIGHT) {
        event.Skip();
        return;
    }
    // Left and right go to the layout view; they never fold the tree.
    CKZMDoc* doc = GetShellServices().GetActiveDoc();
    if (CKZMView* view = doc ? doc->GetFirstView() : nullptr) {
        wxKeyEvent passed(event);
        passed.SetEventObject(view->GetCanvas());
        view->OnCanvasEvent(passed);
    }
}

// --- the pane

TrainTreeBar::TrainTreeBar(wxWindow* parent, wxWindowID id, const TrainTreeHooks& hooks)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(200, 100), wxTAB_TRAVERSAL)
{
    SetName("Trains");
    auto* images = new wxImageList(kTrainTreeImageSize, kTrainTreeImageSize, true,
                                   static_cast<int>(hooks.kindImages.size()) + 1);
    for (const wxBitmap& b : hooks.kindImages)
        images->Add(b.IsOk() ? b : wxBitmap(kTrainTreeImageSize, kTrainTreeImageSize));
    if (hooks.rootImage.IsOk())
        m_rootImage = images->Add(hooks.rootImage);
    m_tree = new TrainTreeCtrl(this, kTrainTreeCtrlId);
    m_tree->AssignImageList(images);
    m_tree->SetRootImage(m_rootImage);
    m_tree->SetPopupShower(hooks.showPopup);
    m_tree->SetSize(GetClientSize());
    // Car descriptions run past the narrow pane: the tree's bars stay in
    // sight (GTK would float them over the text until the mouse comes).
    KeepScrollBarsShown(m_tree);
    Bind(wxEVT_SIZE, &TrainTreeBar::OnSize, this);
}

void TrainTreeBar::OnSize(wxSizeEvent& event)
{
    event.Skip();
    FillPaneWithChild(*this, *m_tree);
}

void TrainTreeBar::RefreshIfDirty()
{
    if (!m_tree || !m_tree->IsShownOnScreen())
        return;
    const bool due = m_tree->initialRebuild || m_tree->requestedRebuild;
    if (due && m_tree->IsHandlingInput()) {
        // The tree still works on the item it was handed: rebuilt after.
        CallAfter([this] {
            RefreshIfDirty();
            SyncSelection();
        });
        return;
    }
    if (due) {
        m_tree->Rebuild();
        m_tree->requestedRebuild = false;
        // The new items start unselected: the layout's choice is shown.
        m_tree->initialRebuild = false;
        SyncSelection();
    }
    m_tree->initialRebuild = false;
}

void TrainTreeBar::SyncSelection()
{
    CKZMDoc* doc = GetShellServices().GetActiveDoc();
    if (!doc || !m_tree)
        return;
    Trains& trains = doc->GetLayout().GetTrains();
    wxTreeItemId item;
    if (Car* car = trains.GetSelectedCar()) {
        item = m_tree->FindItemFor(car->GetTrain(), car);
        if (item.IsOk())
            m_tree->UpdateCarItem(*car);
    } else if (Train* train = trains.GetSelectedTrain()) {
        item = m_tree->FindItemFor(train, nullptr);
    }
    if (item.IsOk() && m_tree->GetSelection() != item && !m_tree->IsHandlingInput())
        m_tree->SelectQuietly(item);
    Refresh(false);
}
