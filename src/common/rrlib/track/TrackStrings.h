// Texts of the string table used by the track network's descriptions. The
// UI registers the table at start-up; until it has, the built-in English
// texts stand in, so that the model works without the UI.
#pragma once

#include "CString.h"

enum : int {
    IDS_TRACK_DESCR = 40119,
    IDS_TRACK_HIDDEN = 40120,
    IDS_TRACK_TUNNEL = 40121,
    IDS_TRACK_UNTOUCHABLE = 40122,
    IDS_CURVE_DESCR = 40123,
    IDS_JXN_DESCR = 40124,
    IDS_SWITCH_DESCR = 40125,
    IDS_CIRCLE_DESCR = 40126,
    IDS_TURNTABLE_DESCR = 40127,
};

CString TrackResText(int id);
