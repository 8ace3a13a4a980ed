#pragma once
// One reflection table per class: its designer-set fields (name, kind, access, bounds, debug-panel mark) and its
// methods callable by name. Scene and record files set fields through it, scheduled calls find methods through
// it, and the level variables debug panel browses it.
//
// Sections: FieldKind and FieldTraits · FieldInfo / MethodInfo / ClassInfo · ClassBuilder · TypeRegistry · macros

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <nlohmann/json.hpp>

#include <array>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {

class SceneObject;
class Reflected;
struct ClassInfo;

using Json = nlohmann::json;

// ---------------------------------------------------------------------------------------------------------------
// Field kinds and conversions

enum class FieldKind {
    BOOL,
    INT,
    FLOAT,
    STRING,
    VEC2,
    VEC3,
    VEC4,
    COLOR,
    ENUM,
    OBJECT,
    BEHAVIOUR,
    TEMPLATE,
    ASSET,
    RECORD,
    CURVE,
    LIST,
    STRUCT
};

/// Resolves the references a file names (objects of the same scene, templates, assets, records).
/// The scene loader provides one; code that sets fields from plain values can pass none.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    /// An object of the file being loaded, by its path ("Course/Path/Point 3"), or empty with a reason.
    virtual Ref<SceneObject> FindObject(std::string_view path, std::string& error) = 0;
    /// Any loaded content by kind ("template", "record", "asset") and name; the result's type depends on kind.
    virtual std::shared_ptr<void> FindContent(std::string_view kind, std::string_view name, std::string& error) = 0;
    /// The object a whole reference value names, or empty with the reason in `error`. By default only paths
    /// ({"object": "Course/Path"}) are understood; the content loader also reads ids inside copies of live objects.
    virtual Ref<SceneObject> FindReferencedObject(const Json& reference, std::string& error);
};

/// How a field type maps to JSON. Specialise for new types next to where they are defined.
/// FromJson returns an empty string on success, else what was wrong with the value.
template <class T, class Enable = void> struct FieldTraits;

template <> struct FieldTraits<bool> {
    static constexpr FieldKind c_Kind = FieldKind::BOOL;
    static Json ToJson(const bool& v) { return v; }
    static std::string FromJson(const Json& j, ReferenceResolver*, bool& out) {
        if (!j.is_boolean()) return "expected true or false";
        out = j.get<bool>();
        return {};
    }
};

template <class T> struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr FieldKind c_Kind = FieldKind::INT;
    static Json ToJson(const T& v) { return v; }
    static std::string FromJson(const Json& j, ReferenceResolver*, T& out) {
        if (j.is_number_integer()) {
            out = j.get<T>();
            return {};
        }
        if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<T>(j.get<double>()))) {
            out = static_cast<T>(j.get<double>());
            return {};
        }
        return "expected a whole number";
    }
};

template <class T> struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr FieldKind c_Kind = FieldKind::FLOAT;
    static Json ToJson(const T& v) { return v; }
    static std::string FromJson(const Json& j, ReferenceResolver*, T& out) {
        if (!j.is_number()) return "expected a number";
        out = j.get<T>();
        return {};
    }
};

template <> struct FieldTraits<std::string> {
    static constexpr FieldKind c_Kind = FieldKind::STRING;
    static Json ToJson(const std::string& v) { return v; }
    static std::string FromJson(const Json& j, ReferenceResolver*, std::string& out) {
        if (!j.is_string()) return "expected a text";
        out = j.get<std::string>();
        return {};
    }
};

namespace detail {
template <int N, class V> std::string VecFromJson(const Json& j, V& out) {
    if (!j.is_array() || j.size() != N) return "expected a list of " + std::to_string(N) + " numbers";
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) return "expected a list of " + std::to_string(N) + " numbers";
        out[i] = j[i].get<float>();
    }
    return {};
}
template <int N, class V> Json VecToJson(const V& v) {
    Json j = Json::array();
    for (int i = 0; i < N; ++i)
        j.push_back(v[i]);
    return j;
}
} // namespace detail

template <> struct FieldTraits<Vec2> {
    static constexpr FieldKind c_Kind = FieldKind::VEC2;
    static Json ToJson(const Vec2& v) { return detail::VecToJson<2>(v); }
    static std::string FromJson(const Json& j, ReferenceResolver*, Vec2& out) { return detail::VecFromJson<2>(j, out); }
};
template <> struct FieldTraits<Vec3> {
    static constexpr FieldKind c_Kind = FieldKind::VEC3;
    static Json ToJson(const Vec3& v) { return detail::VecToJson<3>(v); }
    static std::string FromJson(const Json& j, ReferenceResolver*, Vec3& out) { return detail::VecFromJson<3>(j, out); }
};
template <> struct FieldTraits<Vec4> {
    static constexpr FieldKind c_Kind = FieldKind::VEC4;
    static Json ToJson(const Vec4& v) { return detail::VecToJson<4>(v); }
    static std::string FromJson(const Json& j, ReferenceResolver*, Vec4& out) { return detail::VecFromJson<4>(j, out); }
};

