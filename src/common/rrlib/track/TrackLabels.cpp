// Track labels: the label queries, the label-to-text map that names track
// locations after the texts painted beside them, the two label fonts, and
// the drawing of labels and object numbers.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <cairo.h>
#include <pango/pangocairo.h>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/dcprint.h>
#include <wx/font.h>
#include <wx/fontutil.h>

#include "foundation/FontConvert.h"
#include "foundation/FontText.h"
#include "foundation/ImageHelpers.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "scenery/DrawUtil.h"
#include "scenery/GeomUtil.h"
#include "scenery/ScnObj.h"
#include "scenery/TextBar.h"
#include "track/Ctr.h"
#include "track/Jxn.h"
#include "track/Track.h"
#include "track/Tracks.h"

struct TrackLabelCache {
    std::map<CString, CString> labelMap; // upper-case label -> scenery text
    bool built = false;
    std::unique_ptr<wxFont> fonts[2];    // track labels, link labels
};

void TrackLabelCacheDeleter::operator()(TrackLabelCache* cache) const
{
    delete cache;
}

namespace {

constexpr const char* kPlaceholder = "~";
constexpr uint32_t kLabelAtThird = 0x1000000;
constexpr uint32_t kJxnSpecialNumber = 0x1000000;

TrackLabelCache& Cache(std::unique_ptr<TrackLabelCache, TrackLabelCacheDeleter>& cache)
{
    if (!cache)
        cache.reset(new TrackLabelCache);
    return *cache;
}

template <class Fn> void ForEachTrack(const RRObjList& list, Fn fn)
{
    for (CObj* obj : list.Items())
        if (Track* t = AsTrack(obj))
            fn(t);
}

bool StartsWithNoCase(const CString& text, const CString& prefix)
{
    return text.GetLength() >= prefix.GetLength() &&
           text.Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
}

// The number test of the reference lookup: one number with blanks around it.
bool ReadsAsNumber(const CString& text)
{
    CString t = text;
    t.Trim();
    return !t.IsEmpty() && IsRealNumber(t);
}

// Arrows ("<- West", "East ->") and directions ("To Mill") name no place.
bool IsUnsuitableText(const CString& t)
{
    if (t.IsEmpty())
        return true;
    const char first = t.GetAt(0), last = t.GetAt(t.GetLength() - 1);
    if (first == '<' || first == '>' || last == '<' || last == '>')
        return true;
    return StartsWithNoCase(t, "To ");
}

// Device pixels per logical unit along x.
double DeviceScaleX(const wxDC& dc)
{
    double ux = 1.0, uy = 1.0, lx = 1.0, ly = 1.0;
    dc.GetUserScale(&ux, &uy);
    dc.GetLogicalScale(&lx, &ly);
    const double s = ux * lx;
    return s > 0 ? s : 1.0;
}

bool IsPrinting(const wxDC& dc)
{
    return dynamic_cast<const wxPrinterDC*>(&dc) != nullptr;
}

int MulDivRounded(int a, int b, int c)
{
    return c == 0 ? 0 : RoundHalfAway(static_cast<double>(a) * b / c);
}

// A font whose height in tenths of a point holds on the device: the size in
// logical units is divided by the context's scale.
std::unique_ptr<wxFont> MakePointFont(const wxDC& dc, const LOGFONT& lf)
{
    auto font = std::make_unique<wxFont>(MakeWxFont(lf));
    if (!font->IsOk())
        return nullptr;
    if (lf.lfHeight != 0) {
        const double points = std::abs(lf.lfHeight) / 10.0 / DeviceScaleX(dc);
        font->SetFractionalPointSize(std::max(points, 0.1));
    }
    return font;
}

// Extents of the labels and numbers already measured, per text, font and
// scale: the same few hundred are drawn again at every repaint.
wxSize MemoTextExtent(wxDC& dc, const wxString& s, const CString& text, const wxFont& font)
{
    thread_local std::map<std::string, wxSize> memo;
    constexpr size_t kMaxRemembered = 4096;
    double sx = 1, sy = 1;
    dc.GetUserScale(&sx, &sy);
    // The font's part of the key, made again only for another font or
    // scale: one drawing asks with one font for every label. The copy
    // holds the font's data, so another font never takes its place.
    thread_local wxFont keyFont;
    thread_local double keySx = 0, keySy = 0;
    thread_local std::string fontKey;
    if (!keyFont.IsOk() || keyFont.GetRefData() != font.GetRefData() || keySx != sx ||
        keySy != sy) {
        char rest[96];
        std::snprintf(rest, sizeof rest, "|%.6g|%d|%d|%d|%.9g|%.9g",
                      font.GetFractionalPointSize(), font.GetNumericWeight(),
                      static_cast<int>(font.GetStyle()), font.GetUnderlined() ? 1 : 0, sx, sy);
        fontKey = '\x1f';
        fontKey += font.GetFaceName().utf8_str();
        fontKey += rest;
        keyFont = font;
        keySx = sx;
        keySy = sy;
    }
    std::string key = text.str();
    key += fontKey;
    if (auto it = memo.find(key); it != memo.end())
        return it->second;
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(s, &w, &h, nullptr, nullptr, &font);
    const wxSize ext(w, h);
    if (memo.size() >= kMaxRemembered)
        memo.clear();
    memo.emplace(std::move(key), ext);
    return ext;
}

// A label's line laid out once for the context's turn, scale and font
// options: the context's own text drawing lays the line out anew every
// time, which is most of what a label costs.
struct KeptLabelLayout {
    std::shared_ptr<PangoLayout> layout;
    std::shared_ptr<PangoFontDescription> font;
    double linear[4] = {0, 0, 0, 0};
    unsigned long optionsHash = 0;
};

// The font options the context's fresh layout would take from it.
unsigned long ContextFontOptionsHash(cairo_t* cr)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cr), options);
    cairo_font_options_t* own = cairo_font_options_create();
    cairo_get_font_options(cr, own);
    cairo_font_options_merge(options, own);
    const unsigned long hash = cairo_font_options_hash(options);
    cairo_font_options_destroy(own);
    cairo_font_options_destroy(options);
    return hash;
}

