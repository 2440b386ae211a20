// The tool-bar button images, drawn as SVG and compiled into the program.
#pragma once

#include <wx/bmpbndl.h>

struct SvgSource {
    const char* name; // the file name; null ends the table
    const char* text;
};

// Made from the image folder at build time.
extern const SvgSource g_toolbarSvgs[];

// The SVG text of the named image (its file name without ".svg"); null
// when there is none.
const char* FindToolbarSvg(const char* name);
// The named image at the given size; an empty bundle when there is none.
wxBitmapBundle ToolbarImage(const char* name, const wxSize& size);