/// A colour: RGBA floats in 0..1. Files give [r, g, b] or [r, g, b, a] or "#rrggbb" / "#rrggbbaa".
struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    Vec4 ToVec4() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};
template <> struct FieldTraits<Color> {
    static constexpr FieldKind c_Kind = FieldKind::COLOR;
    static Json ToJson(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static std::string FromJson(const Json& j, ReferenceResolver*, Color& out);
};

/// Enumerations list their names once with ENGINE_ENUM_NAMES; files use the names.
template <class E> struct EnumNames; // specialise: static constexpr std::array<std::string_view, N> c_Names
/// The numbers of an enumeration's named values, in the order of its names: 0, 1, 2... unless the enumeration
/// gives its own with ENGINE_ENUM_VALUES (for values with gaps, such as A = 0, B = 1, C = 5).
template <class E> struct EnumValues {
    static std::vector<int64_t> Get() {
        std::vector<int64_t> values(EnumNames<E>::c_Names.size());
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<int64_t>(i);
        return values;
    }
};
template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind c_Kind = FieldKind::ENUM;
    static Json ToJson(const E& v) {
        const auto& names = EnumNames<E>::c_Names;
        const std::vector<int64_t> values = EnumValues<E>::Get();
        for (size_t i = 0; i < names.size() && i < values.size(); ++i)
            if (values[i] == static_cast<int64_t>(v)) return Json(std::string(names[i]));
        return Json(static_cast<int64_t>(v));
    }
    static std::string FromJson(const Json& j, ReferenceResolver*, E& out) {
        const auto& names = EnumNames<E>::c_Names;
        const std::vector<int64_t> values = EnumValues<E>::Get();
        if (j.is_string()) {
            for (size_t i = 0; i < names.size() && i < values.size(); ++i)
                if (names[i] == j.get<std::string>()) {
                    out = static_cast<E>(values[i]);
                    return {};
                }
        } else if (j.is_number_integer()) {
            for (int64_t value : values)
                if (value == j.get<int64_t>()) {
                    out = static_cast<E>(value);
                    return {};
                }
        }
        std::string list;
        for (auto n : names)
            list += (list.empty() ? "" : ", ") + std::string(n);
        return "expected one of " + list;
    }
};

template <class T> struct FieldTraits<std::vector<T>> {
    static constexpr FieldKind c_Kind = FieldKind::LIST;
    static Json ToJson(const std::vector<T>& v) {
        Json j = Json::array();
        for (const T& e : v)
            j.push_back(FieldTraits<T>::ToJson(e));
        return j;
    }
    static std::string FromJson(const Json& j, ReferenceResolver* r, std::vector<T>& out) {
        if (!j.is_array()) return "expected a list";
        std::vector<T> result(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string err = FieldTraits<T>::FromJson(j[i], r, result[i]);
            if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
        }
        out = std::move(result);
        return {};
    }
};

/// A readable full name of a C++ type, as a field table shows it (the compiler's demangled name; the math and
/// text types by their own short names).
std::string DemangledTypeName(const char* mangled);
template <class V> std::string TypeNameOf() {
    if constexpr (std::is_same_v<V, bool>)
        return "bool";
    else if constexpr (std::is_same_v<V, int>)
        return "int";
    else if constexpr (std::is_same_v<V, float>)
        return "float";
    else if constexpr (std::is_same_v<V, double>)
        return "double";
    else if constexpr (std::is_same_v<V, std::string>)
        return "std::string";
    else if constexpr (std::is_same_v<V, Vec2>)
        return "Engine::Vec2";
    else if constexpr (std::is_same_v<V, Vec3>)
        return "Engine::Vec3";
    else if constexpr (std::is_same_v<V, Vec4>)
        return "Engine::Vec4";
    else
        return DemangledTypeName(typeid(V).name());
}

// ---------------------------------------------------------------------------------------------------------------
// Tables

/// Where a field shows in the level variables debug panel.
struct DebugMark {
    std::string category;
    std::string displayName;
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::INT;
    /// Set by files and by the debug panel; read-only fields can only be read.
    bool readOnly = false;
    std::optional<double> min, max;
    std::optional<DebugMark> debug;
    /// The C++ type of the field in full ("float", "Engine::AnimationCurve", "std::vector<...>").
    std::string typeName;
    /// True when the bounds were given together as a range (Range); Min and Max alone leave it false.
    bool hasRange = false;
    /// For ENUM fields: the names in order, and the number of each (same order).
    std::vector<std::string> enumNames;
    std::vector<int64_t> enumValues;
    std::function<Json(const Reflected&)> get;
    /// Returns an empty string on success, else what was wrong with the value.
    std::function<std::string(Reflected&, const Json&, ReferenceResolver*)> set;
};

