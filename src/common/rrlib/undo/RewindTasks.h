// Rewind All as undo steps: the trains, switches, tables and scripts of a
// layout go back to the rewind point, and undo puts them where they stood
// before. With layouts linked by trains that crossed between them, one step
// rewinds every one of them that is still open.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "CString.h"
#include "foundation/StringMatrix.h"
#include "undo/Task.h"

class Layout;
class TrainPlacement;

// A copy of the placement of its own kind (with the operations state when
// it keeps one).
std::unique_ptr<TrainPlacement> ClonePlacement(const TrainPlacement& placement);

class CRewindTask : public CRRTask {
public:
    // Keeps where the trains stand now and a copy of the rewind point;
    // with perform the rewind happens at once.
    CRewindTask(Layout* layout, const TrainPlacement& rewindPoint, bool perform);
    ~CRewindTask() override;
    CString GetName() const override { return "Rewind Trains"; }
    void Undo() override;
    void Redo() override;

    const CString& GetDocumentPath() const { return m_path; }
    bool IsDone() const { return m_done; }
    // What the last restore had to say about cars it could not place (title,
    // message, detail per row).
    const CStringMatrix& GetMessages() const { return m_messages; }

private:
    void Restore(TrainPlacement& placement);

    CString m_path;
    std::unique_ptr<TrainPlacement> m_before;
    std::unique_ptr<TrainPlacement> m_rewindPoint;
    CStringMatrix m_messages{3};
    bool m_done = false;
};

class CMultiDocRewindTask : public CRRTask {
public:
    // The rewind point of a layout, null when it has none (it is then left out).
    using PlacementOf = std::function<const TrainPlacement*(Layout&)>;
    // The layout of the open document with the path (case ignored), null
    // when none is open.
    using OpenLayoutOf = std::function<Layout*(const CString& path)>;

    // Rewinds this layout and every linked one; afterwards, and after each
    // undo and redo, the command goes to the main window.
    CMultiDocRewindTask(Layout* layout, const std::vector<Layout*>& linked, PlacementOf placementOf,
                        int commandId, OpenLayoutOf openLayout);
    ~CMultiDocRewindTask() override;
    CString GetName() const override { return "Rewind Linked Layouts"; }
    void Undo() override;
    void Redo() override;

    const std::vector<std::unique_ptr<CRewindTask>>& GetTasks() const { return m_tasks; }

private:
    // The task's layout still belongs to an open document (this layout's
    // own task always does: the undo stack lives in its document).
    bool IsStillOpen(const CRewindTask& task) const;
    // Each rewind still open undone or done, then the command.
    void Play(bool undo);

    std::vector<std::unique_ptr<CRewindTask>> m_tasks;
    int m_commandId = 0;
    OpenLayoutOf m_openLayout;
    bool m_done = false;
};
