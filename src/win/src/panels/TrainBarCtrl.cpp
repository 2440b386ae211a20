/*
 * Shows a train as a scrollable strip of car pictures and turns mouse input into selections,
 * drags, menus and tips. SetTrain copies the train into a private layout, gets its pictures from
 * CStripImgMgr, scales them to the strip's height and drops the drawn strip; the next paint draws
 * the part that is needed. Car 0 stands at the right, and painting, hit tests and scrolling all
 * measure from the train's right end, which follows from m_scrollPos. As a car bar the control
 * selects in its own copy, otherwise in the live selected train.
 */
#include "panels/TrainBarCtrl.h"

#include <algorithm>
#include <cmath>

#include <wx/bmpbuttn.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>

#include "doc/DocServices.h"
#include "foundation/Settings.h"
#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "kit/CommandIds.h"
#include "kit/FocusMark.h"
#include "kit/PopupTracking.h"
#include "kit/TextDrag.h"
#include "panels/CarBar.h"
#include "panels/CtlPanelMgr.h"
#include "panels/PanelBitmaps.h"
#include "scenery/DrawSurface.h"
#include "scenery/GeomUtil.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/CartypeEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMView.h"
#include "view/KZMViewDrop.h"

namespace {

constexpr int kLeftMargin = 50;
constexpr int kRightMargin = 8;
constexpr int kLineScroll = 50;
constexpr int kHitSlack = 8;
constexpr int kScrollBarId = 1521;
constexpr int kMenuButtonId = 1522;
constexpr uint32_t kCarHighlightFlag = 0x2000;
// Description modes of the car under the mouse.
constexpr int kStripTipMode = 0;
constexpr int kCarBarTipMode = 3;
constexpr int kStripStatusMode = 4;

// The lowest byte is red: 0x0042FF gives red 255, green 66, blue 0.
wxColour FromColorref(uint32_t c)
{
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A strip car's picture, which can take the pictures another car of the
// same look has read.
class StripCarImage : public LargeCarImage {
public:
    using LargeCarImage::LargeCarImage;
    // Fills the fields a Load would otherwise have to fill, so a car that looks the same needs no
    // reading of its own. The car this image was made for stays as it is.
    void TakePicturesOf(const StripCarImage& other)
    {
        keyColour = other.keyColour;
        overlayKey = other.overlayKey;
        image = other.image;
        overlay = other.overlay;
        topMargin = other.topMargin;
        mirrored = other.mirrored;
        m_loadType = other.m_loadType;
    }
};

// Cars without a paint job of the same type, load and direction look alike
// (a paint job may carry the car's own number).
bool StripLooksAlike(const LCICacheEntry& a, const LCICacheEntry& b)
{
    if (!a.paintJob.IsEmpty() || !b.paintJob.IsEmpty())
        return false;
    // Only the first entry must hold a picture, since it is the one the pictures are taken from.
    // Names are compared without regard to case.
    return a.image && a.top == b.top && a.backwards == b.backwards && a.loaded == b.loaded &&
           a.typeKey.CompareNoCase(b.typeKey) == 0 && a.loadName.CompareNoCase(b.loadName) == 0 &&
           a.topPaintJob.CompareNoCase(b.topPaintJob) == 0;
}

} // namespace

// LoadTrainKept casts its images to StripCarImage without a check, which holds because they are
// all made here.
std::unique_ptr<LargeCarImage> CStripImgMgr::MakeImage(const Car& car) const
{
    return std::make_unique<StripCarImage>(&car);
}

// Builds the image list for a train, car by car, from the cheapest source: first an image kept
// from the last train with the same key, then the pictures of a car alike earlier in this train,
// and only then a fresh read. The images are owned by the entries in m_kept; m_images holds plain
// pointers to them in car order.
void CStripImgMgr::LoadTrainKept(const Train& train)
{
    ReleaseImages();
    std::vector<LCICacheEntry> used;
    for (const Car& car : train.GetCars()) {
        LCICacheEntry key = CLCICache::KeyOf(car, false);
        auto kept = std::find_if(m_kept.begin(), m_kept.end(),
                                 [&key](const LCICacheEntry& e) { return e.image && CLCICache::SameKey(e, key); });
        if (kept != m_kept.end()) {
            // Moving the image out empties the kept entry, so it serves one car only. With one
            // kept image and two equal cars, the second finds no entry with an image and goes on
            // to the search below.
            key.image = std::move(kept->image);
            key.image->SetCar(&car);
        } else {
            key.image = MakeImage(car);
            // A long train is mostly cars alike: their pictures are read once.
            auto alike = std::find_if(used.begin(), used.end(),
                                      [&key](const LCICacheEntry& e) { return StripLooksAlike(e, key); });
            if (alike != used.end()) {
                static_cast<StripCarImage&>(*key.image)
                    .TakePicturesOf(static_cast<const StripCarImage&>(*alike->image));
            } else {
                key.image->Load(0);
                ++m_picturesRead;
            }
        }
        LargeCarImage* img = key.image.get();
        // Mode 2 places the overlay on each car, mode 1 only on cars with a load, mode 0 on none.
        if (overlayMode == 2 || (overlayMode == 1 && img->HasLoad()))
            img->PlaceLoadOverlay(false);
        // The pointer stays good when the entry is moved on the next line, as the image itself
        // does not move.
        m_images.push_back(img);
        used.push_back(std::move(key));
    }
    // Only the pictures of the train shown are kept.
    m_kept = std::move(used);
}

// Spares a reload when the new cars match the kept keys one by one in the same order. The cars are
// compared before a single image is changed, so a false answer leaves the images as they were. On
// success they must be pointed at the new cars, because the old car objects may be gone.
bool CStripImgMgr::RebindIfSameLook(const Train& train)
{
    const std::vector<Car>& cars = train.GetCars();
    if (cars.size() != m_kept.size() || m_images.size() != m_kept.size())
        return false;
    for (size_t i = 0; i < cars.size(); ++i)
        if (!CLCICache::SameKey(m_kept[i], CLCICache::KeyOf(cars[i], false)))
            return false;
    for (size_t i = 0; i < cars.size(); ++i)
        m_kept[i].image->SetCar(&cars[i]);
    return true;
}

// The list of plain pointers is emptied before the images it points to are destroyed.
void CStripImgMgr::ReleaseKept()
{
    ReleaseImages();
    m_kept.clear();
}

CTrainBarCtrl::CTrainBarCtrl() : m_layout(std::make_unique<::Layout>())
{
    m_train = std::make_unique<Train>(&m_layout->GetTrains());
}

CTrainBarCtrl::~CTrainBarCtrl() = default;

bool CTrainBarCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    if (!wxWindow::Create(parent, id, pos, size, wxBORDER_SIMPLE | wxFULL_REPAINT_ON_RESIZE))
        return false;
    // wxAutoBufferedPaintDC in OnPaint needs this style; the control then has to paint its whole
    // background itself, as PaintStrip does.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const CRect bar = GetScrollBarRect();
    if (HasScrollBar()) {
        // The menu button is twice as wide as the bar is high and the scroll bar takes the rest:
        // in a bar 300 wide and 14 high, the scroll bar gets 272 and the button 28. OnSize repeats
        // this split.
        m_scrollBar = new wxScrollBar(this, kScrollBarId, wxPoint(bar.left, bar.top),
                                      wxSize(std::max(1, bar.Width() - 2 * bar.Height()), bar.Height()));
        m_menuButton = new wxBitmapButton(this, kMenuButtonId, GetPanelBitmap(IDB_STRIP_MENU_ARROW),
                                          wxPoint(bar.right - 2 * bar.Height(), bar.top),
                                          wxSize(2 * bar.Height(), bar.Height()));
        m_scrollBar->Bind(wxEVT_SCROLL_CHANGED, &CTrainBarCtrl::OnScroll, this);
        m_scrollBar->Bind(wxEVT_SCROLL_THUMBTRACK, &CTrainBarCtrl::OnScroll, this);
        m_scrollBar->Bind(wxEVT_SCROLL_LINEUP, &CTrainBarCtrl::OnScroll, this);
        m_scrollBar->Bind(wxEVT_SCROLL_LINEDOWN, &CTrainBarCtrl::OnScroll, this);
        m_scrollBar->Bind(wxEVT_SCROLL_PAGEUP, &CTrainBarCtrl::OnScroll, this);
        m_scrollBar->Bind(wxEVT_SCROLL_PAGEDOWN, &CTrainBarCtrl::OnScroll, this);
        m_menuButton->Bind(wxEVT_BUTTON, &CTrainBarCtrl::OnMenuButton, this);
    }
    Bind(wxEVT_PAINT, &CTrainBarCtrl::OnPaint, this);
    RepaintEdgesOnFocusChange(*this);
    Bind(wxEVT_SIZE, &CTrainBarCtrl::OnSize, this);
    Bind(wxEVT_LEFT_UP, &CTrainBarCtrl::OnLeftUp, this);
    Bind(wxEVT_LEFT_DOWN, &CTrainBarCtrl::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CTrainBarCtrl::OnLeftDClick, this);
    Bind(wxEVT_RIGHT_DOWN, &CTrainBarCtrl::OnRightDown, this);
    Bind(wxEVT_MOTION, &CTrainBarCtrl::OnMotion, this);
    // The car menu's commands are the main window's, from the control
    // panel's strip too, whose dialog would stop them on their way up.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        if (event.GetId() == kRollCommand)
            ToggleRoll();
        else
            GetDocServices().SendMainCommand(event.GetId());
    });
    // The timer must have its owner before ToggleRoll starts it, or its events would not reach the
    // handler below.
    m_rollTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (!RollStep())
            m_rollTimer.Stop();
    });
    return true;
}

