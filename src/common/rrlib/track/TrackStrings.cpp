/*
 * Returns the text for an id from the registered string table when it holds one, otherwise a
 * built-in English format whose %d and %s the caller must fill; an unlisted id gives an empty
 * string.
 */
#include "track/TrackStrings.h"

#include "foundation/ResourceStrings.h"

CString TrackResText(int id)
{
    if (HasResString(id))
        return LoadResString(id);
    switch (id) {
    case IDS_TRACK_DESCR: return "Track %d\nlength %s";
    case IDS_TRACK_HIDDEN: return "\nhidden";
    case IDS_TRACK_TUNNEL: return "\ntunnel";
    case IDS_TRACK_UNTOUCHABLE: return "\nuntouchable";
    case IDS_CURVE_DESCR: return "Curve %d\nlength %s\nradius %s";
    case IDS_JXN_DESCR: return "Junction %d";
    case IDS_SWITCH_DESCR: return "Switch %d\npos %d";
    case IDS_CIRCLE_DESCR: return "Circle %d\nradius %s";
    case IDS_TURNTABLE_DESCR: return "Turntable %d\nradius %s";
    default: return CString();
    }
}
