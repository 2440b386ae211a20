// What the drawing benchmarks share: a generated network of rows of straight
// pieces, and a main that starts the toolkit before running them.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>

#include <wx/app.h>
#include <wx/init.h>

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

// The drawing needs the toolkit started on a display.
inline int RunBenchmarksWithToolkit(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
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