// The line in the font laid out as a layout made now on the context would
// be; null when the font is one the context draws in its own way.
PangoLayout* LaidOutLabel(cairo_t* cr, const wxString& s, const wxFont& font)
{
    const wxNativeFontInfo* info = font.GetNativeFontInfo();
    if (!info || !info->description || font.GetUnderlined() || font.GetStrikethrough())
        return nullptr;
    // Each thread draws into its own contexts; a few hundred lines are
    // kept, so that a text that changes all the time cannot grow the memo.
    thread_local std::unordered_map<std::string, KeptLabelLayout> kept;
    constexpr size_t kMaxKept = 512;
    const wxScopedCharBuffer utf8 = s.utf8_str();
    std::string key(utf8.data(), utf8.length());
    key += '\x1f';
    key += std::to_string(pango_font_description_hash(info->description));
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double linear[4] = {m.xx, m.yx, m.xy, m.yy};
    const unsigned long optionsHash = ContextFontOptionsHash(cr);
    auto it = kept.find(key);
    if (it != kept.end() && !pango_font_description_equal(it->second.font.get(), info->description))
        it = (kept.erase(it), kept.end());
    if (it == kept.end()) {
        if (kept.size() >= kMaxKept)
            kept.clear();
        KeptLabelLayout made;
        made.layout.reset(pango_cairo_create_layout(cr), g_object_unref);
        made.font.reset(pango_font_description_copy(info->description), pango_font_description_free);
        if (!made.layout || !made.font)
            return nullptr;
        pango_layout_set_font_description(made.layout.get(), info->description);
        pango_layout_set_text(made.layout.get(), utf8.data(), static_cast<int>(utf8.length()));
        std::copy(std::begin(linear), std::end(linear), made.linear);
        made.optionsHash = optionsHash;
        return kept.emplace(std::move(key), std::move(made)).first->second.layout.get();
    }
    KeptLabelLayout& label = it->second;
    // Brought up to date only when it would change: pango lays a line out
    // again whenever its context is, even with nothing changed.
    if (!std::equal(std::begin(linear), std::end(linear), label.linear) ||
        optionsHash != label.optionsHash) {
        pango_cairo_update_layout(cr, label.layout.get());
        std::copy(std::begin(linear), std::end(linear), label.linear);
        label.optionsHash = optionsHash;
    }
    return label.layout.get();
}

