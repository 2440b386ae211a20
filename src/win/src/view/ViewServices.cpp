#include "view/ViewServices.h"

#include "kit/ServiceSlot.h"

namespace {

ServiceSlot<ViewServices>& Slot()
{
    static ServiceSlot<ViewServices> slot;
    return slot;
}

} // namespace

ViewServices& GetViewServices()
{
    return Slot().Get();
}

ViewServices* SetViewServices(ViewServices* services)
{
    return Slot().Set(services);
}
