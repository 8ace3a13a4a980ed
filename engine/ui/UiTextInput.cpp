#include "engine/ui/UiTextInput.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace Engine {

ENGINE_REGISTER(UiTextInput)

void UiTextInput::Reflect(ClassBuilder<UiTextInput>& r) {
    r.Field("text", &UiTextInput::m_Text);
    r.Field("placeholder", &UiTextInput::m_Placeholder);
    r.Field("contentType", &UiTextInput::m_ContentType);
    r.Field("characterLimit", &UiTextInput::m_CharacterLimit).Range(0.0, 100000.0);
    r.Field("fontSize", &UiTextInput::m_FontSize).Range(1.0, 2000.0);
    r.Field("padding", &UiTextInput::m_Padding).Range(0.0, 1000.0);
    r.Field("textColour", &UiTextInput::m_TextColour);
    r.Field("placeholderColour", &UiTextInput::m_PlaceholderColour);
    r.Field("align", &UiTextInput::m_Align);
    r.Method("Submit", &UiTextInput::Submit);
}

void UiTextInput::SetText(std::string text) {
    if (text == m_Text) return;
    m_Text = std::move(text);
    m_OnValueChanged.Invoke(m_Text);
}

bool UiTextInput::Accepts(char c) const {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false; // control characters never go into the text
    const bool digit = c >= '0' && c <= '9';
    switch (m_ContentType) {
    case UiContentType::ANY:
        return true;
    case UiContentType::INTEGER:
        return digit || (c == '-' && m_Text.empty());
    case UiContentType::DECIMAL:
        return digit || c == '.' || c == 'e' || c == 'E' ||
               ((c == '-' || c == '+') && (m_Text.empty() || m_Text.back() == 'e' || m_Text.back() == 'E'));
    }
    return false;
}

void UiTextInput::InjectText(std::string_view text) {
    const std::string before = m_Text;
    auto characters = [](const std::string& s) {
        size_t n = 0;
        for (char c : s)
            n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        return n;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        // A multi-byte character goes in whole or not at all.
        size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        length = std::min(length, text.size() - i);
        if (m_CharacterLimit > 0 && characters(m_Text) >= static_cast<size_t>(m_CharacterLimit)) break;
        if (length > 1 ? m_ContentType == UiContentType::ANY : Accepts(text[i])) m_Text.append(text.substr(i, length));
        i += length - 1;
    }
    if (m_Text != before) m_OnValueChanged.Invoke(m_Text);
}

void UiTextInput::Backspace() {
    if (m_Text.empty()) return;
    size_t cut = m_Text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(m_Text[cut]) & 0xC0) == 0x80)
        --cut;
    m_Text.erase(cut);
    m_OnValueChanged.Invoke(m_Text);
}

void UiTextInput::Submit() {
    Unfocus();
    const std::string text = m_Text; // a listener may rewrite the text while others still read it
    m_OnSubmit.Invoke(text);
}

bool UiTextInput::IsFocused() const {
    const UiSystem* ui = GetWorld().FindModule<UiSystem>();
    return ui && ui->Focused() == this;
}

void UiTextInput::Focus() { GetWorld().GetModule<UiSystem>().SetFocus(this); }

void UiTextInput::Unfocus() {
    if (IsFocused()) GetWorld().GetModule<UiSystem>().SetFocus(nullptr);
}

void UiTextInput::Draw(UiPainter& painter, const UiDrawArgs& args) const {
    if (args.alpha <= 0.f) return;
    const float pad = m_Padding * args.pixelScale;
    ScreenRect inner{args.rect.min + Vec2(pad, 0.f), {std::max(0.f, args.rect.size.x - 2.f * pad), args.rect.size.y}};
    UiTextStyle style;
    style.size = m_FontSize * args.pixelScale;
    style.align = m_Align;
    style.verticalAlign = UiTextVerticalAlign::MIDDLE;
    const bool empty = m_Text.empty();
    style.colour = args.Final(empty ? m_PlaceholderColour : m_TextColour);
    const std::string& shown = empty ? m_Placeholder : m_Text;
    if (!shown.empty()) painter.DrawText(inner, args.rotation, shown, style);

    // The caret blinks twice a second at the end of the text.
    if (!IsFocused() || std::fmod(args.time, 1.0) >= 0.5) return;
    const float width = empty ? 0.f : painter.MeasureText(m_Text, style.size, false).x;
    float x = inner.min.x + width;
    if (m_Align == UiTextAlign::CENTER) x = inner.Center().x + width * 0.5f;
    if (m_Align == UiTextAlign::RIGHT) x = inner.Max().x;
    const float caretWidth = std::max(1.f, 3.f * args.pixelScale);
    const ScreenRect caret{{x, inner.Center().y - style.size * 0.5f}, {caretWidth, style.size}};
    painter.DrawRect(caret, args.rotation, args.Final(m_TextColour), 0.f);
}

} // namespace Engine