// --- geometry

CRect CTrainBarCtrl::GetDrawRect() const
{
    const wxSize size = GetClientSize();
    return CRect(0, 0, size.x, size.y);
}

// The 14 or 3 pixels must agree with GetStripRect, so that the two areas fill the window without
// overlap: at a height of 100 the strip ends and the bar begins at 86, or at 97 without a scroll
// bar.
CRect CTrainBarCtrl::GetScrollBarRect() const
{
    CRect r = GetDrawRect();
    r.top = r.bottom - (HasScrollBar() ? 14 : 3);
    return r;
}

CRect CTrainBarCtrl::GetStripRect() const
{
    CRect r = GetDrawRect();
    r.bottom -= HasScrollBar() ? 14 : 3;
    return r;
}

int CTrainBarCtrl::GetScrollMax() const
{
    return RoundHalfAway(m_stripWidth * m_images.scale) + kRightMargin + kLeftMargin;
}

// The furthest scroll position, where the train's right end is in view. With a maximum of 1058 and
// a view 400 wide it is 659; a train that fits gives 0.
int CTrainBarCtrl::GetScrollLimit() const
{
    return std::max(0, GetScrollMax() - GetDrawRect().Width() + 1);
}

// Where the train's right end lies in the window. In a view 400 wide with a limit of 659, position
// 659 puts it at 392 and position 0 at 1051, so a smaller position moves the train to the right. A
// train that fits stays at the right margin.
int CTrainBarCtrl::GetTrainRightX() const
{
    return GetDrawRect().right - kRightMargin + std::max(0, GetScrollLimit() - m_scrollPos);
}

