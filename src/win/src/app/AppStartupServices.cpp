#include "app/AppStartupServices.h"

namespace {

AppStartupServices g_default;
AppStartupServices* g_services = nullptr;

} // namespace

AppStartupServices& GetAppStartupServices()
{
    return g_services ? *g_services : g_default;
}

AppStartupServices* SetAppStartupServices(AppStartupServices* services)
{
    AppStartupServices* old = g_services;
    g_services = services;
    return old;
}
