// The undoable edits of trains and cars: new, pasted and deleted trains,
// cars pasted into or deleted from the selected train, and car swaps.
// Trains live in the layout's train collection, not in the track lists, so
// these tasks keep the trains or copies they need and replay themselves.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "CString.h"
#include "Geometry.h"
#include "undo/Task.h"

class Car;
class CObjList;
class Layout;
class Train;
class TrkPos;

class CTrainTask : public CRRTask {
public:
    using CRRTask::CRRTask;
    CRect GetAffectedRect() const override { return m_rect; }

    bool IsUndone() const { return m_undone; }

protected:
    CRect m_rect;
    Train* m_train = nullptr;
    bool m_undone = false;
};

// A new train, with a default locomotive when asked, selected.
class CNewTrainTask : public CTrainTask {
public:
    CNewTrainTask(Layout* layout, bool defaultCar);
    ~CNewTrainTask() override;
    CString GetName() const override { return "New Train"; }
    void Undo() override;
    void Redo() override;
    Train* GetTrain() const { return m_train; }

protected:
    int m_number = -1;

private:
    // The train while the task is undone.
    std::unique_ptr<Train> m_owned;
};

// The clip's first train as a new train, renamed and renumbered where the
// layout already uses its name or car numbers, placed at the position (or
// where the placer starts without one).
class CPasteTrainTask : public CNewTrainTask {
public:
    CPasteTrainTask(Layout* layout, CObjList& clip, const TrkPos* pos);
    CString GetName() const override { return "Paste New Train"; }
    // The train stands on the track; when it does not, the caller takes the
    // task back (Undo) and drops it.
    bool IsPlaced() const { return m_placed; }

private:
    bool m_placed = false;
};

// The selected train leaves the collection; undo puts the same train back.
class CDelTrainTask : public CTrainTask {
public:
    explicit CDelTrainTask(Layout* layout);
    ~CDelTrainTask() override;
    CString GetName() const override { return "Delete Train"; }
    void Undo() override;
    void Redo() override;
    Train* GetTrain() const { return m_train; }

private:
    // The train while the task is done.
    std::unique_ptr<Train> m_owned;
};

class CDelTrainSetTask : public CTrainTask {
public:
    CDelTrainSetTask(Layout* layout, const std::set<Train*>& trains);
    ~CDelTrainSetTask() override;
    CString GetName() const override { return "Delete Trains"; }
    void Undo() override;
    void Redo() override;
    const std::set<Train*>& GetTrains() const { return m_trains; }

private:
    // The trains taken out, owned while the task is done.
    std::set<Train*> m_trains;
};

// The selected train before a change of its cars and after it.
class CTrainModTask : public CTrainTask {
public:
    explicit CTrainModTask(Layout* layout);
    ~CTrainModTask() override;
    CString GetName() const override { return "Train Change"; }
    void Undo() override;
    void Redo() override;

protected:
    // The live train of the copy's number takes the state; false when the
    // train is gone.
    bool Apply(const Train& state, bool keepAfter);

    std::unique_ptr<Train> m_before;
    std::unique_ptr<Train> m_after;
    int m_selectedCar = -1;
};

// The caller adds the car, then pushes the task (or drops it when the add fails).
class CAddCarTask : public CTrainModTask {
public:
    using CTrainModTask::CTrainModTask;
    CString GetName() const override { return "Add Car"; }
};

class CPasteCarsTask : public CTrainModTask {
public:
    CPasteCarsTask(Layout* layout, CObjList& clip, const TrkPos* pos);
    CString GetName() const override { return "Paste Cars"; }

protected:
    explicit CPasteCarsTask(Layout* layout) : CTrainModTask(layout) {}
};

// The cars of every train of the clip, pasted into the selected train.
class CPasteCarsFromTrainTask : public CPasteCarsTask {
public:
    CPasteCarsFromTrainTask(Layout* layout, CObjList& clip);
    CString GetName() const override { return "Paste Train"; }
};

class CDelCarTask : public CTrainModTask {
public:
    explicit CDelCarTask(Layout* layout);
    CString GetName() const override { return "Delete Car"; }
    void Undo() override;
};

// Copies of the cars before a swap of their types; the caller swaps them.
class CReplaceCarsTask : public CTrainTask {
public:
    CReplaceCarsTask(Layout* layout, const std::set<Car*>& cars);
    ~CReplaceCarsTask() override;
    CString GetName() const override { return "Swap Car(s)"; }
    void Undo() override;
    void Redo() override;

private:
    std::vector<std::unique_ptr<Car>> m_before;
    std::vector<std::unique_ptr<Car>> m_after;
};

// A name no train of the layout has: the name without its trailing digits
// followed by 1, 2, … (the name unchanged after 98 tries).
CString MakeUniqueTrainName(const CString& name, const Layout& layout);
// The cars of the list pasted into the selected train, each renumbered when
// its number is in use; the last one inserted is selected and, with a
// position, put there.
void PasteCarsIntoSelectedTrain(Layout& layout, CObjList& cars, const TrkPos* pos);
