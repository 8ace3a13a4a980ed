#include "engine/ui/UiText.h"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER(UiText)

void UiText::Reflect(ClassBuilder<UiText>& r) {
    r.Field("text", &UiText::m_Text);
    r.Field("fontSize", &UiText::m_FontSize).Range(1.0, 2000.0);
    r.Field("colour", &UiText::m_Colour);
    r.Field("align", &UiText::m_Align);
    r.Field("verticalAlign", &UiText::m_VerticalAlign);
    r.Field("bold", &UiText::m_Bold);
    r.Field("outlineWidth", &UiText::m_OutlineWidth).Range(0.0, 100.0);
    r.Field("outlineColour", &UiText::m_OutlineColour);
    r.Field("shadowOffset", &UiText::m_ShadowOffset);
    r.Field("shadowColour", &UiText::m_ShadowColour);
    r.Field("autoSize", &UiText::m_AutoSize);
    r.Field("minFontSize", &UiText::m_MinFontSize).Range(1.0, 2000.0);
}

UiTextStyle UiText::StyleFor(const UiPainter& painter, const UiDrawArgs& args) const {
    UiTextStyle style;
    style.size = m_FontSize * args.pixelScale;
    if (m_AutoSize && !m_Text.empty()) {
        const Vec2 needed = painter.MeasureText(m_Text, style.size, m_Bold);
        float fit = 1.f;
        if (needed.x > args.rect.size.x && needed.x > 0.f) fit = std::min(fit, args.rect.size.x / needed.x);
        if (needed.y > args.rect.size.y && needed.y > 0.f) fit = std::min(fit, args.rect.size.y / needed.y);
        style.size = std::max(style.size * fit, std::min(m_MinFontSize, m_FontSize) * args.pixelScale);
    }
    style.colour = args.Final(m_Colour);
    style.align = m_Align;
    style.verticalAlign = m_VerticalAlign;
    style.bold = m_Bold;
    style.outlineWidth = m_OutlineWidth * args.pixelScale;
    style.outlineColour = args.Final(m_OutlineColour);
    style.shadowOffset = m_ShadowOffset * args.pixelScale;
    style.shadowColour = args.Final(m_ShadowColour);
    return style;
}

void UiText::Draw(UiPainter& painter, const UiDrawArgs& args) const {
    if (m_Text.empty() || args.alpha <= 0.f || args.rect.size.x <= 0.f || args.rect.size.y <= 0.f) return;
    const UiTextStyle style = StyleFor(painter, args);
    if (style.colour.a <= 0.f) return;
    painter.DrawText(args.rect, args.rotation, m_Text, style);
}

} // namespace Engine
