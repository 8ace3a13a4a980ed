/*
 * Registers the two course-piece flags under their scene file names.
 */
#include "game/race/PathCtrl.h"

ENGINE_REGISTER(PathCtrl)

void PathCtrl::Reflect(Engine::ClassBuilder<PathCtrl>& r) {
    r.Field("ThickRoad", &PathCtrl::ThickRoad);
    r.Field("Wall", &PathCtrl::Wall);
}
