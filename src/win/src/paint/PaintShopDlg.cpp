/*
 * Lets the user repaint one car, working on a private copy until Apply. The colour map and the
 * panel's decals together are the paint job being edited; BuildPaintJob gathers them and
 * ApplyPaintJob spreads a stored job over them. Most edits end in RefreshPaint(true), which
 * redraws the car from its unpainted picture, marks the work modified and records the job's text
 * for Undo. Side and top view have separate jobs and histories, so SwitchView stores one before
 * loading the other. ApplyChanges finds the real car in the layout and changes it through a task
 * of the document.
 */
#include "paint/PaintShopDlg.h"

#include <filesystem>

#include <wx/bitmap.h>
#include <wx/log.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/utils.h>

#include "MessageBox.h"
#include "doc/DocCommands.h"
#include "doc/KZMDoc.h"
#include "doc/RunCommands.h"
#include "doc/ShellServices.h"
#include "foundation/Clipboard.h"
#include "foundation/FileRefs.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "kit/BitmapResources.h"
#include "kit/ColorButton.h"
#include "kit/CommandIds.h"
#include "kit/ModelessMgr.h"
#include "paint/DecalPropsDlg.h"
#include "paint/RevertPaintDlg.h"
#include "panels/PSCarPanel.h"
#include "scenery/BitmapUtil.h"
#include "scenery/LargeCarImage.h"
#include "track/Layout.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "undo/PropertyTasks.h"
#include "view/KZMView.h"
#include "view/ViewServices.h"