// Shows the line as the context's own text drawing in that font and colour
// does, with its top-left corner at (x, y); false when it cannot.
bool ShowLabelLine(wxGraphicsContext& gc, const wxString& s, double x, double y,
                   const wxFont& font, const wxColour& colour)
{
    auto* cr = static_cast<cairo_t*>(gc.GetNativeContext());
    PangoLayout* layout = cr && !s.empty() ? LaidOutLabel(cr, s, font) : nullptr;
    if (!layout)
        return false;
    cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    return true;
}

// The text centred on the point in the font and colour; the context's font
// and text colour are put back. Too small to read, it is a faint bar.
void DrawCentredText(wxDC& dc, const CString& text, const CPoint& at, const wxFont& font,
                     COLORREF color, KeptHint* barHint = nullptr)
{
    const wxString s = wxString::FromUTF8(text.c_str());
    const wxSize ext = MemoTextExtent(dc, s, text, font);
    // A cell is about 1.15 em of the font's points at 96 pixels an inch.
    // A bar needs neither font nor colour selected: that is most of its cost.
    if (DrawsTextAsBar(dc, font.GetFractionalPointSize() * 96.0 / 72.0 * 1.15)) {
        DrawTextBar(dc, at.x - ext.x / 2, at.y - ext.y / 2, ext.x, ext.y, 0, ToWxColour(color),
                    barHint);
        return;
    }
    // Straight through the context's own graphics: the context would make
    // its font twice over for the font and the colour and back again, and
    // measure the text after drawing it, only to grow a bounding box.
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (gc && s.find('\n') == wxString::npos && dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT) {
        // The line kept laid out; the context's font is left as it was.
        if (ShowLabelLine(*gc, s, at.x - ext.x / 2, at.y - ext.y / 2, font, ToWxColour(color)))
            return;
        gc->SetFont(font, ToWxColour(color));
        gc->DrawText(s, at.x - ext.x / 2, at.y - ext.y / 2);
        const wxFont& own = dc.GetFont();
        if (own.IsOk())
            gc->SetFont(own, dc.GetTextForeground());
        else
            gc->SetFont(wxNullGraphicsFont);
        return;
    }
    const wxFont oldFont = dc.GetFont();
    const wxColour oldColour = dc.GetTextForeground();
    dc.SetFont(font);
    dc.SetTextForeground(ToWxColour(color));
    dc.DrawText(s, at.x - ext.x / 2, at.y - ext.y / 2);
    dc.SetFont(oldFont.IsOk() ? oldFont : wxNullFont);
    dc.SetTextForeground(oldColour);
}

} // namespace

// --- label queries

void Tracks::SetTrackLabelPlaceholders(int mode)
{
    if (mode != 0 && mode != 1)
        return;
    ForEachTrack(m_tracks, [mode](Track* t) {
        if (mode == 0 && !t->HasTag())
            t->SetTag(kPlaceholder);
        else if (mode == 1 && t->GetTag() == kPlaceholder)
            t->SetTag(CString());
    });
}

bool Tracks::HasLabelledTracks() const
{
    for (CObj* obj : m_tracks.Items())
        if (Track* t = AsTrack(obj); t && t->HasTag())
            return true;
    return false;
}

std::vector<CString> Tracks::GetTrackLabelList() const
{
    std::vector<CString> out;
    std::unordered_set<std::string> seen; // ICKey forms: case ignored as a StrSet does
    ForEachTrack(m_tracks, [&](Track* t) {
        if (t->HasTag() && seen.insert(ICKey(t->GetTag())).second)
            out.push_back(t->GetTag());
    });
    return out;
}

std::set<CString, ICCompare> Tracks::GetTrackLabels() const
{
    StrSet out;
    ForEachTrack(m_tracks, [&](Track* t) {
        if (t->HasTag())
            out.insert(t->GetTag());
    });
    return out;
}

std::set<Track*> Tracks::GetLabelledTracks() const
{
    std::set<Track*> out;
    ForEachTrack(m_tracks, [&](Track* t) {
        if (t->HasTag())
            out.insert(t);
    });
    return out;
}

