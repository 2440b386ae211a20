// The running sounds the web offers, fetched from a local server into the
// data folder under their bare file names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/WebContentFixture.h"
#include "props/PropsServices.h"

namespace runningsounddownloadtest {

using RunningSoundDownload = WebContentFixture;

std::string ReadWhole(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(RunningSoundDownload, TheWebsSetsAreOfferedAndFetchedIntoChuff)
{
    const std::string wav("RIFF\r\n\0\x01WAVE", 12);
    Serve("wchoosers.xml",
          HttpReply::Of(200, "<folder name=\"Web\">" + m_server.Url("/WebDL2") +
                                 "<folder name=\"Sounds\">Sounds<folder name=\"Chuff\">Chuff"
                                 "<sound name=\"Steam_0_10.wav\">Steam_0_10.wav</sound>"
                                 "<sound name=\"Diesel.wav\">Sub/Diesel.wav</sound>"
                                 "</folder></folder></folder>"));
    Serve("Sounds/Chuff/Steam_0_10.wav", HttpReply::Of(200, wav));
    Serve("Sounds/Chuff/Sub/Diesel.wav", HttpReply::Of(200, wav));
    PropsServices& services = GetPropsServices();
    EXPECT_EQ(services.GetWebRunningSoundSets(), (std::vector<CString>{"Steam", "Diesel"}));
    services.DownloadRunningSounds(nullptr);
    // Binary content arrives unchanged; a name below a sub-folder lands bare.
    EXPECT_EQ(ReadWhole(Data("Sounds/Chuff/Steam_0_10.wav")), wav);
    EXPECT_EQ(ReadWhole(Data("Sounds/Chuff/Diesel.wav")), wav);
    EXPECT_FALSE(std::filesystem::exists(Data("Sounds/Chuff/Sub")));
}

} // namespace runningsounddownloadtest
