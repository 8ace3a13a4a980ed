/*
 * Draws a rectangle or a tinted picture, depending on whether a picture name is set.
 */
#include "engine/ui/UiImage.h"

#include "engine/ui/UiPainter.h"

namespace Engine {

ENGINE_REGISTER(UiImage)

void UiImage::Reflect(ClassBuilder<UiImage>& r) {
    r.Field("colour", &UiImage::m_Colour);
    r.Field("picture", &UiImage::m_Picture);
    r.Field("cornerRadius", &UiImage::m_CornerRadius).Range(0.0, 10000.0);
}

void UiImage::Draw(UiPainter& painter, const UiDrawArgs& args) const {
    const Color colour = args.Final(m_Colour);
    // The alpha tested here already includes the tint and the group alpha, so a fully faded group
    // costs no painter calls.
    if (colour.a <= 0.f || args.rect.size.x <= 0.f || args.rect.size.y <= 0.f) return;
    // Converts reference pixels to screen pixels, so corners grow with the canvas and object
    // scale.
    const float radius = m_CornerRadius * args.pixelScale;
    if (m_Picture.empty())
        painter.DrawRect(args.rect, args.rotation, colour, radius);
    else
        painter.DrawImage(args.rect, args.rotation, m_Picture, colour, radius);
}

} // namespace Engine
