// Which way a junction is set, for tests that watch switches being thrown.
#pragma once

#include "track/Jxn.h"

// Whether the junction's current route has the track as one of its ends.
inline bool JxnRoutesToTrack(const Jxn& j, int track)
{
    const JxnRoute& r = j.GetRoutes().at(j.GetCurrentRoute());
    const auto& links = j.GetLinks();
    return links.at(r.a).track == track || links.at(r.b).track == track;
}
