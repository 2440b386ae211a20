// Exporting a picture of the layout to an image file, or making that
// picture the layout's new background (Merge Background).
#pragma once

#include "CString.h"
#include "Geometry.h"

class CKZMDoc;

struct ExportImageSettings {
    int mode = 0; // 0 Export Image, 1 Merge Background
    CString fileName;
    int displayFlags = 83; // grid, tracks, trains, both scenery layers
    bool switchLights = true;
    int resolution = 2; // 0: 96, 1: 200, 2: 300 dots per inch
    int width = 1000, height = 600;
    bool openPicture = false;
    bool deleteScenery = false; // Merge Background only
    bool saveLayout = false;    // Merge Background only
};

// The picture's size in pixels (scaled to the layout's extent when the
// background is placed), else the layout's extent over 5.
CSize GetDefaultExportSize(const CKZMDoc& doc);
// 10^(log10(base) + (step - 5) / 8) for each side, rounded: step 5 keeps it.
CSize ScaleExportSize(const CSize& base, int step);
// True on success. Failures go into `error` when given; without it only the
// bitmap failure is shown, in a message box.
bool ExportLayoutImage(const ExportImageSettings& settings, CKZMDoc& doc, CString* error);
