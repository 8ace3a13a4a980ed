#pragma once
// The weapon pick-up (rifle or bazooka, by its template): a solid piece on the course; the runner that collides
// with it gets a copy of Rifle (BulletSpawner on its root, the weapon model as child 0, named "Bazooka" for the
// bazooka) as its power-up, replacing the one it held, and the pick-up goes. The player's runner feels a light
// impact.
//
// Scene files: "RifleObj": {"Rifle": {"template": "race/RifleWeapon"}}

#include "engine/core/Behaviour.h"
#include "engine/scene/TemplateRef.h"

class RifleObj : public Engine::Behaviour {
    ENGINE_CLASS(RifleObj, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<RifleObj>& r);

    /// the weapon attached to the runner (BulletSpawner on its root)
    Engine::TemplateRef Rifle;

    void OnCollisionEnter(const Engine::Contact& contact) override;
};
