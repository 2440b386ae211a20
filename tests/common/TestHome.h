// Points the configuration folder at a fresh temporary folder for one test
// and puts the previous one back afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Profile.h"
#include "common/TempDir.h"

class ScopedTestHome {
public:
    ScopedTestHome()
    {
        if (const char* old = std::getenv("VELMORANTIS_HOME"))
            m_old = old;
        ProfileStore::Close();
        ::setenv("VELMORANTIS_HOME", m_dir.Path().c_str(), 1);
    }
    ~ScopedTestHome()
    {
        ProfileStore::Close();
        if (m_old.empty())
            ::unsetenv("VELMORANTIS_HOME");
        else
            ::setenv("VELMORANTIS_HOME", m_old.c_str(), 1);
    }
    ScopedTestHome(const ScopedTestHome&) = delete;
    ScopedTestHome& operator=(const ScopedTestHome&) = delete;

    const std::filesystem::path& Dir() const { return m_dir.Path(); }
    // Simulates a restart of the program's store.
    void Restart() { ProfileStore::Close(); }

private:
    ScopedTempDir m_dir{"home"};
    std::string m_old;
};
