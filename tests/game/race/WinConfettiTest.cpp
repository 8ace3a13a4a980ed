// Confetti on a win: the cannons fire when the game state becomes SUCCESS, not before and not on other states.

#include "game/race/WinConfetti.h"

#include "game/race/RaceWorld.h"

#include "framework/managers/GlobalStateManager.h"

using BaseTemplate::Managers::GameState;
using BaseTemplate::Managers::GlobalStateManager;

namespace {

// Builds a bare world with a state manager, the confetti behaviour and two particle effects, then
// takes the game through its states. Neither effect may have living particles before a change or
// after GAME and FAILURE; after SUCCESS both must. A frame is stepped after the load and after
// each change, before the particles are checked.
TEST(WinConfetti, FiresItsCannonsWhenTheLevelIsWon) {
    RaceTest::RaceWorld race;
    GlobalStateManager* states = nullptr;
    std::vector<Engine::ParticleEffect*> cannons;
    race.Load([&](Engine::World& w) {
        states = w.CreateObject("States")->AddBehaviour<GlobalStateManager>();
        auto* confetti = w.CreateObject("Confetti")->AddBehaviour<WinConfetti>();
        for (const char* name : {"Cannon L", "Cannon R"}) {
            auto* effect = w.CreateObject(name)->AddBehaviour<Engine::ParticleEffect>();
            effect->ApplyPreset("confetti");
            // An effect that started by itself would have living particles before the win.
            effect->SetPlayOnCreate(false);
            cannons.push_back(effect);
            confetti->_effects.push_back(effect->Handle<Engine::ParticleEffect>());
        }
    });
    race.world->Step();
    auto alive = [&] { return cannons[0]->IsAlive() && cannons[1]->IsAlive(); };
    // Not written as !alive(), which would still pass with one cannon firing.
    EXPECT_FALSE(cannons[0]->IsAlive() || cannons[1]->IsAlive());

    for (GameState other : {GameState::GAME, GameState::FAILURE}) {
        states->ChangeGameState(other);
        race.world->Step();
        EXPECT_FALSE(cannons[0]->IsAlive() || cannons[1]->IsAlive()) << int(other);
    }
    states->ChangeGameState(GameState::SUCCESS);
    race.world->Step();
    EXPECT_TRUE(alive());
}

} // namespace