namespace {

// The slider moves over positions in this table, not over tolerances, which gives fine steps at
// the low end and coarse ones at the high end. The values must stay in ascending order, because
// ToleranceToSliderPos stops at the first larger one.
constexpr int kPaintTolerances[] = {0,  1,  2,  3,  5,  6,  8,  10, 13,  17, 21,
                                    27, 34, 44, 55, 72, 89, 116, 144, 200, 255};
constexpr int kPaintToleranceCount = static_cast<int>(std::size(kPaintTolerances));
constexpr int kPaintShopHelpTopic = 84;
constexpr int kPaintUpBitmap = 803;
constexpr int kPaintDownBitmap = 804;

// The Up and Down pictures: a small triangle.
wxBitmap PaintArrowBitmap(bool up)
{
    wxBitmap bitmap(14, 8, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    const wxPoint upPts[] = {{7, 1}, {12, 6}, {2, 6}};
    const wxPoint downPts[] = {{2, 1}, {12, 1}, {7, 6}};
    dc.DrawPolygon(3, up ? upPts : downPts);
    // The bitmap has to be released from the drawing context before it is handed out.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Written beside the target first, so a failed save leaves the old file.
bool SavePaintImage(const wxImage& image, const CString& path)
{
    namespace fs = std::filesystem;
    const fs::path target(path.str());
    fs::path part = target;
    // The real extension stays last, since SaveFile chooses the image format by it: "car.png" is
    // first written as ".car.part.png". Being in the same folder, the part file can then simply be
    // renamed over the target.
    part.replace_filename("." + target.stem().string() + ".part" + target.extension().string());
    wxLogNull quiet;
    if (!image.SaveFile(wxString::FromUTF8(part.string()))) {
        std::error_code ec;
        fs::remove(part, ec);
        return false;
    }
    std::error_code ec;
    fs::rename(part, target, ec);
    return !ec;
}

// The picture with its decals, the corner pixel that marks the background
// colour hidden under its neighbour's colour.
wxImage PaintComposite(CPSCarPanel& panel)
{
    wxImage composite = panel.RenderComposite();
    // The neighbour is the pixel just below the corner, so a picture one pixel high has none to
    // copy from.
    if (composite.IsOk() && composite.GetHeight() > 1)
        composite.SetRGB(0, 0, composite.GetRed(0, 1), composite.GetGreen(0, 1), composite.GetBlue(0, 1));
    return composite;
}

// Compares addresses only, and gives null when no open document owns the layout.
CKZMDoc* PaintDocOfLayout(const ::Layout* layout)
{
    for (CKZMDoc* doc : CKZMDoc::GetOpenDocuments())
        if (&doc->GetLayout() == layout)
            return doc;
    return nullptr;
}

} // namespace

int CPaintShopDlg::s_defaultView = 1;

// Positions outside the table are held to its ends: -1 gives 0 and 25 gives 255.
int SliderPosToTolerance(int pos)
{
    if (pos < 0)
        pos = 0;
    return pos < kPaintToleranceCount ? kPaintTolerances[pos] : kPaintTolerances[kPaintToleranceCount - 1];
}

// Rounds down to the nearest table value. A tolerance of 4 lies between 3 and 5, so it gives
// position 3, which stands for 3; 255 and above give the last position, 20.
int ToleranceToSliderPos(int tolerance)
{
    for (int i = 0; i < kPaintToleranceCount; ++i)
        if (kPaintTolerances[i] > tolerance)
            return i - 1;
    return kPaintToleranceCount - 1;
}

void PaintHistory::Record(const CString& text)
{
    if (!texts.empty() && texts.back().CompareNoCase(text) == 0)
        return;
    // Recording after an Undo drops the states that Redo could have reached. With four texts and
    // index 1, two are kept, the new one becomes the third and index moves to 2. An index of -1
    // empties the list first.
    texts.resize(static_cast<size_t>(index + 1));
    texts.push_back(text);
    index = static_cast<int>(texts.size()) - 1;
}

void PaintHistory::Clear()
{
    texts.clear();
    index = -1;
}

// Works on the text form of a job and leaves the caller's job alone. Masks are decals too, so
// removing the decals also lifts their protection.
CString StripPaintJobText(const CString& text, bool removeColours, bool removeDecals)
{
    PaintJob job(text);
    if (removeColours)
        job.colourEntries.clear();
    if (removeDecals)
        job.decals.clear();
    return job.Format();
}

// Gives null if any link is absent: the document, its first view, the view's window manager or the
// Paint Shop itself.
CPaintShopDlg* FindPaintShop(CKZMDoc* doc)
{
    CKZMView* v = doc ? doc->GetFirstView() : nullptr;
    ModelessMgr* mgr = v ? v->GetModelessMgr() : nullptr;
    return mgr ? dynamic_cast<CPaintShopDlg*>(mgr->FindDialog(IDD_PAINT_SHOP)) : nullptr;
}

// --- construction

CPaintShopDlg::CPaintShopDlg(wxWindow* parent, const Car* given)
    : CModelessDialog(IDD_PAINT_SHOP, parent)
{
    // An id of -1 means that no car is loaded; the loading and preview code tests for it.
    car.id = -1;
    if (given) {
        car = *given;
        Train* train = given->GetTrain();
        layout = train && train->GetOwner() ? train->GetOwner()->GetLayout() : nullptr;
    }
    Settings& settings = GetSettings();
    dropTransparent = settings[SettingNo::DecalApplyTransp].value == "1" ? 1 : 0;
    view = s_defaultView;
    sliderPos = ToleranceToSliderPos(StrToInt(settings[SettingNo::PaintMatchRange].value));
    sliderText.Format("Slider: %d", sliderPos);
    RegisterBitmapResourceMaker(kPaintUpBitmap, [] { return PaintArrowBitmap(true); });
    RegisterBitmapResourceMaker(kPaintDownBitmap, [] { return PaintArrowBitmap(false); });
    // The panel opens the decal properties through this function, so it needs no knowledge of the
    // dialog class. It returns true only for OK.
    CPSCarPanel::SetDecalPropsRunner([](Decal& decal, wxWindow* owner) {
        CDecalPropsDlg dlg(decal, owner);
        return dlg.DoModal() == IDOK;
    });

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ApplyChanges(); }, IDC_PS_APPLY);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { GetViewServices().ShowHelpTopic(kPaintShopHelpTopic); },
         IDC_PS_HELP);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StepEntry(-1); }, IDC_PS_UP);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StepEntry(1); }, IDC_PS_DOWN);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (!targetButton)
            return;
        const COLORREF before = targetButton->GetColor();
        // Choosing the same colour again is not an edit and must not mark the job as changed.
        if (targetButton->ChooseColor() && targetButton->GetColor() != before)
            ChangeTargetColor(before, targetButton->GetColor());
    }, IDC_PS_TARGET);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunDecalCommand(IDC_PS_CHOOSER); }, IDC_PS_CHOOSER);
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SwitchView(); }, IDC_PS_TOP);
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SwitchView(); }, IDC_PS_SIDE);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        SetGradient(IsDlgButtonChecked(IDC_PS_GRADIENT) != 0);
    }, IDC_PS_GRADIENT);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        dropTransparent = IsDlgButtonChecked(IDC_PS_DROP_TRANSPARENT) != 0;
        GetSettings()[SettingNo::DecalApplyTransp].value = dropTransparent ? "1" : "0";
    }, IDC_PS_DROP_TRANSPARENT);
    // Moving the thumb alone changes nothing; its release does.
    Bind(wxEVT_SCROLL_THUMBRELEASE, [this](wxScrollEvent&) { SliderReleased(); }, IDC_PS_SLIDER);
    Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent&) { SliderReleased(); }, IDC_PS_SLIDER);
    Bind(wxEVT_MENU, &CPaintShopDlg::OnMenuCommand, this);
    Bind(wxEVT_UPDATE_UI, &CPaintShopDlg::OnUpdateItem, this);
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (event.IsShown()) {
            // The dialog is hidden rather than destroyed when it closes, so its buttons are
            // brought up to date each time it appears. The panel gets the focus so that it
            // receives the keys.
            UpdateButtons();
            if (panel)
                panel->SetFocus();
        }
        event.Skip();
    });
}

