#pragma once
// A designer field naming a template: {"template": "Runner"}. Copies are made with Instantiate().

#include "engine/core/Reflection.h"
#include "engine/scene/Template.h"

#include <memory>
#include <string>

namespace Engine {

class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::shared_ptr<const Template> t) : m_Template(std::move(t)) {}

    /// The template, or nullptr when the field names none.
    const Template* Get() const { return m_Template.get(); }
    const Template* operator->() const { return m_Template.get(); }
    explicit operator bool() const { return m_Template != nullptr; }
    bool operator==(const TemplateRef& other) const { return m_Template == other.m_Template; }

    /// The template's name, empty when unset.
    const std::string& Name() const {
        static const std::string c_None;
        return m_Template ? m_Template->Name() : c_None;
    }
    /// The template root's own local position, in world units (zero when unset).
    Vec3 Position() const { return m_Template ? m_Template->Root().position : Vec3(0.f); }
    /// The template root's own local rotation (identity when unset).
    Quat Rotation() const { return m_Template ? m_Template->Root().rotation : Quat(1.f, 0.f, 0.f, 0.f); }

private:
    std::shared_ptr<const Template> m_Template;
};

template <> struct FieldTraits<TemplateRef> {
    static constexpr FieldKind c_Kind = FieldKind::TEMPLATE;
    static Json ToJson(const TemplateRef& v) { return v ? Json{{"template", v.Name()}} : Json(nullptr); }
    static std::string FromJson(const Json& j, ReferenceResolver* r, TemplateRef& out) {
        if (j.is_null()) {
            out = {};
            return {};
        }
        if (!j.is_object() || j.size() != 1 || !j.contains("template") || !j["template"].is_string())
            return "expected a template reference {\"template\": \"<name>\"} or null";
        if (!r) return "template references can only be set from content files";
        std::string error;
        std::shared_ptr<void> found = r->FindContent("template", j["template"].get<std::string>(), error);
        if (!found) return error.empty() ? "no template '" + j["template"].get<std::string>() + "'" : error;
        out = TemplateRef(std::static_pointer_cast<const Template>(found));
        return {};
    }
};

} // namespace Engine
