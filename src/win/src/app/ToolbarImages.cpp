/*
 * Finds a button's SVG text by a linear, case-sensitive search for the name plus ".svg", and makes
 * a bitmap bundle of it at the requested size.
 */
#include "app/ToolbarImages.h"

#include <string>

const char* FindToolbarSvg(const char* name)
{
    if (!name)
        return nullptr;
    const std::string file = std::string(name) + ".svg";
    for (const SvgSource* s = g_toolbarSvgs; s->name; ++s)
        if (file == s->name)
            return s->text;
    return nullptr;
}

wxBitmapBundle ToolbarImage(const char* name, const wxSize& size)
{
    const char* svg = FindToolbarSvg(name);
    return svg ? wxBitmapBundle::FromSVG(svg, size) : wxBitmapBundle();
}
