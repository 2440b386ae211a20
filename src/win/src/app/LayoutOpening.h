// Opening layouts other than through File Open: by path for other parts of
// the program, the layout list's start and what it remembers, and the file
// prompt of the import. The commands themselves are CKZMApp's
// (LayoutOpening.cpp).
#pragma once

#include "CString.h"

class CKZMDoc;

// The folder of the shipped sample layouts, relative to the layouts
// folder: they lie in the layouts folder itself.
inline constexpr const char* kSampleLayoutFolder = ".";

// Where the layout list starts: the active layout's path, else the layout
// picked last, else the first layout file of the folder named by
// `initFolder` under the layouts folder (the sample folder when it is
// empty); empty when that folder has none.
CString LayoutListSelection(const CString& activePath, const CString& lastPath,
                            const CString& initFolder, const CString& layoutsFolder);
// The text setting InitLayoutFolder keeps for a layout opened from the
// list: its folder relative to the layouts folder ("." for the layouts
// folder itself).
CString LayoutFolderSetting(const CString& layoutsFolder, const CString& layoutPath);

// Opens a layout for another part of the program: off the recent-file list
// and with its window hidden. A document of that path already open is
// answered instead, with `alreadyOpen` set; a path that is empty or blank
// gives a new untitled layout, marked modified. Null when nothing opened.
CKZMDoc* OpenLayoutFile(const CString& path, bool* alreadyOpen = nullptr);

// Asks for a file of the extension (with its dot) to import; empty when
// cancelled.
CString PromptImportFile(const CString& extension);
// What the import says after converting an export without its picture:
// that the layout has no background, and where the picture was looked for.
CString NoPictureNote(const CString& picturePath);
