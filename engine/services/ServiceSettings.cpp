/*
 * Exposes the record's fields to reflection and converts them into CollectorSettings. Values below
 * a limit are raised to it instead of being refused, so a _batchEvents of 0 becomes 1.
 */
#include "engine/services/ServiceSettings.h"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER(ServiceSettings)

void ServiceSettings::Reflect(ClassBuilder<ServiceSettings>& r) {
    r.Field("_collectorUrl", &ServiceSettings::_collectorUrl);
    r.Field("_timeoutMs", &ServiceSettings::_timeoutMs);
    r.Field("_connectTimeoutMs", &ServiceSettings::_connectTimeoutMs);
    r.Field("_batchEvents", &ServiceSettings::_batchEvents);
    r.Field("_queueEvents", &ServiceSettings::_queueEvents);
    r.Field("_retryFirstSeconds", &ServiceSettings::_retryFirstSeconds);
    r.Field("_retryMaxSeconds", &ServiceSettings::_retryMaxSeconds);
    r.Field("_pollSeconds", &ServiceSettings::_pollSeconds);
    r.Field("_quitWaitSeconds", &ServiceSettings::_quitWaitSeconds);
}

CollectorSettings ServiceSettings::ToCollectorSettings() const {
    CollectorSettings s;
    s.url = _collectorUrl;
    s.timeoutMs = std::max(_timeoutMs, 1);
    s.connectTimeoutMs = std::max(_connectTimeoutMs, 1);
    s.batchEvents = std::max(_batchEvents, 1);
    s.queueEvents = std::max(_queueEvents, 1);
    s.retryFirstSeconds = std::max(double(_retryFirstSeconds), 0.001);
    // Compared with the first delay after that was raised, so the maximum cannot end up below it:
    // a first delay of 5 and a maximum of 2 give 5 for both.
    s.retryMaxSeconds = std::max(double(_retryMaxSeconds), s.retryFirstSeconds);
    s.pollSeconds = std::max(double(_pollSeconds), 0.01);
    // Zero is allowed here, unlike in the limits above; only negative values are raised.
    s.quitWaitSeconds = std::max(double(_quitWaitSeconds), 0.0);
    return s;
}

} // namespace Engine
