// The process-wide AAR code table read from a small file for one test.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "common/TempDir.h"
#include "foundation/Settings.h"
#include "track/TrackFixtures.h"
#include "trains/AarCodes.h"

// Writes the text to carcodes.csv in a temporary folder, points the data directory setting there
// and only then creates the global table, which the destructor deletes.
class ScopedAarTable {
public:
    explicit ScopedAarTable(const std::string& text)
    {
        m_dir.Write("carcodes.csv", text);
        GetSettings()[SettingNo::DataDirectory6].value = m_dir.Path().string().c_str();
        GetSettings()[SettingNo::ForeignVersion].value = "";
        EXPECT_TRUE(CreateAarTypesManager());
    }
    ~ScopedAarTable() { DeleteAarTypesManager(); }
    ScopedAarTable(const ScopedAarTable&) = delete;
    ScopedAarTable& operator=(const ScopedAarTable&) = delete;

private:
    // Destruction runs backwards: the table goes in the destructor body, then the folder, and the
    // two setting guards last.
    SettingGuard m_data{SettingNo::DataDirectory6};
    SettingGuard m_edition{SettingNo::ForeignVersion};
    ScopedTempDir m_dir{"aar"};
};
