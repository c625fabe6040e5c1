// The engine's own subsystem services, installed into the application's
// services when the application object is made, before anything binds their
// storage: each subsystem that exists answers through them, the rest stays
// absent.
#pragma once

class ApplicationServices;

void installEngineSubsystems(ApplicationServices& services);