// The width of the first count cars, counted from the right end. A count past the last car gives
// the whole train, a negative one 0.
int CTrainBarCtrl::GetCarsWidth(int count) const
{
    int sum = 0;
    for (int i = 0; i < count && i < static_cast<int>(m_carSizes.size()); ++i)
        sum += m_carSizes[static_cast<size_t>(i)].cx;
    return sum;
}

// With the right end at 392 and cars 100 and 80 wide, car 0 spans 292 to 392 and car 1 spans 212
// to 292. An index outside the train gives a span without width.
CRect CTrainBarCtrl::GetCarSpan(int index) const
{
    const int right = GetTrainRightX() - GetCarsWidth(index);
    const int width = index >= 0 && index < static_cast<int>(m_carSizes.size())
                          ? m_carSizes[static_cast<size_t>(index)].cx
                          : 0;
    const CRect strip = GetStripRect();
    return CRect(right - width, strip.top, right, strip.bottom);
}

// A point outside the strip answers -1 and leaves insertion untouched, so callers set it
// beforehand.
int CTrainBarCtrl::HitTestCar(const wxPoint& point, int* insertion) const
{
    const CRect strip = GetStripRect();
    if (!strip.PtInRect(CPoint(point.x, point.y)))
        return -1;
    return HitTestCarSpans(point.x, point.y, GetTrainRightX(), strip.bottom, m_carSizes, insertion);
}

