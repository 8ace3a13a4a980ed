#pragma once
// A one-line text input. A click focuses it; while focused it takes typing: key downs of letters, digits and
// Space (when the UI system types from keys), Backspace, Return (submits and lets go of the focus) and Escape
// (lets go without submitting), and text handed to InjectText (the window's text input, tests). A press anywhere
// else lets go of the focus too. It draws its text, or the placeholder while empty, and a caret while focused;
// its background is an image on the same object.
//
// Designer fields: text, placeholder, contentType, characterLimit (0 = none), fontSize and padding (reference
// pixels), textColour, placeholderColour, align, and those of UiSelectable.

#include "engine/ui/UiEvent.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSelectable.h"

#include <string>

namespace Engine {

/// Which characters a text input accepts.
enum class UiContentType {
    ANY,     ///< everything printable
    INTEGER, ///< digits, and a minus sign in front
    DECIMAL  ///< digits, a minus or plus sign, a decimal point and an exponent ("-1.5e3")
};

class UiTextInput : public UiSelectable {
    ENGINE_CLASS(UiTextInput, UiSelectable)
public:
    static void Reflect(ClassBuilder<UiTextInput>& r);

    const std::string& Text() const { return m_Text; }
    /// Replaces the text (no filtering; raises OnValueChanged when it changed).
    void SetText(std::string text);
    /// Replaces the text without raising OnValueChanged.
    void SetTextWithoutNotify(std::string text) { m_Text = std::move(text); }
    const std::string& Placeholder() const { return m_Placeholder; }
    void SetPlaceholder(std::string placeholder) { m_Placeholder = std::move(placeholder); }
    UiContentType ContentType() const { return m_ContentType; }
    void SetContentType(UiContentType type) { m_ContentType = type; }
    /// Characters kept at most, 0 = no limit.
    void SetCharacterLimit(int limit) { m_CharacterLimit = limit < 0 ? 0 : limit; }

    /// Types text at the end, keeping only what the content type and the character limit allow. Works whether or
    /// not the input is focused (the UI system hands the window's typing to the focused input).
    void InjectText(std::string_view text);
    /// Removes the last character.
    void Backspace();
    /// Raises OnSubmit with the text and lets go of the focus.
    void Submit();

    /// Raised with the text on Return (or Submit()).
    UiEvent<const std::string&>& OnSubmit() { return m_OnSubmit; }
    /// Raised with the text after every change.
    UiEvent<const std::string&>& OnValueChanged() { return m_OnValueChanged; }

    /// True while it takes typing.
    bool IsFocused() const;
    void Focus();
    void Unfocus();

    void Draw(UiPainter& painter, const UiDrawArgs& args) const override;

protected:
    void OnPointerClick() override { Focus(); }

private:
    bool Accepts(char c) const;

    std::string m_Text;
    std::string m_Placeholder;
    UiContentType m_ContentType = UiContentType::ANY;
    int m_CharacterLimit = 0;
    float m_FontSize = 40.f;
    float m_Padding = 16.f;
    Color m_TextColour{0.1f, 0.1f, 0.12f, 1.f};
    Color m_PlaceholderColour{0.45f, 0.45f, 0.5f, 0.8f};
    UiTextAlign m_Align = UiTextAlign::LEFT;
    UiEvent<const std::string&> m_OnSubmit;
    UiEvent<const std::string&> m_OnValueChanged;
};

} // namespace Engine

ENGINE_ENUM_NAMES(Engine::UiContentType, "ANY", "INTEGER", "DECIMAL")
