// Points the configuration folder at a fresh temporary folder for one test
// and puts the previous one back afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "Profile.h"

class ScopedTestHome {
public:
    ScopedTestHome()
    {
        static int counter = 0;
        m_dir = std::filesystem::temp_directory_path() /
                ("vm-home-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        if (const char* old = std::getenv("VELMORANTIS_HOME"))
            m_old = old;
        ProfileStore::Close();
        ::setenv("VELMORANTIS_HOME", m_dir.c_str(), 1);
    }
    ~ScopedTestHome()
    {
        ProfileStore::Close();
        if (m_old.empty())
            ::unsetenv("VELMORANTIS_HOME");
        else
            ::setenv("VELMORANTIS_HOME", m_old.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    ScopedTestHome(const ScopedTestHome&) = delete;
    ScopedTestHome& operator=(const ScopedTestHome&) = delete;

    const std::filesystem::path& Dir() const { return m_dir; }
    // Simulates a restart of the program's store.
    void Restart() { ProfileStore::Close(); }

private:
    std::filesystem::path m_dir;
    std::string m_old;
};