int CTrainBarCtrl::GetCarCount() const
{
    return m_train->GetCarCount();
}

// --- the train shown

void CTrainBarCtrl::SetTrain(const Train* train)
{
    const int previous = m_trainNumber;
    if (train) {
        *m_train = *train;
        // The copy answers to the private layout, never to the live one.
        m_train->SetOwner(&m_layout->GetTrains());
        // The assignment above replaced the cars the images refer to, so the images must be
        // rebound or loaded again before they are drawn.
        m_trainNumber = train->id;
        // The bar is handed its train again at every refresh: a train that
        // looks as before keeps its pictures and its drawn strip.
        // The inventory shows the bare car types, without loads.
        const int overlay = IsCarBarRole() ? 0 : 1;
        // Kept images may already carry overlays placed under the old mode, so a change of mode
        // discards them.
        if (m_images.overlayMode != overlay) {
            m_images.overlayMode = overlay;
            m_images.ReleaseKept();
        }
        const bool same = m_stripReady && m_images.RebindIfSameLook(*m_train);
        if (!same)
            m_images.LoadTrainKept(*m_train);
        // The scale must be settled first: the comparison with m_renderedScale and the scroll
        // range both depend on it.
        ScaleToStrip();
        m_stripWidth = m_images.GetTrainWidth(false);
        if (!same || m_renderedScale != m_images.scale)
            RenderStrip();
        if (m_trainNumber != previous) {
            // Deliberately past the limit: UpdateScrollBar clamps it, which brings the right end
            // with car 0 into view. This happens only for another train, so refreshing the same
            // one keeps the scroll position.
            m_scrollPos = GetScrollMax();
            UpdateScrollBar();
        }
        if (m_train->GetSelectedCarIndex() >= 0)
            ScrollToCar(m_train->GetSelectedCarIndex());
    } else {
        m_train->ClearCars();
        m_train->id = 0;
        m_trainNumber = 0;
        m_images.ReleaseKept();
        m_carSizes.clear();
        m_strip = wxBitmap();
        m_stripReady = false;
        m_scrollPos = 0;
        m_stripWidth = 0;
        SetLabel("no train selected");
        UpdateScrollBar();
    }
    Refresh(false);
}

// With m_stripReady false the strip paints empty, and the next SetTrain loads the pictures anew
// instead of rebinding them.
void CTrainBarCtrl::ResetImageCache()
{
    m_images.ReleaseKept();
    m_images.ClearCache();
    m_carSizes.clear();
    m_strip = wxBitmap();
    m_stripReady = false;
    Refresh(false);
}

// The background colour is part of the drawn strip, so a repaint alone would still show the old
// one.
void CTrainBarCtrl::ApplyOptions()
{
    RenderStrip();
    Refresh(false);
}

// Refills m_carSizes with the scaled sizes in car order. Hit tests, spans and drawing all use
// them, so this has to run whenever the scale or the images change.
void CTrainBarCtrl::ScaleToStrip()
{
    m_images.SetScaleToFit(GetStripRect().Height(), GetImageMargin());
    m_carSizes.clear();
    for (int i = 0; i < m_images.GetCount(); ++i)
        m_carSizes.push_back(m_images.GetImageSize(i));
}

// Only the part of the train around what can be seen is drawn: a long train
// drawn whole would take long and be wider than a picture may be.
void CTrainBarCtrl::RenderStrip()
{
    // Nothing is drawn here. Dropping the bitmap makes EnsureStripCovers draw it at the next
    // paint, and m_stripReady tells that there are cars to draw.
    m_strip = wxBitmap();
    m_stripReady = m_train->GetCarCount() > 0;
    m_renderedScale = m_images.scale;
}

