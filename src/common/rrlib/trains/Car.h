// One car of a train: a layout object held in its train.
#pragma once

#include "track/RRObj.h"

class Train;

class Car : public RRObj {
    VM_DECLARE_RUNTIME_CLASS(Car)
public:
    Car() { type = RRT_CAR; }
    Car(const Car&) = default;
    ~Car() override = default;

    Train* GetTrain() const { return m_train; }
    void SetTrain(Train* t) { m_train = t; }
    int GetLength() const { return m_length; }
    void SetLength(int l) { m_length = l; }

private:
    Train* m_train = nullptr;
    int32_t m_length = 0;
};
