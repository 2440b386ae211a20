// Benchmarks that run inside the started program: the application object
// is started on the shipped data folder with one layout file open, the
// benchmarks run, and the program ends without asking about changes.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <wx/app.h>
#include <wx/init.h>

#include "MessageBox.h"
#include "app/KZMApp.h"
#include "doc/DocWalk.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"

inline int RunBenchmarksInProgram(int argc, char** argv, const std::string& layoutFile)
{
    ScriptedMessageBoxes boxes; // no box may wait for an answer
    auto* app = new CKZMApp;
    wxApp::SetInstance(app);
    std::string dataArg = "--data=" VM_SOURCE_DIR "/data";
    std::string file = layoutFile;
    char* wxArgv[] = {argv[0], dataArg.data(), file.data(), nullptr};
    int wxArgc = 3;
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "cannot start the toolkit (no display?)\n");
        return 1;
    }
    if (!app->CallOnInit()) {
        std::fprintf(stderr, "the program did not start\n");
        wxEntryCleanup();
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (DocWalk docs(app->DocManager()); CKZMDoc* doc = docs.Next();)
        doc->Modify(false);
    app->OnExit();
    wxEntryCleanup();
    return 0;
}