// Makes m_strip cover the visible part of the train, from left to right in window coordinates.
// With a view of 0 to 400, the right end at 392 and a train 1000 wide, it draws from -400 to 392,
// 792 pixels, and m_stripFrom becomes -792. Since that offset counts from the train's right end,
// the picture stays usable while the train scrolls, until the view passes its edge.
void CTrainBarCtrl::EnsureStripCovers(int left, int right)
{
    if (!m_stripReady)
        return;
    const int trainRight = GetTrainRightX();
    const int width = std::max(10, m_images.GetTrainWidth(true));
    // Only the part of the view the train takes needs covering: a train
    // shorter than the view is not drawn again at every paint.
    const int needFrom = std::max(left, trainRight - width);
    const int needTo = std::min(right, trainRight);
    if (m_strip.IsOk() && trainRight + m_stripFrom <= needFrom &&
        trainRight + m_stripFrom + m_strip.GetWidth() >= needTo)
        return;
    // The old picture goes first, so that an early return below leaves none rather than an
    // outdated one.
    m_strip = wxBitmap();
    int height = 0;
    for (const CSize& s : m_carSizes)
        height = std::max(height, static_cast<int>(s.cy));
    if (height <= 0 || right <= left)
        return;
    // A view's width to either side, so that scrolling draws again seldom.
    const int pad = right - left;
    const int from = std::max(left - pad, trainRight - width);
    const int to = std::min(right + pad, trainRight);
    if (to <= from)
        return;
    const int shown = to - from;
    // The margin above the tallest car holds the names of the loads written
    // above closed cars: the picture reaches up into it.
    height += std::max(0, std::min(GetImageMargin(), static_cast<int>(GetStripRect().Height()) - height));
    wxBitmap strip(shown, height, 24);
    {
        // The enclosing braces end the memory DC before the bitmap is handed to m_strip; a bitmap
        // should not be used elsewhere while a DC has it selected.
        wxMemoryDC dc(strip);
        dc.SetBackground(wxBrush(FromColorref(m_options.backColour)));
        dc.Clear();
        DrawSurface surface(dc);
        if (surface.IsOk()) {
            // The train in the picture's coordinates; cars near enough to
            // reach into it (a load's name may stand wider than its car).
            const CRect train(trainRight - from - width, 0, trainRight - from, height);
            // The grey line runs under the whole train and is drawn before the cars, which may
            // cover it.
            surface.FillRect(CRect(train.left, train.bottom - 1, train.right, train.bottom), 0x808080);
            int x = train.right;
            for (int i = 0; i < m_images.GetCount() && i < static_cast<int>(m_carSizes.size()); ++i) {
                const int w = m_carSizes[static_cast<size_t>(i)].cx;
                // Cars are skipped only when well outside: for a picture 792 wide, a car is drawn
                // if its left edge is below 1584 and its right edge above -792. x moves on for
                // skipped cars too, or the later ones would be misplaced.
                if (x - w < 2 * shown && x > -shown) {
                    LargeCarImage* img = m_images.GetImage(i);
                    // The strip's text setting applies to this drawing only; the image gets its
                    // own back afterwards.
                    const bool keptSmall = img->smallText;
                    img->smallText = m_images.smallText;
                    img->DrawAt(surface, train, x, m_images.scale);
                    img->smallText = keptSmall;
                }
                x -= w;
            }
        }
    }
    m_strip = strip;
    m_stripFrom = from - trainRight;
}

// --- scrolling

void CTrainBarCtrl::UpdateScrollBar()
{
    // The bar's range is one more than GetScrollMax, so its last thumb position equals
    // GetScrollLimit: 1059 - 400 = 659.
    m_scrollPos = std::clamp(m_scrollPos, 0, GetScrollLimit());
    if (m_scrollBar)
        m_scrollBar->SetScrollbar(m_scrollPos, GetDrawRect().Width(), GetScrollMax() + 1,
                                  GetDrawRect().Width());
}

// Scrolls just far enough to show the car, and not at all if it is in view. In a view 400 wide, a
// left edge at -30 moves the position by -80, putting it at 50; a right edge at 450 moves it by
// 58, putting it at 392. The left edge is tested first and so wins for a car wider than the view.
// UpdateScrollBar may shorten the move at the ends.
void CTrainBarCtrl::ScrollToCar(int index)
{
    const CRect span = GetCarSpan(index);
    const CRect draw = GetDrawRect();
    int pos = m_scrollPos;
    if (span.left < draw.left)
        pos -= draw.left + kLeftMargin - span.left;
    else if (span.right > draw.right)
        pos += span.right - (draw.right - kRightMargin);
    if (pos == m_scrollPos)
        return;
    m_scrollPos = pos;
    UpdateScrollBar();
    Refresh(false);
}

