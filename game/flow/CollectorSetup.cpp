/*
 * Builds the collector settings in layers and hands them to the services. Settings begins with
 * defaults, takes the record's values if one is found, then lets the options and the environment
 * override single fields. Connect passes the result on only if an address came out of that.
 */
#include "game/flow/CollectorSetup.h"

#include "engine/core/World.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/Services.h"

#include <cstdlib>

Engine::CollectorSettings CollectorSetup::Settings(Engine::World& world, const CollectorOptions& options) {
    Engine::CollectorSettings settings;
    // A missing or bad record has been logged by the library; the events then stay on the device.
    if (Engine::RecordRef<Engine::ServiceSettings> record =
            world.GetModule<Engine::ContentLibrary>().FindRecord<Engine::ServiceSettings>(c_RecordName))
        settings = record->ToCollectorSettings();
    if (!options.url.empty()) settings.url = options.url;
    // Unlike the address, this is copied even when left at its default, so the record cannot
    // switch it on.
    settings.allowLocalHttp = options.allowLocalHttp;
    if (const char* key = std::getenv(c_KeyVariable)) settings.apiKey = key;
    return settings;
}

void CollectorSetup::Connect(Engine::World& world, const CollectorOptions& options) {
    const Engine::CollectorSettings settings = Settings(world, options);
    if (settings.url.empty()) return;
    Engine::Services::Of(world).SetCollector(settings);
}
