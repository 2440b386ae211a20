// What the drawing benchmarks share: a generated network of rows of straight
// pieces, the same with scenery scattered over it, a settings folder of
// their own, and a main that starts the toolkit before running them.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/app.h>
#include <wx/init.h>

#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

struct RowNetwork {
    int rows = 50;
    int piecesPerRow = 100;
    int pieceLength = 400;
    int rowSpacing = 300;
};

// Rows of straight pieces joined end to end from (500, 500), every tenth
// one labelled; the layout is sized to hold them with a margin.
inline void BuildRowNetwork(Layout& l, const RowNetwork& n)
{
    Tracks& t = l.GetTracks();
    l.SetWidth(n.piecesPerRow * n.pieceLength + 1000);
    l.SetHeight(n.rows * n.rowSpacing + 1000);
    for (int row = 0; row < n.rows; ++row) {
        const int y = 500 + row * n.rowSpacing;
        int prev = t.GetJxnList().GetAt(t.NewJxn(500, y, 0))->id;
        for (int i = 0; i < n.piecesPerRow; ++i) {
            const int next =
                t.GetJxnList().GetAt(t.NewJxn(500 + (i + 1) * n.pieceLength, y, 0))->id;
            auto* piece =
                dynamic_cast<Track*>(t.GetTrackList().GetAt(t.NewTrack(prev, next, false)));
            if (i % 10 == 0) {
                CString tag;
                tag.Format("Row %d", row);
                piece->SetTag(tag);
            }
            prev = next;
        }
    }
    t.ResolveAllLinks();
    t.RebuildAllJxnLinks();
}

// The default rows network, built once for the whole run.
inline Layout& RowLayout()
{
    static Layout* layout = [] {
        auto* l = new Layout;
        BuildRowNetwork(*l, RowNetwork());
        return l;
    }();
    return *layout;
}

// A scenery object of the kind: the fill, frame and text of its index.
inline ScnObj* MakeBenchScenery(Tracks& t, int i, const CRect& r)
{
    static const int kinds[] = {SCN_RECT, SCN_ELLIPSE, SCN_TEXT, SCN_RECT, SCN_ELLIPSE};
    ScnObj* s = ScnObj::ScnObjInRect(&t, r, kinds[i % 5]);
    ScnObjStyle& style = s->GetStyle();
    style.fill.kind = i % 7 == 0 ? 2 : 1;
    style.fill.color = RGB(40 + i % 200, 120 + i % 100, 60 + i % 150);
    style.fill.hatch = RGB(0, 90, 0);
    style.fill.hatchType = i % 6;
    style.line.color = RGB(60, 60, 60);
    style.lineWidth = i % 3 == 0 ? 0 : 8;
    if (i % 5 == 2 || i % 11 == 0) {
        CString text;
        text.Format("Building %d", i);
        s->SetText(text);
        style.wrap = i % 2 == 0;
    }
    if (i % 4 == 1)
        s->SetRotation((i * 37) % 360);
    if (i % 50 == 0)
        s->SetOnTop(true);
    s->ResolveLinks();
    return s;
}

// The rows of pieces with `count` scenery objects (rectangles, ellipses,
// texts, turned and on-top ones among them) in 40 columns, 1000 units apart
// across, one line of them per row of pieces.
inline void AddBenchScenery(Layout& l, int count, const RowNetwork& n)
{
    Tracks& t = l.GetTracks();
    for (int i = 0; i < count; ++i) {
        const int col = i % 40, row = i / 40;
        const int x = 600 + col * 1000 + (row % 3) * 120;
        const int y = 560 + row * n.rowSpacing;
        const CRect r(x, y, x + 300 + (i % 4) * 80, y + 160 + (i % 3) * 40);
        t.GetScenery().Append(MakeBenchScenery(t, i, r));
    }
}

// Settings go to a fresh folder of the benchmark's own, removed at the end,
// never to the user's.
inline void UseBenchHome()
{
    static const struct Home {
        std::string path;
        Home()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "vm-bench-XXXXXX").string();
            if (::mkdtemp(pattern.data())) {
                path = pattern;
                ::setenv("VELMORANTIS_HOME", path.c_str(), 1);
            }
        }
        ~Home()
        {
            std::error_code ec;
            if (!path.empty())
                std::filesystem::remove_all(path, ec);
        }
    } home;
    (void)home;
}

// The drawing needs the toolkit started on a display; a benchmark may hand
// in an application object of its own (not started).
inline int RunBenchmarksWithToolkit(int argc, char** argv, wxApp* app = nullptr)
{
    wxApp::SetInstance(app ? app : new wxApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "cannot start the toolkit (no display?)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
