// The arrangement of trains, junctions and tables that a rewind goes back
// to. For now it keeps whether the trains still stand there; the saved
// placements come with the train placement records.
#pragma once

#include <memory>

class Layout;
class QXElement;

class RewindPoint {
public:
    explicit RewindPoint(Layout* layout = nullptr) : m_layout(layout) {}

    bool IsInPlace() const { return m_trainsInPlace; }
    // Every train step and every junction crossing clear it.
    void SetTrainsInPlace(bool on) { m_trainsInPlace = on; }
    Layout* GetLayout() const { return m_layout; }

    // The saved placement ("rewind_point" of the scripts section) is kept as
    // it was read until the train placements can be captured and restored,
    // so that a save gives it back unchanged.
    bool HasOpsPlacement() const { return m_kept != nullptr; }
    void ReadXml(const QXElement& scripts);
    void WriteXml(QXElement& scripts) const;
    void ClearPlacement() { m_kept.reset(); }

private:
    std::shared_ptr<const QXElement> m_kept;
    bool m_trainsInPlace = true;
    Layout* m_layout = nullptr;
};
