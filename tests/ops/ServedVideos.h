// The test clip served as the web's award videos while the object lives.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CString.h"
#include "common/LocalHttpServer.h"
#include "common/ScopedSetting.h"
#include "foundation/WebAccess.h"

namespace opstest {

// Keeps a local server answering two award video addresses with one fixture clip, and holds the
// web settings pointed at that server, for as long as a ServedVideos object lives.
inline const CString kAwardClip = VM_FIXTURES_DIR "/video/pattern32x24.ogv";

class ServedVideos {
public:
    ServedVideos()
    {
        std::ifstream in(kAwardClip.c_str(), std::ios::binary);
        std::ostringstream clip;
        clip << in.rdbuf();
        for (const char* var : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
            ::unsetenv(var);
        ResetWebAccessForTests();
        for (const char* name : {"/Goods/Videos/train01.wmv", "/Goods/Videos/train02.wmv"})
            server.Route(name, HttpReply::Of(200, clip.str()));
    }
    ~ServedVideos()
    {
        // Runs while server still exists, since members are destroyed after this body.
        CloseWebSession();
        ResetWebAccessForTests();
    }
    LocalHttpServer server;
    ScopedSetting connect{SettingNo::ConnectToWeb, "1"};
    // BaseUrl is read here, so server must stay declared above this member.
    ScopedSetting address{SettingNo::WebServerAddress, server.BaseUrl().c_str()};
};

} // namespace opstest
