#pragma once
// A label: one or more lines of text inside the element's rectangle, aligned to a side or centred, with an
// outline and a drop shadow so it reads over the race behind it. With autoSize on, a text that does not fit its
// rectangle is drawn smaller, down to minFontSize.
//
// Designer fields: text, fontSize (reference pixels per line), colour, align, verticalAlign, bold, outlineWidth
// and shadowOffset (reference pixels), outlineColour, shadowColour, autoSize, minFontSize, raycastTarget (false by
// default: a label on a button lets the press reach the button's own rectangle).

#include "engine/ui/UiElement.h"
#include "engine/ui/UiPainter.h"

#include <string>

namespace Engine {

class UiText : public UiElement {
    ENGINE_CLASS(UiText, UiElement)
public:
    UiText() { m_RaycastTarget = false; }
    static void Reflect(ClassBuilder<UiText>& r);

    const std::string& Text() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    /// Reference pixels per line, > 0.
    float FontSize() const { return m_FontSize; }
    void SetFontSize(float size) { m_FontSize = size > 0.f ? size : m_FontSize; }
    const Color& Colour() const { return m_Colour; }
    void SetColour(const Color& colour) { m_Colour = colour; }
    UiTextAlign Align() const { return m_Align; }
    void SetAlign(UiTextAlign align) { m_Align = align; }
    UiTextVerticalAlign VerticalAlign() const { return m_VerticalAlign; }
    void SetVerticalAlign(UiTextVerticalAlign align) { m_VerticalAlign = align; }
    bool Bold() const { return m_Bold; }
    void SetBold(bool bold) { m_Bold = bold; }
    /// Reference pixels of outline, ≥ 0 (0 = none).
    void SetOutline(float width, const Color& colour) {
        m_OutlineWidth = width < 0.f ? 0.f : width;
        m_OutlineColour = colour;
    }
    /// Reference pixels of drop shadow ((0, 0) = none).
    void SetShadow(Vec2 offset, const Color& colour) {
        m_ShadowOffset = offset;
        m_ShadowColour = colour;
    }
    bool AutoSize() const { return m_AutoSize; }
    void SetAutoSize(bool autoSize) { m_AutoSize = autoSize; }

    /// The style the text is drawn with at this pixel scale (font size fitted when autoSize is on).
    UiTextStyle StyleFor(const UiPainter& painter, const UiDrawArgs& args) const;
    void Draw(UiPainter& painter, const UiDrawArgs& args) const override;

private:
    std::string m_Text;
    float m_FontSize = 48.f;
    Color m_Colour;
    UiTextAlign m_Align = UiTextAlign::CENTER;
    UiTextVerticalAlign m_VerticalAlign = UiTextVerticalAlign::MIDDLE;
    bool m_Bold = false;
    float m_OutlineWidth = 0.f;
    Color m_OutlineColour{0.f, 0.f, 0.f, 0.85f};
    Vec2 m_ShadowOffset{0.f};
    Color m_ShadowColour{0.f, 0.f, 0.f, 0.4f};
    bool m_AutoSize = false;
    float m_MinFontSize = 16.f;
};

} // namespace Engine
