// The program-wide slot of the train handed over to the cab view.
#include "trains/JumpTrainSlot.h"

#include <mutex>
#include <optional>

#include "foundation/QXElement.h"
#include "trains/Train.h"

namespace {

struct Slot {
    std::mutex lock;
    std::optional<CString> xml;
};

Slot& TheSlot()
{
    static Slot slot;
    return slot;
}

} // namespace

bool HasJumpTrain()
{
    Slot& s = TheSlot();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.xml.has_value();
}

CString GetJumpTrainXml()
{
    Slot& s = TheSlot();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.xml.value_or(CString());
}

void PutJumpTrain(Train& train)
{
    // Written outside the lock: the train's writer may take a while.
    QXElement element("SelTrain", CString());
    train.ExchangeXml(element, false);
    CString text = element.ToXmlString();
    Slot& s = TheSlot();
    std::lock_guard<std::mutex> guard(s.lock);
    s.xml = std::move(text);
}

void ClearJumpTrain()
{
    Slot& s = TheSlot();
    std::lock_guard<std::mutex> guard(s.lock);
    s.xml.reset();
}
