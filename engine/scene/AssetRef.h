#pragma once
// A designer field naming a file of the content folder: {"asset": "models/hammer.obj"}. The loader checks that
// the name stays inside the content folder and that the file exists; what the file holds is for the user.

#include "engine/core/Reflection.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::string name, std::filesystem::path path) : m_Name(std::move(name)), m_Path(std::move(path)) {}

    /// The name as written, relative to the content folder; empty when unset.
    const std::string& Name() const { return m_Name; }
    /// The file's full path.
    const std::filesystem::path& Path() const { return m_Path; }
    explicit operator bool() const { return !m_Name.empty(); }
    bool operator==(const AssetRef&) const = default;

private:
    std::string m_Name;
    std::filesystem::path m_Path;
};

template <> struct FieldTraits<AssetRef> {
    static constexpr FieldKind c_Kind = FieldKind::ASSET;
    static Json ToJson(const AssetRef& v) { return v ? Json{{"asset", v.Name()}} : Json(nullptr); }
    static std::string FromJson(const Json& j, ReferenceResolver* r, AssetRef& out) {
        if (j.is_null()) {
            out = {};
            return {};
        }
        if (!j.is_object() || j.size() != 1 || !j.contains("asset") || !j["asset"].is_string())
            return "expected an asset reference {\"asset\": \"<path in content>\"} or null";
        if (!r) return "asset references can only be set from content files";
        std::string error;
        std::shared_ptr<void> found = r->FindContent("asset", j["asset"].get<std::string>(), error);
        if (!found) return error.empty() ? "no asset '" + j["asset"].get<std::string>() + "'" : error;
        out = *std::static_pointer_cast<AssetRef>(found);
        return {};
    }
};

} // namespace Engine
