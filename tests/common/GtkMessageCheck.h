// Fails the running test on every warning or critical message of GTK: each
// one is a window that was laid out or drawn wrongly (a control allocated
// less than it needs, a widget drawn before it had a size). The message is
// still printed as GTK prints it.
#pragma once

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include <glib.h>
#include <gtest/gtest.h>

namespace gtkcheck {

// Messages raised outside any test (start-up, shutdown); the main fails
// the run on them.
inline std::atomic<int> g_outsideTests{0};

// A field's text; empty when the message has none.
inline std::string FieldText(const GLogField* fields, gsize count, const char* key)
{
    for (gsize i = 0; i < count; ++i)
        if (std::strcmp(fields[i].key, key) == 0 && fields[i].value) {
            const auto* text = static_cast<const char*>(fields[i].value);
            return fields[i].length < 0 ? std::string(text)
                                        : std::string(text, static_cast<size_t>(fields[i].length));
        }
    return std::string();
}

inline GLogWriterOutput WriteGtkMessage(GLogLevelFlags level, const GLogField* fields, gsize count,
                                        gpointer data)
{
    const GLogWriterOutput out = g_log_writer_default(level, fields, count, data);
    if (!(level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)) ||
        FieldText(fields, count, "GLIB_DOMAIN") != "Gtk")
        return out;
    const std::string message = FieldText(fields, count, "MESSAGE");
    const std::string text =
        (level & G_LOG_LEVEL_CRITICAL ? "Gtk-CRITICAL: " : "Gtk-WARNING: ") + message;
    if (::testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE() << text;
    else
        ++g_outsideTests;
    return out;
}

// Installs the check; once per process, before the toolkit starts.
inline void FailTestsOnGtkMessages()
{
    g_log_set_writer_func(WriteGtkMessage, nullptr, nullptr);
}

// The code a test main returns: rc, or 1 when GTK complained outside the tests.
inline int ResultWithGtkMessages(int rc)
{
    if (g_outsideTests > 0) {
        std::fprintf(stderr, "%d GTK warnings outside the tests\n", g_outsideTests.load());
        return rc ? rc : 1;
    }
    return rc;
}

} // namespace gtkcheck