struct MethodInfo {
    std::string name;
    std::function<void(Reflected&)> call;
};

/// Which of a behaviour's per-frame hooks a class (or a base below Behaviour) overrides: the World does not call
/// hooks a class leaves as they are. A class whose hook cannot be seen (a private override) counts as overriding.
struct HookOverrides {
    bool frame = true;
    bool physicsTick = true;
    bool overlay = true;
};

struct ClassInfo {
    std::string name;
    const ClassInfo* base = nullptr;
    /// The class the table was built for (a class without a table of its own shows its base's).
    const std::type_info* type = nullptr;
    HookOverrides hooks;
    std::vector<FieldInfo> fields;   // this class's own, in declared order
    std::vector<MethodInfo> methods; // this class's own
    /// Creates a default instance; empty for abstract classes.
    std::function<std::shared_ptr<Reflected>()> create;

    /// A field of this class or a base (the most derived one wins).
    const FieldInfo* FindField(std::string_view fieldName) const;
    /// A callable method of this class or a base.
    const MethodInfo* FindMethod(std::string_view methodName) const;
    /// Every field, base classes' first, in declared order.
    std::vector<const FieldInfo*> AllFields() const;
    bool IsA(const ClassInfo& other) const;
};

/// Base of everything that has a reflection table (behaviours, records).
class Reflected {
public:
    virtual ~Reflected() = default;
    virtual const ClassInfo& GetClass() const = 0;
    /// Sets a field by name from a JSON value; returns an empty string or what went wrong.
    std::string SetField(std::string_view name, const Json& value, ReferenceResolver* resolver = nullptr);
    /// Reads a field by name as JSON (null when there is no such field).
    Json GetField(std::string_view name) const;
    /// Calls a registered method by name; false when there is none.
    bool CallMethod(std::string_view name);

    static const ClassInfo& StaticClass();
};

// ---------------------------------------------------------------------------------------------------------------
// Building a table

template <class T> class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : m_Info(info) {}

    class FieldOptions {
    public:
        explicit FieldOptions(FieldInfo& f) : m_Field(f) {}
        /// Inclusive bounds for numeric fields (the debug panel and files keep values inside).
        FieldOptions& Range(double min, double max) {
            m_Field.min = min;
            m_Field.max = max;
            m_Field.hasRange = true;
            return *this;
        }
        /// An inclusive lower bound alone.
        FieldOptions& Min(double min) {
            m_Field.min = min;
            return *this;
        }
        /// An inclusive upper bound alone.
        FieldOptions& Max(double max) {
            m_Field.max = max;
            return *this;
        }
        FieldOptions& ReadOnly() {
            m_Field.readOnly = true;
            return *this;
        }
        /// Shows the field in the debug panel under `category` as `displayName`.
        FieldOptions& Debug(std::string category, std::string displayName) {
            m_Field.debug = DebugMark{std::move(category), std::move(displayName)};
            return *this;
        }

    private:
        FieldInfo& m_Field;
    };

    /// Registers a designer-set field (a data member).
    template <class V> FieldOptions Field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldTraits<V>::c_Kind;
        f.typeName = TypeNameOf<V>();
        if constexpr (std::is_enum_v<V>) {
            for (auto n : EnumNames<V>::c_Names)
                f.enumNames.emplace_back(n);
            f.enumValues = EnumValues<V>::Get();
        }
        f.get = [member](const Reflected& o) { return FieldTraits<V>::ToJson(static_cast<const T&>(o).*member); };
        f.set = [member](Reflected& o, const Json& j, ReferenceResolver* r) -> std::string {
            return FieldTraits<V>::FromJson(j, r, static_cast<T&>(o).*member);
        };
        m_Info.fields.push_back(std::move(f));
        FieldInfo& stored = m_Info.fields.back();
        return FieldOptions(stored);
    }

    /// Registers a field read and written through accessors (for values kept elsewhere).
    template <class V> FieldOptions Property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldTraits<std::decay_t<V>>::c_Kind;
        f.typeName = TypeNameOf<std::decay_t<V>>();
        f.get = [getter](const Reflected& o) {
            return FieldTraits<std::decay_t<V>>::ToJson((static_cast<const T&>(o).*getter)());
        };
        f.set = [setter](Reflected& o, const Json& j, ReferenceResolver* r) -> std::string {
            std::decay_t<V> value{};
            std::string err = FieldTraits<std::decay_t<V>>::FromJson(j, r, value);
            if (err.empty()) (static_cast<T&>(o).*setter)(value);
            return err;
        };
        m_Info.fields.push_back(std::move(f));
        return FieldOptions(m_Info.fields.back());
    }

    /// Registers a method callable by name (scheduled calls, button events). Virtual methods dispatch to the
    /// override of the object's own class.
    void Method(std::string name, void (T::*method)()) {
        m_Info.methods.push_back({std::move(name), [method](Reflected& o) { (static_cast<T&>(o).*method)(); }});
    }