CPaintShopDlg::~CPaintShopDlg() = default;

bool CPaintShopDlg::OnInitDialog()
{
    CModelessDialog::OnInitDialog();
    panel = GetDlgItemAs<CPSCarPanel>(IDC_PS_PANEL);
    targetButton = GetDlgItemAs<CColorButton>(IDC_PS_TARGET);
    swatch = GetDlgItemAs<CColorButton>(IDC_PS_SWATCH);

    resizer.AddItem(this, IDC_PS_PANEL, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    for (int id : std::initializer_list<int>{1698, IDC_PS_TOP, IDC_PS_SIDE, 1697, IDC_PS_CHOOSER, IDC_PS_DROP_TRANSPARENT,
                   IDC_PS_SWATCH, IDC_PS_UP, IDC_PS_DOWN, IDC_PS_TARGET, IDC_PS_SOURCE_TEXT,
                   IDC_PS_TARGET_TEXT, IDC_PS_TO_TEXT, IDC_PS_COUNTER, IDC_PS_DESCRIPTION})
        resizer.AddItem(this, id, ANCHOR_LEFT | ANCHOR_BOTTOM);
    for (int id : std::initializer_list<int>{1699, IDC_PS_SLIDER, IDC_PS_STATUS})
        resizer.AddItem(this, id, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    // The slider's read-out sits at the slider's right end, above Gradient,
    // and goes with them when the slider widens.
    for (int id : std::initializer_list<int>{IDC_PS_SLIDER_TEXT, IDC_PS_GRADIENT, static_cast<int>(IDOK),
                   static_cast<int>(IDCANCEL),
                   IDC_PS_APPLY, IDC_PS_HELP})
        resizer.AddItem(this, id, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    resizer.ResizeOnSize(this);
    // This control serves only as a measure: its size becomes the smallest client size.
    if (wxWindow* marker = GetDlgItem(IDC_PS_MIN_SIZE))
        SetMinClientSize(marker->GetSize());

    if (panel) {
        panel->EnableFileDrops();
        panel->SetTopView(view == 0);
    }
    if (auto* slider = GetDlgItemAs<wxSlider>(IDC_PS_SLIDER))
        slider->SetRange(0, kPaintToleranceCount - 1);
    if (auto* up = GetDlgItemAs<CImageButton>(IDC_PS_UP))
        up->SetBitmapIds(kPaintUpBitmap);
    if (auto* down = GetDlgItemAs<CImageButton>(IDC_PS_DOWN))
        down->SetBitmapIds(kPaintDownBitmap);

    sideHistory.Clear();
    topHistory.Clear();
    // The history starts with the job as loaded, so that the first Undo has a state to return to.
    if (car.id != -1) {
        LoadCar(car);
        RecordSnapshot();
    } else {
        SelectEntry(-1);
    }
    UpdateButtons();
    return true;
}

void CPaintShopDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Check(dx, IDC_PS_DROP_TRANSPARENT, dropTransparent);
    // The radio group starts at Top, so view is 0 for the top and 1 for the side.
    DDX_Radio(dx, IDC_PS_TOP, view);
    DDX_Text(dx, IDC_PS_SOURCE_TEXT, sourceText);
    DDX_Text(dx, IDC_PS_TARGET_TEXT, targetText);
    DDX_Text(dx, IDC_PS_COUNTER, counterText);
    // The slider's value is exchanged by hand: read when saving, set when showing. It is a
    // position in the tolerance table, not a tolerance.
    if (auto* slider = dynamic_cast<wxSlider*>(dx.PrepareCtrl(IDC_PS_SLIDER))) {
        if (dx.m_bSaveAndValidate)
            sliderPos = slider->GetValue();
        else
            slider->SetValue(sliderPos);
    }
    DDX_Check(dx, IDC_PS_GRADIENT, gradient);
    DDX_Text(dx, IDC_PS_STATUS, statusText);
    DDX_Text(dx, IDC_PS_DESCRIPTION, descriptionText);
    DDX_Text(dx, IDC_PS_SLIDER_TEXT, sliderText);
}

// --- loading

void CPaintShopDlg::LoadCar(const Car& given)
{
    // SwitchView and RevertToFactory pass the dialog's own car to reload it, and then no copy is
    // needed.
    if (&given != &car)
        car = given;
    Train* train = car.GetTrain();
    layout = train && train->GetOwner() ? train->GetOwner()->GetLayout() : nullptr;
    descriptionText = car.GetDescription(6);
    const bool top = view == 0;
    // A view without a paint job gets a first one made from its picture, so that there is a colour
    // entry to start with.
    if (!car.HasPaintJob(top))
        InitPaintJobFromImage(car, top);
    ApplyPaintJob(PaintJob(car.GetPaintJob(top)));
    RefreshPaint(false);
}

// Loads another car and starts both histories afresh, since Undo must not bring back the previous
// car's paint.
void CPaintShopDlg::SetCar(const Car& given)
{
    LoadCar(given);
    sideHistory.Clear();
    topHistory.Clear();
    RecordSnapshot();
}

void CPaintShopDlg::InitPaintJobFromImage(Car& target, bool top)
{
    if (!panel)
        return;
    wxBusyCursor wait;
    panel->SetTopView(top);
    panel->ShowCar(&target, LCI_NO_DECALS);
    const int tolerance = GetSettings().GetInt(SettingNo::PaintMatchRange);
    PaintJob job;
    if (const wxImage* picture = panel->GetPicture(); picture && picture->IsOk()) {
        ColourCensus census;
        census.Build(*picture, tolerance);
        const COLORREF dominant = census.DominantColour();
        // The dominant colour is mapped onto itself: the entry changes nothing visible yet, but
        // gives the user a source colour whose target can be edited. Without a usable picture or a
        // dominant colour the job stays empty.
        if (dominant != UnsetColour)
            job.SetColourEntry(0, dominant, dominant, tolerance, true);
    }
    target.SetPaintJob(job.Format(), top);
}

// Replaces the colour map and the panel's decals but draws nothing. The caller has to refresh the
// picture afterwards.
void CPaintShopDlg::ApplyPaintJob(const PaintJob& job)
{
    colorMap.FromPaintJob(job);
    SelectEntry(0);
    if (panel)
        panel->decals = job.decals;
}

// Reads the live colour map and decals, so it gives the edits on screen and not what was last
// stored in the car.
PaintJob CPaintShopDlg::BuildPaintJob()
{
    PaintJob job;
    colorMap.ToPaintJob(job);
    if (panel)
        job.decals = panel->decals;
    return job;
}

CString CPaintShopDlg::GetPaintJobText()
{
    return BuildPaintJob().Format();
}

// --- the preview

void CPaintShopDlg::RefreshImage()
{
    if (!panel)
        return;
    panel->SetTopView(view == 0);
    // The picture is fetched anew without paint each time. The colour entries are then applied to
    // the original colours and not to the result of an earlier pass, which would make changes pile
    // up.
    panel->ShowCar(car.id != -1 ? &car : nullptr, LCI_NO_DECALS | LCI_NO_COLOURS);
    wxImage* picture = panel->GetPicture();
    if (view == 0 && picture && picture->IsOk() && picture->GetWidth() <= picture->GetHeight()) {
        // The car lies horizontally in the panel.
        RotateImageRightAngle(*picture, true);
    }
    // The background colour has to be known before RecolorImage, which hands it on together with
    // the entries and masks.
    m_background = panel->GetHolder() ? panel->GetHolder()->keyColour : UnsetColour;
    if (panel->HasPicture())
        RecolorImage();
    panel->PictureChanged();
    if (panel->IsShownOnScreen())
        panel->Update();
}

// Applies all colour entries to the picture in the panel, passing the rectangles of the mask
// decals along. It changes the pixels in place, so it is meant to follow a fresh load of the
// picture.
void CPaintShopDlg::RecolorImage()
{
    wxImage* picture = panel ? panel->GetPicture() : nullptr;
    if (!picture || !picture->IsOk())
        return;
    const PaintJob job = BuildPaintJob();
    RecolourImage(*picture, job.colourEntries,
                  job.MaskRects(picture->GetWidth(), picture->GetHeight(), false, nullptr),
                  m_background);
}

// With mark set, the refresh counts as a user's edit: it enables Apply and adds to the history.
// Loading a car or changing the view passes false.
void CPaintShopDlg::RefreshPaint(bool mark)
{
    RefreshImage();
    if (mark) {
        modified = 1;
        RecordSnapshot();
    }
    UpdateButtons();
}

void CPaintShopDlg::UpdateButtons()
{
    EnableDlgItem(IDC_PS_APPLY, modified != 0);
    // The button says Cancel until changes have been applied once, and Done after that.
    SetDlgItemText(IDCANCEL, notApplied ? "Cancel" : "Done");
    const int count = static_cast<int>(colorMap.slots.size());
    EnableDlgItem(IDC_PS_UP, count >= 2 && currentEntry > 0);
    EnableDlgItem(IDC_PS_DOWN, count >= 2 && currentEntry < count - 1);
    UpdateStatusText();
}

void CPaintShopDlg::UpdateStatusText()
{
    const CString before = statusText;
    statusText.Empty();
    int index = -1;
    if (Decal* d = panel ? panel->GetCurrentDecal(&index) : nullptr) {
        const int n = static_cast<int>(panel->decals.size());
        // Decals are counted from the front for the user: of three, index 2 reads as number 1 and
        // index 0 as number 3.
        statusText = d->Describe(n - index, n);
        if (!panel->IsDragging())
            statusText.AppendFormat(".  Press Shift for %s cursor",
                                    panel->IsRectBelowMinSize(d->rect, 20) ? "move" : "draw");
    }
    SetDlgItemText(IDC_PS_STATUS, statusText);
    // This runs at every cursor move the panel reports, so the control is redrawn only when the
    // text differs.
    if (statusText != before)
        if (wxWindow* status = GetDlgItem(IDC_PS_STATUS))
            status->Refresh();
}

// --- colour entries

ColourSlot* CPaintShopDlg::CurrentSlot()
{
    // The selection may be -1 or lie beyond a map that has become shorter, so callers must be
    // ready for null.
    if (currentEntry < 0 || currentEntry >= static_cast<int>(colorMap.slots.size()))
        return nullptr;
    return &colorMap.slots[currentEntry];
}

// Loads an entry into the controls. For an index without an entry both colours show as unset,
// while slider and gradient keep their last state. The entry itself is not changed, even if its
// tolerance falls between two slider positions.
void CPaintShopDlg::SelectEntry(int index)
{
    currentEntry = index;
    COLORREF source = UnsetColour, target = UnsetColour;
    if (ColourSlot* slot = CurrentSlot()) {
        source = slot->from;
        target = slot->to;
        sliderPos = ToleranceToSliderPos(slot->tolerance);
        gradient = slot->shade ? 1 : 0;
        sliderText.Format("Slider: %d", sliderPos);
    }
    if (swatch)
        swatch->SetColor(source);
    if (targetButton)
        targetButton->SetColor(target);
    sourceText = ColorToString(source, false);
    targetText = ColorToString(target, false);
    counterText.Format("%d of %d", index + 1, static_cast<int>(colorMap.slots.size()));
    UpdateData(false);
}

// Stays within the list at both ends, so stepping up from the first entry or down from the last
// does nothing.
void CPaintShopDlg::StepEntry(int delta)
{
    const int count = static_cast<int>(colorMap.slots.size());
    int target = currentEntry + delta;
    if (target > count - 1)
        target = count - 1;
    if (target < 0)
        target = 0;
    if (target != currentEntry)
        SelectEntry(target);
    UpdateButtons();
}

void CPaintShopDlg::ChangeTargetColor(COLORREF oldColour, COLORREF newColour)
{
    ColourSlot* slot = CurrentSlot();
    if (!slot)
        return;
    wxImage* picture = panel ? panel->GetPicture() : nullptr;
    if (picture && picture->IsOk() && oldColour != UnsetColour && newColour != UnsetColour &&
        oldColour != newColour) {
        // Only the old target's pixels change: the rest of the picture stays.
        const ColourEntry step{oldColour, newColour, slot->tolerance, slot->shade};
        RecolourImage(*picture, {step}, {}, m_background);
        modified = 1;
        panel->PictureChanged();
    }
    // Only the target changes. The entry keeps its source colour, so a full redraw from the
    // unpainted picture still finds the same pixels.
    slot->to = newColour;
    if (targetButton)
        targetButton->SetColor(newColour);
    targetText = ColorToString(newColour, false);
    UpdateData(false);
    modified = 1;
    RecordSnapshot();
    UpdateButtons();
}

void CPaintShopDlg::SetGradient(bool on)
{
    UpdateData(true);
    gradient = on ? 1 : 0;
    if (ColourSlot* slot = CurrentSlot())
        slot->shade = on;
    RefreshPaint(true);
}

void CPaintShopDlg::SliderReleased()
{
    UpdateData(true);
    // The entry takes the tolerance of the position: position 9 gives 17. The refresh then
    // repaints with it and records the change.
    if (ColourSlot* slot = CurrentSlot())
        slot->tolerance = SliderPosToTolerance(sliderPos);
    sliderText.Format("Slider: %d", sliderPos);
    UpdateData(false);
    RefreshPaint(true);
}

void CPaintShopDlg::SelectThisColor()
{
    if (!panel)
        return;
    const COLORREF c = panel->GetRightClickColour();
    if (c == UnsetColour || c == GetTrainBarBackColor())
        return;
    int found = -1;
    // Source colours are searched before target colours, because a clicked pixel may match either.
    // Only a colour found in neither list gets a new entry, with the tolerance from the settings.
    for (size_t i = 0; i < colorMap.slots.size() && found < 0; ++i)
        if (colorMap.slots[i].from == c)
            found = static_cast<int>(i);
    for (size_t i = 0; i < colorMap.slots.size() && found < 0; ++i)
        if (colorMap.slots[i].to == c)
            found = static_cast<int>(i);
    if (found < 0)
        found = colorMap.Add(c, -1, GetSettings().GetInt(SettingNo::PaintMatchRange));
    SelectEntry(found);
    RefreshPaint(false);
}

// --- views and histories

void CPaintShopDlg::SwitchView()
{
    const bool wasTop = panel ? panel->IsTopView() : view == 0;
    // The job must be read and stored under the old view before the new one is loaded. LoadCar
    // replaces the colour map and the decals, and edits not yet put into the car would be lost.
    const CString text = GetPaintJobText();
    UpdateData(true);
    car.SetPaintJob(text, wasTop);
    if (panel)
        panel->SetTopView(view == 0);
    if (car.id != -1) {
        LoadCar(car);
        // The first visit to a view records its starting state; later visits find their history as
        // it was left.
        if (GetHistory().texts.empty())
            RecordSnapshot();
    }
    RefreshPaint(false);
    if (panel)
        panel->SetFocus();
}

void CPaintShopDlg::RecordSnapshot()
{
    GetHistory().Record(GetPaintJobText());
}

// Does not record the restored state, since that would cut off the states Redo still needs. The
// work counts as modified, so it can be applied.
void CPaintShopDlg::RestoreSnapshot(const CString& text)
{
    ApplyPaintJob(PaintJob(text));
    RefreshImage();
    modified = 1;
    UpdateButtons();
}

void CPaintShopDlg::Undo()
{
    PaintHistory& h = GetHistory();
    if (!h.CanUndo())
        return;
    --h.index;
    RestoreSnapshot(h.texts[h.index]);
}

void CPaintShopDlg::Redo()
{
    PaintHistory& h = GetHistory();
    if (!h.CanRedo())
        return;
    ++h.index;
    RestoreSnapshot(h.texts[h.index]);
}

void CPaintShopDlg::RevertToFactory()
{
    CRevertPaintDlg ask(this);
    if (ask.DoModal() != IDOK)
        return;
    const bool top = view == 0;
    car.SetPaintJob(StripPaintJobText(car.GetPaintJob(top), ask.removeColors != 0,
                                      ask.deleteDecals != 0),
                    top);
    LoadCar(car);
    modified = 1;
    UpdateButtons();
}

void CPaintShopDlg::ResetFlags()
{
    modified = 0;
    notApplied = 1;
    UpdateButtons();
}

// --- following the document

void CPaintShopDlg::FollowCurrentCar()
{
    CKZMDoc* doc = GetShellServices().GetActiveDoc();
    Car* selected = doc ? doc->GetSelectedCar() : nullptr;
    // Selecting the car that is already loaded must not reload it, which would throw away the
    // edits in progress.
    if (!selected || selected->id == car.id)
        return;
    if (modified) {
        const int answer = AppMessageBox("Save changes?\n\nClick YES to apply your changes to the "
                                         "current car,\nNO to discard the changes.",
                                         MB_YESNO);
        if (answer == IDYES)
            ApplyChanges();
        modified = 0;
    }
    SetCar(*selected);
}

void CPaintShopDlg::ApplyChanges()
{
    const CString text = GetPaintJobText();
    const CString label = car.GetLabel(true);
    Trains* trains = layout ? &layout->GetTrains() : nullptr;
    // The number names the car even after its label was changed; the label
    // finds it when the number was given anew (a reloaded layout).
    Car* target = trains && car.id > 0 ? trains->FindCarById(car.id) : nullptr;
    if (!target && trains && !label.IsEmpty())
        target = trains->FindCarByLabel(label, false);
    CKZMDoc* doc = PaintDocOfLayout(layout);
    if (!target || !doc) {
        AppMessageBox(CString("Unable to locate car ") + label);
        return;
    }
    const bool top = view == 0;
    // The task takes the jobs of both views. The one on screen comes from the live edits, the
    // other from the dialog's copy, where SwitchView has put any edits made there.
    CString side = car.GetPaintJob(false), topText = car.GetPaintJob(true);
    (top ? topText : side) = text;
    if (top)
        target->DiscardTopImage();
    // The change goes through the document's task list instead of being set on the car directly,
    // and the document is then marked as modified.
    doc->PushTask(std::make_unique<CCarPaintTask>(layout, *target, side, topText));
    doc->Modify(true);
    GetRunCommandServices().SetPanelsTrain(doc->GetSelectedTrain());
    RefreshDocument(*doc);
    modified = 0;
    notApplied = 0;
    UpdateButtons();
}

// --- closing

void CPaintShopDlg::OnOK()
{
    UpdateData(true);
    if (modified)
        ApplyChanges();
    // The view in use becomes the starting view of the next Paint Shop opened in this run.
    s_defaultView = view;
    SavePosition();
    Hide();
}

void CPaintShopDlg::OnCancel()
{
    SavePosition();
    Hide();
}

// Yes leaves the modified flag set, so OnOK applies the edits. No clears it, so OnOK only saves
// the position and hides the window. Cancel returns early and keeps the window open.
void CPaintShopDlg::OnClose()
{
    if (modified) {
        CString question;
        question.Format("Save changes to car %s?", car.GetLabel(true).c_str());
        const int answer = AppMessageBox(question, MB_YESNOCANCEL);
        if (answer == IDCANCEL)
            return;
        if (answer == IDNO)
            modified = 0;
    }
    OnOK();
}

// --- commands from the panel and its menus

void CPaintShopDlg::OnMenuCommand(wxCommandEvent& event)
{
    const int id = CommandForUiId(event.GetId());
    switch (id) {
    case ID_COLOR_CHANGED:
        if (targetButton && targetButton->GetColor() != targetButton->GetPreviousColor())
            ChangeTargetColor(targetButton->GetPreviousColor(), targetButton->GetColor());
        return;
    case ID_PS_SELECT_COLOR: SelectThisColor(); return;
    case ID_PS_UNDO: Undo(); return;
    case ID_PS_REDO: Redo(); return;
    case ID_PS_COPY_IMAGE: CopyPanelImage(); return;
    case ID_PS_SAVE_IMAGE: SavePanelImage(); return;
    case ID_PS_REVERT: RevertToFactory(); return;
    case kPsMaskMoved:
        // Redraws the picture because a moved mask protects other pixels, but records nothing; the
        // history grows on kPsDecalsChanged.
        RefreshImage();
        return;
    case kPsCursorMoved: UpdateStatusText(); return;
    case kPsDecalsChanged:
        modified = 1;
        RecordSnapshot();
        UpdateButtons();
        return;
    default: break;
    }
    // The named commands above are dealt with first. What remains in this range goes to
    // RunDecalCommand, which ignores ids it does not know. OnUpdateItem uses the same range, and
    // the two must agree.
    if (id >= 33757 && id <= 33785) {
        RunDecalCommand(id);
        return;
    }
    event.Skip();
}

void CPaintShopDlg::OnUpdateItem(wxUpdateUIEvent& event)
{
    const int id = CommandForUiId(event.GetId());
    const PaintHistory& h = GetHistory();
    switch (id) {
    case ID_PS_REVERT: event.Enable(!BuildPaintJob().IsEmpty()); return;
    case ID_PS_SELECT_COLOR: {
        const COLORREF c = panel ? panel->GetRightClickColour() : UnsetColour;
        event.Enable(c != UnsetColour && c != GetTrainBarBackColor());
        return;
    }
    case ID_PS_UNDO:
        event.Enable(h.CanUndo());
        event.SetText("Undo                Ctrl+Z");
        return;
    case ID_PS_REDO:
        event.Enable(h.CanRedo());
        event.SetText("Redo                 Ctrl+Y");
        return;
    case ID_PS_COPY_IMAGE:
    case ID_PS_SAVE_IMAGE:
    case ID_PS_ADD_TEXT: event.Enable(panel && panel->HasPicture()); return;
    default: break;
    }
    if (id >= 33757 && id <= 33785) {
        UpdateDecalItem(event);
        return;
    }
    event.Skip();
}

void CPaintShopDlg::CopyPanelImage()
{
    if (!panel || !panel->HasPicture())
        return;
    CopyBitmapToClipboard(PaintComposite(*panel), true);
}

void CPaintShopDlg::SavePanelImage()
{
    // Kept for the whole run, so the next save offers the file chosen last.
    static CString s_lastSaved;
    if (!panel || !panel->HasPicture())
        return;
    if (s_lastSaved.IsEmpty())
        s_lastSaved = GetAppDataFolder() + "/Decals/saved_image.png";
    IFolderBrowser* browser = GetFolderBrowser();
    if (!browser)
        return;
    const CString chosen = browser->AskFileName(
        "PNG (*.png)|*.png|JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp|GIF (*.gif)|*.gif|"
        "JFIF (*.jfif)|*.jfif|All Files (*.*)|*.*||",
        ".png", s_lastSaved.c_str(), false);
    if (chosen.IsEmpty())
        return;
    s_lastSaved = chosen;
    SavePaintImage(PaintComposite(*panel), s_lastSaved);
}
