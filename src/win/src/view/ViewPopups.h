// The view's popup menus as the "Popups" menu holds them, by position,
// before the view adjusts them to what was clicked.
#pragma once

#include <memory>

#include <wx/menu.h>

// The popup at that position (0 the car popup); null for a position the
// view has no popup for.
std::unique_ptr<wxMenu> MakeViewPopupMenu(int position);
