// Picture handlers for model tests, which run without the toolkit's start-up
// (that start-up is what adds the BMP handler).
#pragma once

#include <wx/image.h>

inline void EnsureImageHandlers()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP))
        wxImage::AddHandler(new wxBMPHandler);
}
