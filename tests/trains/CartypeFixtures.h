// A data folder for the car type and collection tests: its Cartypes folder
// is filled with small pictures and collection files by each test.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "common/ImageHandlers.h"
#include "common/TempDir.h"
#include "common/TestHome.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"

// Each test gets its own temporary data folder, and the global data directory setting points there
// while the test runs. A derived SetUp must call this one before it relies on that setting.
class CartypeDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // wxImage can save PNG and BMP files only once their handlers are registered; doing so
        // once per suite is enough.
        EnsureImageHandlers();
    }
    void SetUp() override
    {
        // Kept before it is overwritten, so that TearDown can put it back for the tests that
        // follow.
        m_savedData = GetSettings()[SettingNo::DataDirectory6].value;
        GetSettings()[SettingNo::DataDirectory6].value = Data().string();
        std::filesystem::create_directories(Data() / "Cartypes");
    }
    void TearDown() override { GetSettings()[SettingNo::DataDirectory6].value = m_savedData; }

    std::filesystem::path Data() const { return m_tmp.Path() / "data"; }
    std::filesystem::path Cartypes() const { return Data() / "Cartypes"; }
    // Only builds the path; the file need not exist, which the tests for missing pictures use.
    CString In(const std::string& rel) const { return CString((Cartypes() / rel).string()); }

    // A w × h picture below Cartypes, key colour at (0, 0), a dark body.
    void Picture(const std::string& rel, int w = 8, int h = 4) const
    {
        const std::filesystem::path p = Cartypes() / rel;
        std::filesystem::create_directories(p.parent_path());
        wxImage img(w, h);
        img.SetRGB(wxRect(0, 0, w, h), 255, 255, 255);
        // The body leaves a border of one pixel, 6 × 2 in an 8 × 4 picture, and is never less than
        // one pixel wide or high.
        img.SetRGB(wxRect(1, 1, w - 2 > 0 ? w - 2 : 1, h - 2 > 0 ? h - 2 : 1), 40, 40, 90);
        const wxBitmapType type = p.extension() == ".bmp" ? wxBITMAP_TYPE_BMP : wxBITMAP_TYPE_PNG;
        ASSERT_TRUE(img.SaveFile(wxString::FromUTF8(p.string()), type)) << p;
    }
    void Text(const std::string& rel, const std::string& content) const
    {
        // The prefix must name the same folder as Cartypes().
        m_tmp.Write("data/Cartypes/" + rel, content);
    }
    static QXElement Parse(const char* xml)
    {
        QXElement e;
        EXPECT_TRUE(e.ParseString(xml)) << xml;
        return e;
    }

    ScopedTestHome m_home;
    ScopedTempDir m_tmp{"cartypes"};
    CString m_savedData;
};
