/*
 * Registers the pointer flag for reflection and works out the placement anew on each call, caching
 * nothing.
 */
#include "engine/ui/UiElement.h"

#include "engine/ui/UiRect.h"

namespace Engine {

void UiElement::Reflect(ClassBuilder<UiElement>& r) { r.Field("raycastTarget", &UiElement::m_RaycastTarget); }

UiPlacement UiElement::Placement() const { return UiRect::PlacementOf(Object()); }

} // namespace Engine
