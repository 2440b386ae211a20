#include "view/ToolTipWindow.h"

#include <wx/tooltip.h>
#include <wx/window.h>

namespace {

constexpr size_t kMaxTipChars = 99;

} // namespace

wxToolTip* CreateToolTipWindow(wxWindow* window, const wxString& text)
{
    if (!window)
        return nullptr;
    // Counted in characters, so a cut never splits one.
    auto* tip = new wxToolTip(text.Left(kMaxTipChars));
    window->SetToolTip(tip);
    return tip;
}