void CTrainBarCtrl::ScrollToTrainEnd()
{
    m_scrollPos = GetScrollMax();
    UpdateScrollBar();
    Refresh(false);
}

void CTrainBarCtrl::ScrollByPage(int direction)
{
    // A direction of -1 goes one view's width towards the train's left end, 1 towards its right
    // end.
    m_scrollPos = std::clamp(m_scrollPos + direction * GetDrawRect().Width(), 0, GetScrollLimit());
    UpdateScrollBar();
    Refresh(false);
}

// --- rolling: the train moves to the right until its left end shows

void CTrainBarCtrl::ToggleRoll()
{
    if (m_rollTimer.IsRunning()) {
        m_rollTimer.Stop();
        return;
    }
    m_rollTimer.Start(kRollPeriodMs);
    // The first step is taken at once; if the left end is already showing, the timer stops again
    // without a tick.
    if (!RollStep())
        m_rollTimer.Stop();
}

// Moves by 1 to 4 pixels depending on the window's height: 100 high gives 100 / 80 + 1 = 2, and
// from 240 on it is 4. A false answer changes nothing and tells the caller to stop the timer.
bool CTrainBarCtrl::RollStep()
{
    const int step = std::min(GetClientSize().y / 80 + 1, 4);
    const int pos = m_scrollPos - step;
    if (pos < 0 || pos > GetScrollMax())
        return false;
    m_scrollPos = pos;
    if (m_scrollBar)
        m_scrollBar->SetThumbPosition(m_scrollPos);
    Refresh(false);
    return true;
}

void CTrainBarCtrl::OnScroll(wxScrollEvent& event)
{
    const int limit = GetScrollLimit();
    int pos = m_scrollPos;
    const wxEventType type = event.GetEventType();
    // Line and page steps count from m_scrollPos, with sizes of the strip's own; other events
    // bring the position themselves. Both are clamped below.
    if (type == wxEVT_SCROLL_LINEUP)
        pos -= kLineScroll;
    else if (type == wxEVT_SCROLL_LINEDOWN)
        pos += kLineScroll;
    else if (type == wxEVT_SCROLL_PAGEUP)
        pos -= GetDrawRect().Width();
    else if (type == wxEVT_SCROLL_PAGEDOWN)
        pos += GetDrawRect().Width();
    else
        pos = event.GetPosition();
    m_scrollPos = std::clamp(pos, 0, limit);
    if (m_scrollBar)
        m_scrollBar->SetThumbPosition(m_scrollPos);
    Refresh(false);
}

// --- painting

void CTrainBarCtrl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    PaintStrip(dc);
    if (HasFocus())
        DrawFocusMark(dc, wxRect(GetClientSize()));
}

void CTrainBarCtrl::PaintStrip(wxDC& dc)
{
    const CRect draw = GetDrawRect();
    const CRect strip = GetStripRect();
    const wxColour back = FromColorref(m_options.backColour);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(back));
    dc.DrawRectangle(draw.left, draw.top, draw.Width(), draw.Height());
    EnsureStripCovers(draw.left, draw.right);
    if (m_strip.IsOk()) {
        // Both offsets count from the train's right end: 392 with m_stripFrom -792 places the
        // picture at -400. It is aligned to the strip's bottom, where the cars stand.
        const int x = GetTrainRightX() + m_stripFrom;
        const int y = strip.bottom - m_strip.GetHeight();
        dc.SetClippingRegion(draw.left, draw.top, draw.Width(), draw.Height());
        dc.DrawBitmap(m_strip, x, y);
        dc.DestroyClippingRegion();
    }
    // The marks are drawn on each paint and are not part of the strip picture, so a changed
    // selection needs only a Refresh. Outside the car bar they come from the live train, while the
    // positions come from the copy's car sizes.
    const Train* live = GetTargetTrain();
    if (!live || live->GetCarCount() == 0)
        return;
    if (IsCarBarRole()) {
        // The bar's own pick: a magenta underline.
        const int selected = live->GetSelectedCarIndex();
        if (selected >= 0 && selected < live->GetCarCount()) {
            const CRect span = GetCarSpan(selected);
            dc.SetPen(wxPen(wxColour(255, 0, 255), 3));
            dc.DrawLine(std::clamp(span.left, 0, static_cast<int>(draw.right)), strip.bottom - 3,
                        std::clamp(span.right, 0, static_cast<int>(draw.right)), strip.bottom - 3);
        }
        return;
    }
    // The uncoupling pin and the selected car of the live train.
    const wxColour mark(255, 66, 0);
    const int m = live->GetUncoupleMarker();
    // The pin stands to the left of the first m cars: with the right end at 392 and cars 100 and
    // 80 wide, marker 2 is at 212.
    const int x = GetTrainRightX() - GetCarsWidth(m);
    if (x >= 0 && x <= draw.right) {
        dc.SetPen(wxPen(mark, 2));
        dc.DrawLine(x, strip.bottom - std::min(strip.Height() / 2, 32), x, strip.bottom);
    }
    const int selected = live->GetSelectedCarIndex();
    if (selected >= 0 && selected < live->GetCarCount()) {
        const CRect span = GetCarSpan(selected);
        dc.SetPen(wxPen(mark, 2));
        dc.DrawLine(std::clamp(span.left, 0, static_cast<int>(draw.right)), strip.bottom - 2,
                    std::clamp(span.right, 0, static_cast<int>(draw.right)), strip.bottom - 2);
    }
}

