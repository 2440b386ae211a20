// The trains of one layout, with the numbers in use by trains and by cars.
#pragma once

#include "IdSet.h"
#include "track/RRObjList.h"

class Layout;

class Trains {
public:
    explicit Trains(Layout* owner) : m_owner(owner) {}
    Trains(const Trains&) = delete;
    Trains& operator=(const Trains&) = delete;
    ~Trains() { m_trains.DeleteAll(); }

    Layout* GetLayout() const { return m_owner; }
    RRObjList& GetTrainList() { return m_trains; }
    IdSet& GetCarIds() { return m_carIds; }
    IdSet& GetTrainIds() { return m_trainIds; }

private:
    Layout* m_owner = nullptr;
    RRObjList m_trains;
    IdSet m_carIds;
    IdSet m_trainIds;
};
