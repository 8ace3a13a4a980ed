/*
 * Writes each publisher call as one line of the shared event log. A status goes in twice, as text
 * and as its number, so COMPLETE is logged as "Complete" and 2.
 */
#include "engine/services/LocalPublisherSdk.h"

namespace Engine {

void LocalPublisherSdk::DesignEvent(std::string_view name, float value) {
    m_Log->Write("PublisherSdk", "DesignEvent", {{"name", std::string(name)}, {"value", value}});
}

void LocalPublisherSdk::ProgressionEvent(ProgressionStatus status, std::string_view progression, int score) {
    m_Log->Write("PublisherSdk", "ProgressionEvent",
                 {{"status", ProgressionStatusName(status)},
                  {"statusCode", static_cast<int>(status)},
                  {"progression", std::string(progression)},
                  {"score", score}});
}

} // namespace Engine