void CTrainBarCtrl::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (m_scrollBar) {
        const CRect bar = GetScrollBarRect();
        const int button = 2 * bar.Height();
        m_scrollBar->SetSize(bar.left, bar.top, std::max(1, bar.Width() - button), bar.Height());
        m_menuButton->SetSize(bar.right - button, bar.top, button, bar.Height());
    }
    // A new height changes the scale, and with it the car sizes and the picture. The scroll range
    // follows from these, so UpdateScrollBar comes after.
    if (m_train->GetCarCount() > 0) {
        ScaleToStrip();
        RenderStrip();
    }
    UpdateScrollBar();
    Refresh(false);
}

// --- the mouse

CTrainBar* CTrainBarCtrl::GetOwnerBar() const
{
    // Null when the parent is another kind of window, and the strip then acts as an ordinary train
    // strip.
    return dynamic_cast<CTrainBar*>(GetParent());
}

bool CTrainBarCtrl::IsCarBarRole() const
{
    const CTrainBar* bar = GetOwnerBar();
    return bar && bar->IsCarBar();
}

// May be null when no live train is selected, so callers check it.
Train* CTrainBarCtrl::GetTargetTrain() const
{
    if (IsCarBarRole())
        return m_train.get();
    return GetCtlPanelMgr().GetSelectedTrain();
}

void CTrainBarCtrl::SelectAtPoint(const wxPoint& point)
{
    Train* target = GetTargetTrain();
    if (!target)
        return;
    target->SetCarFlags(kCarHighlightFlag, false);
    int gap = -1;
    const int hit = HitTestCar(point, &gap);
    // The hit is found with the copy's car sizes, but the target may be the live train with fewer
    // cars by now, hence the second test.
    if (hit >= 0 && hit < target->GetCarCount()) {
        target->SetSelectedCar(hit, true);
        target->SetUncoupleMarker(gap);
        target->SyncCarMarker();
    } else {
        target->DeselectAllCars();
    }
    if (CTrainBar* bar = GetOwnerBar(); bar && bar->IsCarBar())
        bar->OnStripSelectionChanged();
    else
        GetDocServices().SendMainCommand(panelcmd::SelectionChanged);
    Refresh(false);
}

void CTrainBarCtrl::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    SelectAtPoint(event.GetPosition());
}

void CTrainBarCtrl::OnLeftDown(wxMouseEvent& event)
{
    // Only a press on a car in the car bar is taken here, selecting the car at once and starting a
    // drag. Other presses are passed on, and the selection follows on release.
    const int hit = IsCarBarRole() ? HitTestCar(event.GetPosition()) : -1;
    if (hit < 0) {
        event.Skip();
        return;
    }
    SelectAtPoint(event.GetPosition());
    StartCarDrag(hit, false);
}

