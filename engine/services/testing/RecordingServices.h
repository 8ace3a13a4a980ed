#pragma once
// Installs a recording fake for every service of a World in one line:
//   auto rec = Engine::Testing::RecordingServices::Install(world);
//   ... run the game ...
//   EXPECT_EQ(rec.haptics->Count(HapticKind::SUCCESS), 1);
//   EXPECT_EQ(rec.log->lines, (std::vector<std::string>{"ProgressAnalytics.Initialize", ...}));

#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/services/testing/RecordingEventAnalytics.h"
#include "engine/services/testing/RecordingHaptics.h"
#include "engine/services/testing/RecordingProgressAnalytics.h"
#include "engine/services/testing/RecordingPublisherSdk.h"

#include <memory>

namespace Engine::Testing {

struct RecordingServices {
    /// Every call of the four fakes, in order.
    std::shared_ptr<ServiceCallLog> log;
    std::shared_ptr<RecordingHaptics> haptics;
    std::shared_ptr<RecordingProgressAnalytics> progress;
    std::shared_ptr<RecordingPublisherSdk> publisher;
    std::shared_ptr<RecordingEventAnalytics> events;

    /// Makes the four fakes and installs them in `world`'s Services.
    static RecordingServices Install(World& world) {
        RecordingServices r;
        r.log = std::make_shared<ServiceCallLog>();
        r.haptics = std::make_shared<RecordingHaptics>(r.log);
        r.progress = std::make_shared<RecordingProgressAnalytics>(r.log);
        r.publisher = std::make_shared<RecordingPublisherSdk>(r.log);
        r.events = std::make_shared<RecordingEventAnalytics>(r.log);
        Services& services = Services::Of(world);
        services.SetHaptics(r.haptics);
        services.SetProgressAnalytics(r.progress);
        services.SetPublisherSdk(r.publisher);
        services.SetEventAnalytics(r.events);
        return r;
    }
};

} // namespace Engine::Testing
