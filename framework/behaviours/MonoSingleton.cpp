/*
 * Logs the two warnings of the singleton lookup, with the class name cut to its last part.
 */
#include "framework/behaviours/MonoSingleton.h"

#include "engine/core/Log.h"

namespace BaseTemplate::Behaviours::detail {

std::string ShortClassName(const std::string& name) {
    // A name without "::" comes back whole; otherwise the + 2 steps over both colons.
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void WarnMultipleInstances(const std::string& className) {
    Engine::Log::Warning("MULTIPLE instances of \"{}\" in the scene", ShortClassName(className));
}

void WarnNoInstance(const std::string& className) {
    Engine::Log::Warning("NO instance found for the type \"{}\"", ShortClassName(className));
}

} // namespace BaseTemplate::Behaviours::detail
