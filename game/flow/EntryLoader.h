#pragma once
// The entry scene's one job (build index 0): at its first frame, load the scene that plays the stored level. The
// stored "LEVEL_ID" is read directly (a leveling manager's forced level plays no part here) and mapped to a build
// index the same way a success view's continue does, so both agree on which scene plays which level.
//
// Scene files: "EntryLoader": {"_numberOfLevelToSkipOnLoop": 1}

#include "engine/core/Behaviour.h"

class EntryLoader : public Engine::Behaviour {
    ENGINE_CLASS(EntryLoader, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<EntryLoader>& r);

    void OnFirstFrame() override;

protected:
    /// Levels played once and then left out of the loop, ≥ 0 (see SuccessView::GetNextScene).
    int _numberOfLevelToSkipOnLoop = 1;
};
