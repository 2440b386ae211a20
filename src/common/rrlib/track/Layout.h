// The root of the model of one layout document: it owns the track network
// and the trains and carries the layout's own properties.
#pragma once

#include <cstdint>

#include "CString.h"
#include "track/Tracks.h"
#include "trains/Trains.h"

// Bits of the view's display options that the model reads.
enum : uint32_t {
    LDF_RAILS = 0x8,
    LDF_CAR_IDS_ON_TOPS = 0x200,
    LDF_TIES = 0x400,
    LDF_ROADBED = 0x800,
    LDF_FOURTH = 0x4000,
};

class Layout {
public:
    Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
    virtual ~Layout() = default;

    Tracks& GetTracks() { return m_tracks; }
    const Tracks& GetTracks() const { return m_tracks; }
    Trains& GetTrains() { return m_trains; }

    uint32_t GetDisplayFlags() const { return m_displayFlags; }
    void SetDisplayFlags(uint32_t f) { m_displayFlags = f; }
    int GetScale() const { return m_scale; }
    void SetScaleIndex(int s) { m_scale = s; }
    const CString& GetName() const { return m_name; }
    const CString& GetFilePath() const { return m_filePath; }
    void SetFilePath(const CString& p) { m_filePath = p; }

    // A length in the display unit of setting Units, with the unit name
    // after a blank when asked.
    CString FormatLength(int length, bool withUnitName) const;

    // The program-wide layout counter behind the default names.
    static void ResetLayoutCounter() { s_counter = 1; }

private:
    static int32_t s_counter;

    uint32_t m_displayFlags = 0;
    Tracks m_tracks;
    Trains m_trains;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_scale = 3;
    CString m_name;
    CString m_filePath;
};