namespace {

CRect BoundsOfTracks(const Tracks& tracks, const std::set<int>& numbers)
{
    CRect all;
    for (int number : numbers) {
        if (Track* t = tracks.FindTrack(number)) {
            CRect b;
            t->GetBounds(b);
            CRect u;
            UnionRects(u, all, b);
            all = u;
        }
    }
    return all;
}

} // namespace

CRect Tracks::GetRefBounds(const CString& ref)
{
    return BoundsOfTracks(*this, FindObjectNumbersByRef(RRT_STR, ref));
}

CRect Tracks::GetRefBounds(const CString& ref, const RRObjList::TagIndex& index)
{
    return BoundsOfTracks(*this, FindObjectNumbersByRef(RRT_STR, ref, index));
}

bool TrackSetHasLabel(const std::set<Track*>& tracks)
{
    for (const Track* t : tracks)
        if (t && t->HasRealLabel())
            return true;
    return false;
}

// --- nearest scenery text and the label map

// What the search for the text nearest a label needs of the layout, taken
// once for all the labels: the track list's tags and the scenery texts that
// may name a place.
struct Tracks::LabelSearch {
    struct Candidate {
        ScnObj* obj;
        CString text;
    };

    explicit LabelSearch(Tracks& tracks)
        : byInitial(GetSettings().GetBool(SettingNo::DoScnSrchByInitial))
    {
        for (ScnObj* obj : tracks.GetScenery().GetFlatList()) {
            if (obj->GetText().IsEmpty() || obj->GetText() == kPlaceholder)
                continue;
            CString t = obj->GetText();
            t.Trim();
            if (!IsUnsuitableText(t))
                candidates.push_back({obj, t});
        }
        // The tags matter only where there is a text to find.
        if (!candidates.empty())
            tags.emplace(tracks.GetTrackList());
    }

    std::optional<RRObjList::TagIndex> tags;
    std::vector<Candidate> candidates;
    bool byInitial;
};

CString Tracks::FindNearestSceneryText(const CString& label)
{
    return FindNearestSceneryText(label, LabelSearch(*this));
}

CString Tracks::FindNearestSceneryText(const CString& label, const LabelSearch& search)
{
    if (label.IsEmpty() || label == kPlaceholder)
        return CString();
    // No text to find: the label's place need not be measured.
    if (search.candidates.empty())
        return CString();

    // The shortest beginning that is not a number: "Yard 3" -> "Y", "12B" -> "12B".
    int keyLength = 1;
    auto nextLength = [&label](int n) {
        ++n;
        while (n < label.GetLength() && (static_cast<unsigned char>(label.GetAt(n)) & 0xC0) == 0x80)
            ++n; // never split a UTF-8 character
        return n;
    };
    keyLength = nextLength(0);
    CString key = label.Left(keyLength);
    while (ReadsAsNumber(key) && keyLength < label.GetLength()) {
        keyLength = nextLength(keyLength);
        key = label.Left(keyLength);
    }

    const CPoint centre = GetRefBounds(label, *search.tags).CenterPoint();
    for (int pass = search.byInitial ? 0 : 1; pass < 2; ++pass) {
        ScnObj* best = nullptr;
        int bestDistance = 32767; // this far or farther never wins
        for (const LabelSearch::Candidate& c : search.candidates) {
            if (pass == 0 && !StartsWithNoCase(c.text, key))
                continue;
            const int d = PointDistanceRounded(c.obj->GetRect().CenterPoint(), centre);
            if (d < bestDistance) {
                bestDistance = d;
                best = c.obj;
            }
        }
        if (best)
            return best->GetDisplayText();
    }
    return CString();
}

void Tracks::BuildLabelMap()
{
    TrackLabelCache& cache = Cache(m_labelCache);
    const LabelSearch search(*this);
    cache.built = true;
    // With no text to find, no label gets one.
    if (search.candidates.empty())
        return;
    for (const CString& label : GetTrackLabelList()) {
        CString trimmed = label;
        trimmed.Trim();
        if (trimmed.IsEmpty() || label == kPlaceholder)
            continue;
        const CString text = FindNearestSceneryText(label, search);
        CString value = text;
        value.Trim();
        if (value.IsEmpty() || text == kPlaceholder)
            continue;
        CString upper = label;
        upper.MakeUpper();
        cache.labelMap.emplace(upper, text); // the first label wins
    }
}

