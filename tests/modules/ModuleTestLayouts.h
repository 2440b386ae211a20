// Module layout files for the module tests: a layout of a module kind and
// size with straight tracks, written as the program writes it.
#pragma once

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "foundation/QXElement.h"
#include "track/Layout.h"
#include "track/Tracks.h"

namespace ModuleTestLayouts {

using TrackLine = std::pair<CPoint, CPoint>;

// Tracks from (100, y) to (3000, y): an open end near the left edge each.
inline std::vector<TrackLine> LeftTracks(const std::vector<int>& ys)
{
    std::vector<TrackLine> out;
    for (const int y : ys)
        out.push_back({CPoint(100, y), CPoint(3000, y)});
    return out;
}

// A module layout file of the kind and size holding the tracks.
inline CString WriteModuleLayout(const std::filesystem::path& file, const char* kind, int w = 8828,
                                 int h = 4414, const std::vector<TrackLine>& lines = {})
{
    std::filesystem::create_directories(file.parent_path());
    Layout layout;
    layout.SetName("Module " + CString(file.stem().string()));
    layout.SetWidth(w);
    layout.SetHeight(h);
    layout.SetModuleKind(ModuleKindFromText(kind));
    for (const TrackLine& line : lines) {
        Tracks& tracks = layout.GetTracks();
        const int a = tracks.GetJxnList().GetAt(tracks.NewJxn(line.first.x, line.first.y, 0))->GetId();
        const int b = tracks.GetJxnList().GetAt(tracks.NewJxn(line.second.x, line.second.y, 0))->GetId();
        tracks.NewTrack(a, b, false);
    }
    QXElement root;
    layout.WriteXml(root, CString(file.string()));
    std::ofstream(file, std::ios::binary) << (XmlDeclaration() + "\r\n" + root.ToXmlString()).c_str();
    return CString(file.string());
}

} // namespace ModuleTestLayouts