void CTrainBarCtrl::OnLeftDClick(wxMouseEvent& event)
{
    event.Skip();
    const int hit = IsCarBarRole() ? HitTestCar(event.GetPosition()) : -1;
    if (Car* car = hit >= 0 ? m_train->GetCar(hit) : nullptr)
        AddCarLikeToActiveLayout(*car);
}

// A car without a type gives an empty text. For a replacing drag the CB$ mark becomes CBR$, which
// tells the two kinds of drag apart.
CString CTrainBarCtrl::CarDragText(const Car& car, bool replace)
{
    const CartypeEx* type = car.GetCartype();
    CString text = type ? type->GetDragText() : CString();
    if (replace)
        text.Replace("CB$", "CBR$");
    return text;
}

bool CTrainBarCtrl::StartCarDrag(int index, bool replace)
{
    const Car* car = m_train->GetCar(index);
    return car && RunTextDrag(*this, CarDragText(*car, replace));
}

void CTrainBarCtrl::OnRightDown(wxMouseEvent& event)
{
    // Kept in a member because ShowCarMenu needs the car too; a click beside the cars opens no
    // menu.
    m_rightClicked = HitTestCar(event.GetPosition());
    if (m_rightClicked < 0)
        return;
    // With this setting on, the right button in the car bar starts a replacing drag and the car
    // menu does not open.
    if (IsCarBarRole() && GetSettings()[SettingNo::CarReplaceAllowed].value == "1") {
        event.Skip();
        StartCarDrag(m_rightClicked, true);
        return;
    }
    ShowCarMenu(ClientToScreen(event.GetPosition()));
}

void CTrainBarCtrl::ShowCarMenu(const wxPoint& screen)
{
    if (CTrainBar* bar = GetOwnerBar(); bar && bar->IsCarBar()) {
        std::unique_ptr<wxMenu> menu = bar->NewCarMenu();
        if (!menu)
            return;
        // The clicked car is selected before the menu opens, so that its commands find the right
        // car.
        if (m_rightClicked < m_train->GetCarCount() && m_train->GetSelectedCarIndex() != m_rightClicked) {
            m_train->SetSelectedCar(m_rightClicked, true);
            Refresh(false);
        }
        TrackPopupAndSend(*menu, screen.x, screen.y, this);
        return;
    }
    std::unique_ptr<wxMenu> menu = GetShellServices().NewCarPopup();
    if (!menu)
        return;
    CKZMDoc* doc = GetCtlPanelMgr().GetActiveDoc();
    GetShellServices().PrepareCarPopup(*menu, doc ? &doc->GetLayout() : nullptr);
    // The menu acts on the selected car: the right-clicked one becomes it.
    if (Train* train = GetTargetTrain(); train && m_rightClicked < train->GetCarCount() &&
                                         train->GetSelectedCarIndex() != m_rightClicked) {
        train->SetSelectedCar(m_rightClicked, true);
        // Here the live train's selection changed, so the main window is told; the car bar's
        // branch changes only the bar's own copy.
        GetDocServices().SendMainCommand(panelcmd::SelectionChanged);
    }
    TrackPopupAndSend(*menu, screen.x, screen.y, this);
}

void CTrainBarCtrl::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    const int hit = HitTestCar(event.GetPosition());
    Car* car = hit >= 0 ? m_train->GetCar(hit) : nullptr;
    if (!car) {
        UnsetToolTip();
        return;
    }
    // The description goes either to a tool tip or, with tips turned off, to the status line, each
    // with its own mode.
    if (GetSettings().GetBool(SettingNo::ShowToolTips)) {
        const CString text = car->GetDescription(IsCarBarRole() ? kCarBarTipMode : kStripTipMode);
        if (!text.IsEmpty())
            SetToolTip(wxString::FromUTF8(text.c_str()));
    } else {
        GetDocServices().ShowStatusInformation(car->GetDescription(kStripStatusMode), true);
    }
}

void CTrainBarCtrl::OnMenuButton(wxCommandEvent&)
{
    // Takes the focus back from the button, so that it rests on the strip when the menu opens.
    SetFocus();
    if (CTrainBar* bar = GetOwnerBar(); bar && bar->IsCarBar())
        bar->ShowBarMenu();
    else
        GetDocServices().SendMainCommand(panelcmd::ShowTrainMenu);
}
