// A web download folder on a local server (127.0.0.1 only), a data folder
// and a home (with its private cache) of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "MessageBox.h"
#include "Profile.h"
#include "common/LocalHttpServer.h"
#include "common/ScopedSetting.h"
#include "common/TempDir.h"
#include "common/TestHome.h"
#include "content/WebCatalogue.h"
#include "content/WebDownloader.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/WebAccess.h"

// The collection of the web download folder's Cartypes: its side image is
// on the server in lower case only, its top image not at all.
inline constexpr char kCoalHoppers[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
    "<carcollection name=\"Coal Hoppers\">\r\n"
    "<cartype name=\"Hopper\" length=\"500\" width=\"130\" aar=\"HT\" fside=\"Hopper_F.PNG\" "
    "ftop=\"hopper_t.png\"></cartype>\r\n"
    "</carcollection>\r\n";

class WebContentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.IsRunning());
        for (const char* var : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
            ::unsetenv(var);
        ResetWebAccessForTests();
        ResetWebCatalogueForTests();
        ClearRememberedMessageAnswers();
        CloseWebSession();
    }
    void TearDown() override
    {
        CloseWebSession();
        ResetWebAccessForTests();
        ResetWebCatalogueForTests();
        ClearRememberedMessageAnswers();
    }
    // The address of a file below the web download folder, and its route.
    std::string WebPath(const std::string& relative) const { return m_server.Url("/WebDL2/" + relative); }
    void Serve(const std::string& relative, const HttpReply& reply)
    {
        m_server.Route(std::string(WebRequestAddress(("/WebDL2/" + relative).c_str()).c_str()), reply);
    }
    // The catalogue with the one collection, the collection and its side image.
    void ServeCoalHoppers()
    {
        Serve("wchoosers.xml", HttpReply::Of(200, "<folder name=\"Web\">" + m_server.Url("/WebDL2") +
                                                      "<folder name=\"Cartypes\">Cartypes"
                                                      "<carcoll name=\"Coal Hoppers\">Coal Hoppers.xml</carcoll>"
                                                      "</folder></folder>"));
        Serve("Cartypes/Coal Hoppers.xml", HttpReply::Of(200, kCoalHoppers));
        Serve("Cartypes/Coal Hoppers/hopper_f.png", HttpReply::Of(200, "side"));
    }
    std::filesystem::path Data(const std::string& relative) const { return m_data.Path() / relative; }
    std::filesystem::path Cache(const std::string& relative) const
    {
        return std::filesystem::path(GetCacheFolder().c_str()) / relative;
    }

    LocalHttpServer m_server;
    ScopedTestHome m_home;
    ScopedTempDir m_data{"webdata"};
    ScopedSetting m_connect{SettingNo::ConnectToWeb, "1"};
    ScopedSetting m_address{SettingNo::WebServerAddress, m_server.BaseUrl().c_str()};
    ScopedSetting m_dataFolder{SettingNo::DataDirectory6, m_data.Path().c_str()};
};

