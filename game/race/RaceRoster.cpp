/*
 * Builds one description per runner from the parallel lists and logs them all on the first frame.
 * The length of Runners alone sets the number of lines.
 */
#include "game/race/RaceRoster.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <fmt/format.h>

ENGINE_REGISTER(RaceRoster)

void RaceRoster::Reflect(Engine::ClassBuilder<RaceRoster>& r) {
    r.Field("Runners", &RaceRoster::Runners);
    r.Field("Names", &RaceRoster::Names);
    r.Field("Flags", &RaceRoster::Flags);
    r.Field("Looks", &RaceRoster::Looks);
}

std::string RaceRoster::Line(size_t i) const {
    // Each list is checked against its own length, so a shorter list or an empty entry gives a
    // placeholder in the line instead of a read past the end.
    const Engine::SceneObject* runner = i < Runners.size() ? Runners[i].Get() : nullptr;
    const BaseTemplate::Utils::RandomNameText* name = i < Names.size() ? Names[i].Get() : nullptr;
    const BaseTemplate::Utils::RandomFlagSprite* flag = i < Flags.size() ? Flags[i].Get() : nullptr;
    const RandomizableCharacter* looks = i < Looks.size() ? Looks[i].Get() : nullptr;
    // The image flag wins; the sprite flag is used only when the image name is empty.
    const std::string flagName = flag ? (flag->ImageFlag().empty() ? flag->SpriteFlag() : flag->ImageFlag()) : "";
    return fmt::format("Runner '{}': name '{}', flag '{}', looks {}", runner ? runner->Name() : "?",
                       name ? name->Name() : "", flagName, looks ? looks->Describe() : "as modelled");
}

void RaceRoster::OnFirstFrame() {
    // The characters have drawn their looks at creation; by now every name and flag is shown too.
    for (size_t i = 0; i < Runners.size(); ++i)
        Engine::Log::Info("{}", Line(i));
}
