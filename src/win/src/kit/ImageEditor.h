// The user's image editor ("PaintExeName") for pictures and decals.
#pragma once

#include <functional>
#include <vector>

#include "CString.h"

// The stored default names a paint program that is not here: it, or an empty
// setting, opens the desktop's editor through xdg-open; any other text is the
// program's whole name. The file is always one argument of its own, so no
// shell reads the setting.
void ImageEditorCommand(const CString& setting, const CString& file, CString& program,
                        std::vector<CString>& arguments);
// Starts the editor on the picture; false when it did not start.
bool OpenInImageEditor(const CString& imagePath);
// How the editor is started (tests stand in): by default LaunchProgram.
using ImageEditorLauncher = std::function<bool(const CString& program, const std::vector<CString>& arguments)>;
ImageEditorLauncher SetImageEditorLauncher(ImageEditorLauncher launcher);
