// The document's scenery commands: their ids and the steps that other code
// (and the tests) reach without going through a dialog.
#pragma once

#include "CString.h"

class CKZMDoc;

enum : int {
    ID_DELETE_POLY_SEGMENT = 207,
    ID_CLOSE_POLYGON = 209,
    ID_CONVERT_TO_XFERTABLE = 33106,
    ID_SCN_LOAD_BITMAP = 33107,
    ID_SCN_PROPERTIES = 33108,
    ID_SCN_CHOOSER = 33113,
    ID_SCN_TOOL = 33121, // the application's: the scenery tool becomes current
    ID_SCN_GROUP = 33126,
    ID_SCN_UNGROUP = 33127,
    ID_SCN_BRING_TO_FRONT = 33128,
    ID_SCN_SEND_TO_BACK = 33129,
    ID_SCN_BRING_FORWARD = 33130,
    ID_SCN_SEND_BACKWARD = 33131,
    ID_CONVERT_TO_POLYGON = 33132,
    ID_SCN_STYLES = 33136,
    ID_PLAY_VIDEO = 33137,
    ID_STOP_VIDEO = 33138,
    ID_PLAY_VIDEO_EXTERNAL = 33139,
    ID_FLIP_HORIZONTAL = 33532,
    ID_FLIP_VERTICAL = 33533,
    ID_SMOOTH_VERTEX = 33572,
    ID_SMOOTH_ALL = 33573,
    ID_UNSMOOTH_ALL = 33574,
    ID_AUTO_SMOOTH = 33575,
    ID_SAVE_SCN_FILE = 33576,
    ID_COPY_SCN_STYLE = 40732,
    ID_PASTE_SCN_STYLE = 40733,
    ID_SCN_STYLE_AS_DEFAULT = 40734,
};

// The text a Load Bitmap of a scenery file shows (and refuses it).
extern const char* const kScnNotForLoadBitmap;

// Save to Scn File once the path is known: the selected scenery, else the
// context object alone, written to the file; the count written (0 when
// there was nothing to write or the file could not be written, which is
// reported). The notice, the remembered path, the favourites and the
// chooser follow a success.
int ExportSceneryToFile(CKZMDoc& doc, const CString& path);
