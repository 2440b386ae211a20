// A fresh, empty temporary folder for one test, removed afterwards (even
// when the test took away its permissions).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

class ScopedTempDir {
public:
    explicit ScopedTempDir(const std::string& tag = "test")
    {
        static int counter = 0;
        m_dir = std::filesystem::temp_directory_path() /
                ("vm-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    ~ScopedTempDir()
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(m_dir, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_dir, ec);
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::filesystem::path& Path() const { return m_dir; }

    // Writes a file below the folder, making the folders on its way.
    void Write(const std::string& relative, const std::string& content = "x") const
    {
        const std::filesystem::path p = m_dir / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }

private:
    std::filesystem::path m_dir;
};
