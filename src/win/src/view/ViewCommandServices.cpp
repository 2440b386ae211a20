#include "view/ViewCommandServices.h"

#include "kit/ServiceSlot.h"

namespace {

ServiceSlot<ViewCommandServices>& Slot()
{
    static ServiceSlot<ViewCommandServices> slot;
    return slot;
}

} // namespace

ViewCommandServices& GetViewCommandServices()
{
    return Slot().Get();
}

ViewCommandServices* SetViewCommandServices(ViewCommandServices* services)
{
    return Slot().Set(services);
}
