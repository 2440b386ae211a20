#include "kit/NumSpinCtrl.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include <wx/textctrl.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

#include "foundation/CLocaleScope.h"
#include "foundation/TextForms.h"

wxIMPLEMENT_DYNAMIC_CLASS(CNumSpinCtrl, wxSpinButton);

namespace {

// One conversion that takes a double ("%8.3f", "%+g", "%.2e %%"), nothing
// that would read a further argument or another type.
bool IsOneDoubleFormat(const CString& format)
{
    int conversions = 0;
    const char* p = format.c_str();
    while (*p) {
        if (*p++ != '%')
            continue;
        if (*p == '%') {
            ++p;
            continue;
        }
        while (*p && std::strchr("-+ #0'", *p))
            ++p;
        while (std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
        if (*p == '.') {
            ++p;
            while (std::isdigit(static_cast<unsigned char>(*p)))
                ++p;
        }
        if (!*p || !std::strchr("fFeEgGaA", *p))
            return false;
        ++p;
        ++conversions;
    }
    return conversions == 1;
}

CString FormatInC(const char* format, double value)
{
    CLocaleScope c;
    CString text;
    text.Format(format, value);
    return text;
}

CString TrimZeros(CString text)
{
    if (text.Find(CNumSpinCtrl::kDecimalPoint) == -1)
        return text;
    text.TrimRight('0');
    text.TrimRight(CNumSpinCtrl::kDecimalPoint);
    return text;
}

// How far past a limit a stepped value may land and still count as on it.
double Tolerance(double value, double limit)
{
    return std::max(1e-9, std::fabs(std::max(value, limit)) * 1e-9);
}

} // namespace

CNumSpinCtrl::CNumSpinCtrl()
{
    Init();
}

CNumSpinCtrl::CNumSpinCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                           long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

bool CNumSpinCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                          long style)
{
    if (!wxSpinButton::Create(parent, id, pos, size, style))
        return false;
    SetRangeAndStep(m_min, m_max, m_step);
    return true;
}

void CNumSpinCtrl::Init()
{
    Bind(wxEVT_SPIN_UP, &CNumSpinCtrl::OnSpin, this);
    Bind(wxEVT_SPIN_DOWN, &CNumSpinCtrl::OnSpin, this);
}

void CNumSpinCtrl::SetBuddy(wxTextCtrl* buddy)
{
    if (m_buddy == buddy)
        return;
    if (m_buddy)
        m_buddy->Unbind(wxEVT_TEXT, &CNumSpinCtrl::OnBuddyText, this);
    m_buddy = buddy;
    if (m_buddy) {
        m_buddy->Bind(wxEVT_TEXT, &CNumSpinCtrl::OnBuddyText, this);
        m_buddy->Bind(wxEVT_DESTROY, [this, buddy](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == buddy && m_buddy == buddy)
                m_buddy = nullptr;
            event.Skip();
        });
        // A dialog's resizer or a page's layout may move or widen the edit.
        auto follow = [this, buddy](wxEvent& event) {
            event.Skip();
            if (m_buddy == buddy)
                PlaceBesideBuddy();
        };
        m_buddy->Bind(wxEVT_SIZE, follow);
        m_buddy->Bind(wxEVT_MOVE, follow);
        PlaceBesideBuddy();
    }
    if (GetHandle())
        SetRangeAndStep(m_min, m_max, m_step);
}

// GTK's spin button is two wide buttons, taller than an edit of a dialog
// template and wider than the room a template leaves beside it: without
// their padding and minimum sizes they fit beside the edit. A shown button
// takes the new look with the next frame, so it is placed again then.
void CNumSpinCtrl::MakeCompact()
{
#ifdef __WXGTK3__
    static GtkCssProvider* css = [] {
        GtkCssProvider* provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(
            provider,
            "spinbutton.vm-compact, spinbutton.vm-compact entry, spinbutton.vm-compact button"
            " { min-height: 0; min-width: 0; padding: 0; margin: 0; transition: none; }"
            " spinbutton.vm-compact entry { border: none; }"
            " spinbutton.vm-compact button { padding: 0 3px; }",
            -1, nullptr);
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        return provider;
    }();
    (void)css;
    GtkWidget* widget = GetHandle();
    if (!widget)
        return;
    g_signal_connect(widget, "style-updated", G_CALLBACK(OnStyleUpdated), this);
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), "vm-compact");
#endif
    InvalidateBestSize();
}

void CNumSpinCtrl::OnStyleUpdated(GtkWidget*, void* self)
{
    auto* spin = static_cast<CNumSpinCtrl*>(self);
    spin->InvalidateBestSize();
    spin->CallAfter([spin] { spin->PlaceBesideBuddy(); });
}