private:
    ClassInfo& m_Info;
};

// ---------------------------------------------------------------------------------------------------------------
// Registry of classes by name (for files)

class TypeRegistry {
public:
    /// The class registered under `name`, or nullptr.
    static const ClassInfo* Find(std::string_view name);
    /// Every registered class, by name.
    static const std::map<std::string, const ClassInfo*, std::less<>>& All();
    static void Add(const ClassInfo& info);

    template <class T> static ClassInfo BuildInfo(std::string name, const ClassInfo* base) {
        ClassInfo info;
        info.name = std::move(name);
        info.base = base;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return std::static_pointer_cast<Reflected>(std::make_shared<T>()); };
        return info;
    }
    template <class T> static void Describe(ClassInfo& info) {
        if constexpr (requires(ClassBuilder<T> & b) { T::Reflect(b); }) {
            ClassBuilder<T> builder(info);
            T::Reflect(builder);
        }
    }
};

namespace detail {
/// The class a member function pointer's function is declared in.
template <class M> struct MemberOwner;
template <class C, class R, class... A> struct MemberOwner<R (C::*)(A...)> { using type = C; };

/// Whether T overrides a hook that Base has (or inherits an override): its pointer then names another class.
#define ENGINE_DETAIL_OVERRIDES(T, Base, Hook, baseFlag)                                                               \
    [&] {                                                                                                              \
        if constexpr (                                                                                                 \
            requires { &T::Hook; } && requires { &Base::Hook; })                                                       \
            return (baseFlag) || !std::is_same_v<typename MemberOwner<decltype(&T::Hook)>::type,                       \
                                                 typename MemberOwner<decltype(&Base::Hook)>::type>;                   \
        else if constexpr (requires { &T::Hook; })                                                                     \
            return false; /* T declares the hook first (the root of the hooks) */                                      \
        else                                                                                                           \
            return true; /* not visible from here: call it */                                                          \
    }()

template <class T, class Base> const ClassInfo& MakeClassInfo(const char* name) {
    // Built once, on first use; safe against static initialisation order since bases are built first here.
    static ClassInfo* info = [&] {
        const ClassInfo& base = Base::StaticClass();
        auto* i = new ClassInfo(TypeRegistry::BuildInfo<T>(name, &base));
        i->type = &typeid(T);
        i->hooks.frame = ENGINE_DETAIL_OVERRIDES(T, Base, OnFrame, base.hooks.frame);
        i->hooks.physicsTick = ENGINE_DETAIL_OVERRIDES(T, Base, OnPhysicsTick, base.hooks.physicsTick);
        i->hooks.overlay = ENGINE_DETAIL_OVERRIDES(T, Base, OnOverlay, base.hooks.overlay);
        return i;
    }();
    static bool described = [&] {
        TypeRegistry::Describe<T>(*info);
        return true;
    }();
    (void)described;
    return *info;
}
template <class T> struct AutoRegister {
    AutoRegister() { TypeRegistry::Add(T::StaticClass()); }
};
} // namespace detail

} // namespace Engine

/// Inside a class body: gives the class its reflection table. `Base` is the direct base class.
/// A static `Reflect(Engine::ClassBuilder<T>&)` member, when present, fills the table.
#define ENGINE_CLASS(T, BaseClass)                                                                                     \
public:                                                                                                                \
    using Super = BaseClass;                                                                                           \
    static const ::Engine::ClassInfo& StaticClass() { return ::Engine::detail::MakeClassInfo<T, BaseClass>(#T); }      \
    const ::Engine::ClassInfo& GetClass() const override { return StaticClass(); }                                     \
                                                                                                                       \
private:

/// In one .cpp file: makes the class creatable by name from scene and record files.
#define ENGINE_REGISTER(T) static const ::Engine::detail::AutoRegister<T> s_AutoRegister_##T;

/// Gives the numbers of an enumeration's named values, in the order of ENGINE_ENUM_NAMES (for gaps in the numbers).
#define ENGINE_ENUM_VALUES(E, ...)                                                                                     \
    template <> struct Engine::EnumValues<E> {                                                                         \
        static std::vector<int64_t> Get() { return {__VA_ARGS__}; }                                                    \
    };

/// Names the values of an enumeration for files and panels, in declared order.
#define ENGINE_ENUM_NAMES(E, ...)                                                                                      \
    template <> struct Engine::EnumNames<E> { static constexpr std::array c_Names{__VA_ARGS__}; };
