/*
 * Runs the lookups behind by-name access to fields, methods and classes. A by-name call on an
 * object gets its table from the virtual GetClass, searches that table and then its bases, and
 * runs the stored function on the object. Class tables are shared through one name-to-table map,
 * which registration fills and Find reads.
 */
#include "engine/core/Reflection.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Engine {

std::string FieldTraits<Color>::FromJson(const Json& j, ReferenceResolver*, Color& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
            // Each pair of hex digits becomes one channel: "#ff8000" gives 255/255 = 1, 128/255 ≈
            // 0.502 and 0, with alpha 1 because there are only 7 characters.
            auto byte = [&](size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.f; };
            out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
            return {};
        }
        return "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4) &&
        std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); })) {
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.f};
        return {};
    }
    return "expected a colour [r, g, b] or [r, g, b, a] in 0..1";
}

const FieldInfo* ClassInfo::FindField(std::string_view fieldName) const {
    // Searching from the derived class upwards lets a re-declared field hide its base's. The
    // result points into the class's own vector, so adding fields later can invalidate it.
    for (const ClassInfo* c = this; c; c = c->base)
        for (const FieldInfo& f : c->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view methodName) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const MethodInfo& m : c->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

std::vector<const FieldInfo*> ClassInfo::AllFields() const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->base)
        chain.push_back(c);
    std::vector<const FieldInfo*> result;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->fields)
            if (FindField(f.name) == &f) result.push_back(&f); // skip fields a subclass re-declares
    return result;
}

bool ClassInfo::IsA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

std::string DemangledTypeName(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so it must be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

const ClassInfo& Reflected::StaticClass() {
    // Has no base, which is what ends the walks up the chain.
    static const ClassInfo info{.name = "Reflected"};
    return info;
}

std::string Reflected::SetField(std::string_view name, const Json& value, ReferenceResolver* resolver) {
    const FieldInfo* field = GetClass().FindField(name);
    if (!field) return "no field named '" + std::string(name) + "' in " + GetClass().name;
    if ((field->kind == FieldKind::INT || field->kind == FieldKind::FLOAT) && value.is_number() &&
        (field->min || field->max)) {
        double v = value.get<double>();
        if (field->min) v = std::max(v, *field->min);
        if (field->max) v = std::min(v, *field->max);
        const Json clamped = field->kind == FieldKind::INT ? Json(static_cast<int64_t>(v)) : Json(v);
        // With Range(0, 10), 12 is stored as 10, while 7 compares equal and goes on unchanged
        // below.
        if (clamped != value) return field->set(*this, clamped, resolver);
    }
    return field->set(*this, value, resolver);
}

Json Reflected::GetField(std::string_view name) const {
    const FieldInfo* field = GetClass().FindField(name);
    return field ? field->get(*this) : Json();
}

bool Reflected::CallMethod(std::string_view name) {
    const MethodInfo* method = GetClass().FindMethod(name);
    if (!method) return false;
    method->call(*this);
    return true;
}

namespace {
std::map<std::string, const ClassInfo*, std::less<>>& Classes() {
    // Built on first use, because registrations run during static initialisation, in no fixed
    // order between .cpp files.
    static std::map<std::string, const ClassInfo*, std::less<>> classes;
    return classes;
}
} // namespace

const ClassInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : it->second;
}

const std::map<std::string, const ClassInfo*, std::less<>>& TypeRegistry::All() { return Classes(); }

void TypeRegistry::Add(const ClassInfo& info) {
    // emplace keeps the first table under a name. Adding the same table again is silent; a
    // different one is logged and ignored. Only the address is stored, so the table must outlive
    // the registry.
    auto [it, inserted] = Classes().emplace(info.name, &info);
    if (!inserted && it->second != &info) Log::Error("Two classes are registered under the name '{}'", info.name);
}

} // namespace Engine