bool Tracks::IsLabelMapBuilt() const
{
    return m_labelCache && m_labelCache->built;
}

CString Tracks::LookupLabelText(const CString& label)
{
    if (label.IsEmpty())
        return CString();
    if (!IsLabelMapBuilt())
        BuildLabelMap();
    CString upper = label;
    upper.MakeUpper();
    const auto& map = m_labelCache->labelMap;
    auto it = map.find(upper);
    return it == map.end() ? CString() : it->second;
}

// --- label fonts

const wxFont* Tracks::GetLabelFont(wxDC& dc, bool link)
{
    TrackLabelCache& cache = Cache(m_labelCache);
    if (!cache.fonts[link ? 1 : 0])
        CreateLabelFont(dc, link);
    return cache.fonts[link ? 1 : 0].get();
}

void Tracks::CreateLabelFont(wxDC& dc, bool link)
{
    DeleteLabelFont(link);
    const CString spec =
        GetSettings()[link ? SettingNo::LinkLabelFont : SettingNo::TrackLabelFont].value;
    const int comma = spec.Find(',');
    const CString first = comma >= 0 ? spec.Left(comma) : spec;
    const CString rest = comma >= 0 ? spec.Mid(comma + 1) : CString();

    // The height is in layout units: through the context to pixels, then to
    // tenths of a point at the screen's resolution. It is converted as a
    // distance, so the size does not depend on where the view is scrolled.
    const int h = StrToInt(first);
    const int p = dc.LogicalToDeviceXRel(h);
    int dpi = static_cast<int>(GetScreenDpi() + 0.5);
    if (dpi <= 0)
        dpi = 96;
    int tenths = MulDivRounded(p, 72, dpi) * 10;
    if (IsPrinting(dc))
        tenths /= 4;

    CString text;
    text.Format("%d,%s", tenths, rest.c_str());
    LOGFONT lf;
    COLORREF color = 0;
    ParseFontSpec(text, lf, color);
    Cache(m_labelCache).fonts[link ? 1 : 0] = MakePointFont(dc, lf);
}

void Tracks::DeleteLabelFont(bool link)
{
    if (m_labelCache)
        m_labelCache->fonts[link ? 1 : 0].reset();
}

// --- drawing labels and numbers

void RRObj::DrawLabel(wxDC& dc, const wxFont* font, COLORREF color)
{
    if (tag.IsEmpty() || tag == kPlaceholder || (flags & RRF_HIDE_LABEL))
        return;
    if (Track* t = dynamic_cast<Track*>(this))
        t->DrawLabelText(tag, dc, font, color);
}

void Track::DrawLabelText(const CString& text, wxDC& dc, const wxFont* font, COLORREF color)
{
    if (!font)
        return;
    const bool third = (flags & kLabelAtThird) != 0 || IsOnTurntable();
    const CPoint at = GetPointAt(third ? m_length / 3.0 : m_length / 2.0);
    DrawCentredText(dc, text, at, *font, color, &m_labelHint);
}

void Track::DrawNumber(wxDC& dc, const wxFont* font)
{
    DrawLabelText(IntToStr(id), dc, font, 0xFF0000);
}

void Jxn::DrawNumber(wxDC& dc, const wxFont* font)
{
    if (!font)
        return;
    COLORREF color = 0;
    if (IsJunction() && !m_links.empty()) {
        color = 0xFF;
        if (flags & RRF_DEFUNCT)
            color = 0xC0C0C0;
        else if (flags & kJxnSpecialNumber)
            color = 0xFF0080;
    }
    DrawCentredText(dc, IntToStr(id), m_pt, *font, color);
}

// The numbers font of one drawing: the track-label font's face at its
// height in tenths of a point on the screen, whatever the zoom.
std::unique_ptr<wxFont> MakeNumbersFont(const wxDC& dc)
{
    LOGFONT lf;
    COLORREF color = 0;
    ParseFontSpec(GetSettings()[SettingNo::TrackLabelFont].value, lf, color);
    return MakePointFont(dc, lf);
}
