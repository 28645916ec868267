/*
 * Holds one process-wide pointer to the application's services, swapped and read atomically and
 * never owned here.
 */
#include "engine/AppServices.hpp"

#include <atomic>

namespace Kite {

namespace {

std::atomic<AppServices*> appServices{nullptr};

}  // namespace

AppServices* GetAppServices() { return appServices.load(); }

void SetAppServices(AppServices* services) { appServices.store(services); }

}  // namespace Kite
