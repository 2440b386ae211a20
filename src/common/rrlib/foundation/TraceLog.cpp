/*
 * Writes diagnostic lines to one log file and passes waits and event dispatch on to a message pump
 * registered by the user interface. The trace writers all end in TraceLine, which drops the text
 * while no file is open and adds the time prefix for a timed log. File, timing flag, stopwatch and
 * pump are plain globals without a lock.
 */
#include "foundation/TraceLog.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <optional>

#include "Services.h"

namespace {

FILE* g_file = nullptr;
bool g_timed = false;
std::optional<uint32_t> g_stopwatch; // tick count at the previous line
TraceMessagePump* g_pump = nullptr;

constexpr int kVkEscape = 27;

CString LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char buf[32] = "";
    // If the conversion fails, buf keeps its initial empty string.
    if (localtime_r(&now, &local))
        std::strftime(buf, sizeof buf, "%I:%M:%S", &local);
    return CString(buf);
}

} // namespace

void TraceOpen(const char* path, bool timed)
{
    // Closing first releases the previous file and clears its stopwatch, so the new log's times do
    // not count from an old line.
    TraceClose();
    g_file = path ? std::fopen(path, "w") : nullptr;
    g_timed = timed;
    if (timed) {
        g_stopwatch = GetTickCount();
        TraceLine("Start");
    }
}

void TraceLine(const char* text)
{
    if (!g_file)
        return;
    CString line;
    if (g_timed) {
        line = LocalTimeText();
        if (g_stopwatch) {
            const uint32_t now = GetTickCount();
            // The unsigned subtraction stays right when the tick counter wraps: 5 minus 4294967291
            // gives 10.
            line.AppendFormat(" [%6d ms] ", static_cast<int>(now - *g_stopwatch));
            g_stopwatch = now;
        } else {
            line += "  ";
        }
    }
    line += text ? text : "";
    std::fputs(line, g_file);
    std::fputc('\n', g_file);
    // Flushing after each line keeps the lines written so far in the file if the program then
    // crashes.
    std::fflush(g_file);
}

void TraceF(const char* format, ...)
{
    char buf[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    TraceLine(buf);
}

void TraceStdString(const std::string& text)
{
    TraceLine(text.c_str());
}

void TraceRule()
{
    TraceLine("-----------------------------------------------------");
}

void TraceTime()
{
    TraceLine(LocalTimeText());
}

void TraceClose()
{
    if (g_file)
        std::fclose(g_file);
    g_file = nullptr;
    g_stopwatch.reset();
}

bool TraceIsOpen()
{
    return g_file != nullptr;
}

CString RectText(const CRect& rect, const char* label)
{
    CString prefix;
    if (label && *label)
        prefix.Format("%s:  \t", label);
    CString text;
    text.Format("%sLT(%d,%d) RB(%d,%d)\t\t[%d x %d]", prefix.c_str(), rect.left, rect.top,
                rect.right, rect.bottom, rect.Width(), rect.Height());
    return text;
}

void SetTraceMessagePump(TraceMessagePump* pump)
{
    g_pump = pump;
}

void PrepareViewDC(wxView* view)
{
    if (g_pump && view)
        g_pump->PrepareViewDC(view);
}

bool WaitForKeyNotEscape()
{
    if (!g_pump)
        return false;
    return g_pump->WaitForKeyDown() != kVkEscape;
}

int DispatchPendingMessages(unsigned lowest, unsigned highest)
{
    if (g_pump)
        g_pump->DispatchPending(lowest, highest);
    // The result is 0 with or without a pump, so it says nothing about whether events were
    // dispatched.
    return 0;
}