void CNumSpinCtrl::PlaceBesideBuddy()
{
    if (!m_buddy || !GetHandle() || m_buddy->GetParent() != GetParent())
        return;
    if (!m_compact) {
        m_compact = true;
        MakeCompact();
    }
    const wxRect edit = m_buddy->GetRect();
    const wxSize best = GetBestSize();
    const int height = std::max(best.y, edit.height);
    const wxRect placed(edit.GetRight() + 1, edit.y + (edit.height - height) / 2, best.x, height);
    if (GetRect() != placed)
        SetSize(placed);
}

void CNumSpinCtrl::SetRangeAndStep(double minimum, double maximum, double step)
{
    m_min = minimum;
    m_max = maximum;
    m_step = step;
    if (step == 0)
        return;
    const double positions = std::fabs((maximum - minimum) / step);
    m_count = positions >= kMaxPositions ? kMaxPositions : static_cast<int>(positions);
    SetRange(-1, m_count + 1);
    SyncPos();
}

void CNumSpinCtrl::GetRangeAndStep(double& minimum, double& maximum, double& step) const
{
    minimum = m_min;
    maximum = m_max;
    step = m_step;
}

bool CNumSpinCtrl::SetFormat(const CString& format)
{
    const bool usable = format.IsEmpty() || IsOneDoubleFormat(format);
    m_format = usable ? format : CString();
    return usable;
}

double CNumSpinCtrl::GetRealValue() const
{
    if (!m_buddy)
        return 0;
    return StrToDouble(CString(m_buddy->GetValue().ToUTF8().data()));
}

void CNumSpinCtrl::SetRealValue(double value)
{
    SetValueText(value);
    SetPosFromValue(value);
}

void CNumSpinCtrl::SetValueText(double value)
{
    if (!m_buddy)
        return;
    const CString text = m_format.IsEmpty() ? FormatValue(value) : FormatInC(m_format, value);
    m_buddy->SetValue(wxString::FromUTF8(text.c_str()));
}

void CNumSpinCtrl::SetPosFromValue(double value)
{
    if (m_max == m_min)
        return;
    int pos;
    if (value < m_min)
        pos = 0;
    else if (value > m_max)
        pos = m_count;
    else
        pos = static_cast<int>((value - m_min) / (m_max - m_min) * m_count + 0.5);
    SetValue(pos);
}

CString CNumSpinCtrl::FormatValue(double value) const
{
    const CString shortest = FormatInC("%g", value);
    if (m_decimals < 0)
        return shortest;
    const int e = shortest.Find('e');
    CString format;
    format.Format(e != -1 ? "%%.%de" : "%%.%df", m_decimals);
    const CString text = FormatInC(format, value);
    if (!m_trim)
        return text;
    const int split = text.Find('e');
    if (split == -1)
        return TrimZeros(text);
    return TrimZeros(text.Left(split)) + text.Mid(split);
}

void CNumSpinCtrl::OnSpin(wxSpinEvent& event)
{
    // The native button says up or down by comparing its new position with
    // the old one, so should it ever wrap round its room, the click arrives
    // reversed.
    int delta = event.GetEventType() == wxEVT_SPIN_UP ? 1 : -1;
    if (HasFlag(wxSP_WRAP)) {
        const int from = GetValue(), to = event.GetPosition();
        if (from == m_count + 1 && to == -1)
            delta = 1;
        else if (from == -1 && to == m_count + 1)
            delta = -1;
    }
    double value = GetRealValue() + delta * m_step;
    if (delta < 0) {
        if (m_min - value > Tolerance(value, m_min))
            value = HasFlag(wxSP_WRAP) ? m_max : m_min;
    } else if (value - m_max > Tolerance(value, m_max)) {
        value = HasFlag(wxSP_WRAP) ? m_min : m_max;
    }
    SetValueText(value);
    event.Skip();
}

void CNumSpinCtrl::OnBuddyText(wxCommandEvent& event)
{
    SyncPosLater();
    event.Skip();
}

void CNumSpinCtrl::SyncPosLater()
{
    // After the current event: the button sets its own position once a
    // click's handlers have run.
    CallAfter(&CNumSpinCtrl::SyncPos);
}

void CNumSpinCtrl::SyncPos()
{
    SetPosFromValue(GetRealValue());
    // Out of the room beyond the ends, also where no value moves the
    // position.
    const int pos = GetValue();
    if (pos < 0 || pos > m_count)
        SetValue(std::clamp(pos, 0, m_count));
}
