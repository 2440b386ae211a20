/*
 * Wraps system calls so that failures come back as plain values, and adds a tick counter and a
 * random generator. Draws go through DrawRand15, which asks the given source or else Rand15, and
 * RandomInt and RandomPercent scale the result. The generator state is one atomic shared by all
 * threads, so reseeding affects every caller that draws from it.
 */
#include "Services.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

uint64_t GetTickCount64()
{
    // The clock starts at the first call, not at program start, so that call answers about 0.
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start).count());
}

uint32_t GetTickCount()
{
    // Wraps to 0 after about 49.7 days; the unsigned difference of two ticks stays right across
    // one wrap.
    return static_cast<uint32_t>(GetTickCount64());
}

CString GetCurrentDirectory()
{
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    return ec ? CString() : CString(p.string());
}

bool SetCurrentDirectory(const char* path)
{
    if (!path || !*path)
        return false;
    std::error_code ec;
    fs::current_path(path, ec);
    return !ec;
}

CString GetTempPath()
{
    std::error_code ec;
    fs::path p = fs::temp_directory_path(ec);
    std::string s = ec ? std::string("/tmp") : p.string();
    if (s.empty() || s.back() != '/')
        s += '/';
    return CString(s);
}

CString GetTempFileName(const char* dir, const char* prefix)
{
    std::string base = (dir && *dir) ? std::string(dir) : std::string(GetTempPath().c_str());
    if (base.back() != '/')
        base += '/';
    std::string templ = base + (prefix ? prefix : "") + "XXXXXX";
    // mkstemp fills in the six X in place and creates the file, so the name is already taken when
    // it is returned.
    int fd = ::mkstemp(templ.data());
    if (fd < 0)
        return CString();
    ::close(fd);
    return CString(templ);
}

int64_t GetDiskFreeSpace(const char* path)
{
    std::error_code ec;
    fs::space_info si = fs::space(path && *path ? path : ".", ec);
    if (ec)
        return -1;
    return static_cast<int64_t>(si.available);
}

namespace {
std::atomic<uint32_t> g_randState{1};
}

void SeedRand15(uint32_t seed)
{
    g_randState.store(seed);
}

int Rand15()
{
    // The classic linear congruential step, whose high bits give 0..32767.
    uint32_t cur = g_randState.load(), next;
    do {
        // When another thread got in between, the exchange reloads cur and the step is computed
        // again, so no step is handed out twice.
        next = cur * 214013u + 2531011u;
    } while (!g_randState.compare_exchange_weak(cur, next));
    return static_cast<int>((next >> 16) & 0x7FFF);
}

int RandomInt(int lo, int hi)
{
    return RandomInt(lo, hi, Rand15Source());
}

int DrawRand15(const Rand15Source& source)
{
    return source ? source() : Rand15();
}

int RandomPercent(const Rand15Source& source)
{
    // Only the draw 32767 gives 100; 32766 gives 99.
    return DrawRand15(source) * 100 / RAND15_MAX;
}

int RandomInt(int lo, int hi, const Rand15Source& source)
{
    const int64_t span = static_cast<int64_t>(hi) - lo + 1;
    // For 1 to 6, draw 16384 gives 1 + 98304 / 32767 = 4, while draw 32767 gives 7 and is clamped
    // to 6. With hi below lo the two clamps together answer lo.
    int64_t v = lo + static_cast<int64_t>(DrawRand15(source)) * span / RAND15_MAX;
    if (v > hi)
        v = hi;
    if (v < lo)
        v = lo;
    return static_cast<int>(v);
}
