#pragma once
// A filled, optionally rounded rectangle or a picture stretched over the element's rectangle. Our look is plain
// shapes with round corners; pictures are flags, emojis, word art and icons.
//
// Designer fields: colour (fill, or tint of the picture), picture (texture name or path under the content's
// resources; empty: a plain rectangle), cornerRadius (reference pixels, ≥ 0), raycastTarget (true by default).

#include "engine/ui/UiElement.h"

#include <string>

namespace Engine {

class UiImage : public UiElement {
    ENGINE_CLASS(UiImage, UiElement)
public:
    static void Reflect(ClassBuilder<UiImage>& r);

    /// RGBA 0..1: the fill, or the picture's tint.
    const Color& Colour() const { return m_Colour; }
    void SetColour(const Color& colour) { m_Colour = colour; }
    /// Texture name or resource path; empty draws a plain rectangle.
    const std::string& Picture() const { return m_Picture; }
    void SetPicture(std::string picture) { m_Picture = std::move(picture); }
    /// Reference pixels, ≥ 0.
    float CornerRadius() const { return m_CornerRadius; }
    void SetCornerRadius(float radius) { m_CornerRadius = radius < 0.f ? 0.f : radius; }

    void Draw(UiPainter& painter, const UiDrawArgs& args) const override;

private:
    Color m_Colour;
    std::string m_Picture;
    float m_CornerRadius = 0.f;
};

} // namespace Engine
