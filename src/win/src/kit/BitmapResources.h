// Pictures addressed by resource number (or by resource name), as the dialogs' image buttons
// name them. The kit registers its own; other parts add theirs.
#pragma once

#include <functional>

#include <wx/bitmap.h>

#include "CString.h"

// Replaces any picture of that number.
void RegisterBitmapResource(int id, const wxBitmap& bitmap);
// Registered on first use by the maker, unless one is already there.
void RegisterBitmapResourceMaker(int id, std::function<wxBitmap()> maker);
// The picture, or an invalid bitmap when none has that number.
wxBitmap GetBitmapResource(int id);

// Named pictures; names ignore case, as resource names do.
void RegisterNamedBitmapResource(const CString& name, const wxBitmap& bitmap);
wxBitmap GetNamedBitmapResource(const CString& name);
