#include "foundation/ModelServices.h"

#include <atomic>

namespace {

std::atomic<ModelServices*> g_services{nullptr};

ModelServices& DefaultServices()
{
    // Never destroyed: the model may still ask during static destruction.
    static ModelServices* services = new ModelServices;
    return *services;
}

} // namespace

ModelServices& GetModelServices()
{
    ModelServices* services = g_services.load();
    return services ? *services : DefaultServices();
}

ModelServices* SetModelServices(ModelServices* services)
{
    return g_services.exchange(services);
}
