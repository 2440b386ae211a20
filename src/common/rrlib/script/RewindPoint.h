// The arrangement of trains, junctions and tables that a rewind goes back
// to. For now it keeps whether the trains still stand there; the saved
// placements come with the train placement records.
#pragma once

class Layout;

class RewindPoint {
public:
    explicit RewindPoint(Layout* layout = nullptr) : m_layout(layout) {}

    bool IsInPlace() const { return m_trainsInPlace; }
    // Every train step and every junction crossing clear it.
    void SetTrainsInPlace(bool on) { m_trainsInPlace = on; }
    Layout* GetLayout() const { return m_layout; }

private:
    bool m_trainsInPlace = true;
    Layout* m_layout = nullptr;
};
