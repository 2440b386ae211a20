/*
 * Carries a layout view's frame placement, zoom and centre to the "winview" element and back onto
 * a view. Writing asks the given view for zoom and centre and uses the record only for the frame,
 * while reading fills the record and turns unreadable numbers into 0. Applying sets the frame
 * first and then either fits the view or scales it, so the record has to be read before there is
 * anything to restore.
 */
#include "foundation/WindowPlacement.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

#include "foundation/QXElement.h"

namespace {

// Stream extraction in the C locale; 0 when the text does not start with a number.
template <typename T>
T ReadNumber(const CString& text)
{
    std::istringstream in(text.str());
    in.imbue(std::locale::classic());
    T value{};
    // An out-of-range number fails here too; the stream would leave the type's limit in value, so
    // T{} is returned instead.
    if (!(in >> value))
        return T{};
    return value;
}

CString FormatUnsigned(uint32_t value)
{
    CString s;
    s.Format("%u", value);
    return s;
}

// printf's "%.12g", in the C locale whatever the user's locale is.
CString FormatZoom(double value)
{
    char buf[64];
    // to_chars writes no terminating zero, so the length has to come from res.ptr.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 12);
    return CString(buf, static_cast<int>(res.ptr - buf));
}

int32_t TruncateToInt(double value)
{
    // The negated test also catches NaN. 2147483647.9 passes and truncates to 2147483647, while
    // 2147483648.0 gives 0 because its cast would be undefined.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return 0;
    return static_cast<int32_t>(std::trunc(value));
}

} // namespace

QXElement& WinPlacement::WriteXml(QXElement& out, const PlacementView& view, int32_t displayBits,
                                  bool fit, bool fromFrame) const
{
    out.CopyFrom(QXElement("winview", ""));

    FramePlacement wp = m_placement;
    // The frame fills a copy, so a view answering false leaves the stored placement in use. The
    // stored length is kept either way, as Apply tests it.
    if (fromFrame) {
        FramePlacement fromWindow = wp;
        if (view.GetFramePlacement(fromWindow)) {
            fromWindow.length = wp.length;
            wp = fromWindow;
        }
    }

    out.AddAttr("length", FormatUnsigned(wp.length));
    out.AddAttr("flags", FormatUnsigned(wp.flags));
    out.AddAttr("showcmd", FormatUnsigned(wp.showCmd));
    out.AddAttr("minpos", FormatPointXY(wp.minPosition));
    out.AddAttr("maxpos", FormatPointXY(wp.maxPosition));
    out.AddAttr("normpos", FormatRectLTRB(wp.normalPosition));
    out.AddAttr("zoom", FormatZoom(static_cast<double>(view.GetZoom())));
    out.AddAttr("ctr", FormatPointXY(view.GetClientCentre()));
    CString bits;
    bits.Format("%d", displayBits);
    out.AddAttr("vtype", bits);
    if (fit)
        out.AddAttr("fit", "1");
    return out;
}

void WinPlacement::ReadXml(const QXElement* element, int32_t& displayBits)
{
    // Here displayBits stays untouched, and a fit mode read earlier still applies.
    if (!element) {
        m_zoom = 0.0;
        return;
    }
    m_placement.length = ReadNumber<uint32_t>(element->GetAttr("length"));
    m_placement.flags = ReadNumber<uint32_t>(element->GetAttr("flags"));
    m_placement.showCmd = ReadNumber<uint32_t>(element->GetAttr("showcmd"));
    m_placement.minPosition = ParsePointXY(element->GetAttr("minpos"));
    m_placement.maxPosition = ParsePointXY(element->GetAttr("maxpos"));

    CRect normal = ParseRectLTRB(element->GetAttr("normpos"));
    // A frame saved partly off the top or left of the screen comes back on it.
    if (normal.top < 0)
        normal.top = 0;
    // Only the edge moves, so the rectangle narrows: left -20 and right 600 become 0 and 600.
    if (normal.left < 0)
        normal.left = 0;
    m_placement.normalPosition = normal;

    m_zoom = ReadNumber<double>(element->GetAttr("zoom"));
    m_centre = ParsePointXY(element->GetAttr("ctr"));
    m_displayBits = TruncateToInt(ReadNumber<double>(element->GetAttr("vtype")));
    displayBits = m_displayBits;
    m_fit = element->GetAttr("fit") == "1";
}

void WinPlacement::Apply(PlacementView& view) const
{
    // A record of another size is not a placement the frame can take.
    if (m_placement.length == 44)
        view.SetFramePlacement(m_placement);
    if (m_fit) {
        view.ZoomToFit();
        return;
    }
    // ZoomBy multiplies, so the saved zoom is reached by a ratio: 2.0 saved and 0.5 current give a
    // factor of 4.
    if (m_zoom > 0.001) {
        const double current = static_cast<double>(view.GetZoom());
        if (current > 0.0) {
            const float factor = static_cast<float>(m_zoom / current);
            CPoint centre = m_centre;
            view.ZoomBy(&centre, factor);
        }
    }
}
