#include "app/AppStartupServices.h"

#include "app/ServiceSlot.h"

namespace {

ServiceSlot<AppStartupServices> g_services;

} // namespace

AppStartupServices& GetAppStartupServices()
{
    return g_services.Get();
}

AppStartupServices* SetAppStartupServices(AppStartupServices* services)
{
    return g_services.Set(services);
}
