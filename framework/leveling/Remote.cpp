#include "framework/leveling/Remote.h"

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <limits>
#include <optional>

// Sections: parsing the lists · set-up and fetch · questions about banned levels · overlay

namespace BaseTemplate::Leveling {

ENGINE_REGISTER(Remote)

namespace {
constexpr const char* c_FetchedOnceKey = "fetched_once";
constexpr const char* c_BannedList1 = "banned_lvl1";
constexpr const char* c_BannedList2 = "banned_lvl2";
constexpr const char* c_Placeholder = "None";

/// bytes of a remote value that a log line shows; a longer value is shown by this prefix and its length
constexpr size_t c_LoggedValueBytes = 64;

/// A remote value as a log line shows it: whole when short, else its first bytes (never half a UTF-8 character)
/// and its length. Values come from outside and can be megabytes long.
std::string Loggable(std::string_view value) {
    if (value.size() <= c_LoggedValueBytes) return std::string(value);
    size_t cut = c_LoggedValueBytes;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut;
    return fmt::format("{}… ({} bytes)", value.substr(0, cut), value.size());
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

/// A 32-bit decimal integer with an optional sign and white space around it, or nothing.
std::optional<int32_t> ParsePiece(std::string_view piece) {
    while (!piece.empty() && IsWhite(piece.front()))
        piece.remove_prefix(1);
    while (!piece.empty() && IsWhite(piece.back()))
        piece.remove_suffix(1);
    bool negative = false;
    if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
        negative = piece.front() == '-';
        piece.remove_prefix(1);
    }
    if (piece.empty() || !std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    while (piece.size() > 1 && piece.front() == '0')
        piece.remove_prefix(1);
    if (piece.size() > 10) return std::nullopt; // beyond any 32-bit value; no need to read it
    int64_t value = 0;
    for (char c : piece)
        value = value * 10 + (c - '0');
    if (negative) value = -value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}
} // namespace

// -- parsing the lists -----------------------------------------------------------------------------------------

std::vector<int32_t> detail::ParseLevelList(std::string_view text) {
    std::vector<int32_t> numbers;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        if (std::optional<int32_t> n = ParsePiece(text.substr(start, comma - start))) numbers.push_back(*n);
        start = comma + 1;
    }
    return numbers;
}

std::vector<int32_t> Remote::BannedNumbers() const {
    // The two lists are always read as one: list 1, a comma, list 2.
    auto value = [&](const char* key) -> std::string_view {
        auto it = _remotes.find(key);
        return it == _remotes.end() ? std::string_view{} : std::string_view(it->second);
    };
    std::vector<int32_t> numbers = detail::ParseLevelList(value(c_BannedList1));
    const std::vector<int32_t> second = detail::ParseLevelList(value(c_BannedList2));
    numbers.insert(numbers.end(), second.begin(), second.end());
    return numbers;
}

// -- set-up and fetch ------------------------------------------------------------------------------------------

void Remote::Reflect(Engine::ClassBuilder<Remote>& r) {
    r.Field("_keysToFetch", &Remote::_keysToFetch);
    r.Field("OnRemoteFetched", &Remote::m_OnRemoteFetchedCalls);
}

void Remote::OnCreate() {
    Engine::World& world = GetWorld();
    // One Remote per process: the first survives every scene load, later ones go at the end of this frame.
    if (Instance(world) != this)
        world.Destroy(&Object());
    else
        world.KeepAcrossLoads(&Object());

    Engine::Services::Of(world).GetProgressAnalytics().Initialize();
    _remotes = {{c_BannedList1, c_Placeholder}, {c_BannedList2, c_Placeholder}};

    Engine::StoredSettings& settings = Engine::Settings::Of(world);
    if (settings.GetInt(c_FetchedOnceKey, 0) != 1) return;
    // Bans apply from the first frame, before the service answers.
    Engine::Log::Info("Remote: loading the stored copies of the remote values");
    for (const std::string& key : _keysToFetch) {
        _remotes[key] = settings.GetString(key, "");
        Engine::Log::Info("Remote value loaded [{}]=>[{}]", Loggable(key), Loggable(_remotes[key]));
    }
}

void Remote::OnFrame() {
    Engine::World& world = GetWorld();
    Engine::ProgressAnalytics& progress = Engine::Services::Of(world).GetProgressAnalytics();
    if (_isFetched || !progress.IsRemoteConfigReady()) return;

    Engine::Log::Info("Remote: the remote values were fetched");
    _isFetched = true;
    Engine::StoredSettings& settings = Engine::Settings::Of(world);
    settings.SetInt(c_FetchedOnceKey, 1);
    for (const std::string& key : _keysToFetch) {
        // A key the service does not know has no value: it is kept (and stored) as an empty list.
        const std::string value = progress.RemoteConfigString(key).value_or("");
        _remotes[key] = value;
        settings.SetString(key, value);
        Engine::Log::Info("Remote value fetched [{}]=>[{}]", Loggable(key), Loggable(value));
    }
    for (const Engine::UiCall& call : m_OnRemoteFetchedCalls)
        call.Invoke(Object());
    OnRemoteFetched.Invoke();
}

// -- questions about banned levels -----------------------------------------------------------------------------

bool Remote::IsLevelBanned(int level) const {
    if (!HaveKey(c_BannedList1)) return false;
    const std::vector<int32_t> numbers = BannedNumbers();
    return std::find(numbers.begin(), numbers.end(), level) != numbers.end();
}

int64_t Remote::Count(const std::vector<int32_t>& sorted, int64_t under, int skipped, bool secondLoop, bool recurse) {
    const auto upTo = [&](int64_t limit) {
        return static_cast<int64_t>(
            std::upper_bound(sorted.begin(), sorted.end(), limit, [](int64_t v, int32_t e) { return v < e; }) -
            sorted.begin());
    };
    const int64_t atOrBelow = upTo(under);
    if (!secondLoop) return atOrBelow;
    // Entries above `skipped` (or from `skipped` on, when recursing) and not above `under`.
    const int64_t leftOut = recurse ? upTo(static_cast<int64_t>(skipped) - 1) : upTo(skipped);
    return std::max<int64_t>(0, atOrBelow - leftOut);
}

// Counts the banned entries at or below `under`, then again at or below `under` + that count, moving `under` by
// the difference of the two counts each pass until both agree: the shift past banned levels takes in the banned
// levels it reaches. Sums and `under` are 64-bit, so numbers near the 32-bit limits cannot overflow.
// The count settles within a few passes for any list a person writes; a hostile list (or the second-loop rule,
// which need not settle) is cut off at c_MaxCountPasses instead of spinning.
int Remote::CountBannedLevels(int under, int skipped, bool secondLoop, bool recurse) const {
    m_LastCountPasses = 0;
    if (!HaveKey(c_BannedList1)) return 0;
    std::vector<int32_t> sorted = BannedNumbers();
    std::sort(sorted.begin(), sorted.end());

    int64_t limit = under;
    int64_t c1 = 0;
    for (int pass = 0; pass < c_MaxCountPasses; ++pass) {
        m_LastCountPasses = pass + 1;
        c1 = Count(sorted, limit, skipped, secondLoop, false);
        const int64_t c2 = Count(sorted, limit + c1, skipped, secondLoop, recurse);
        if (c1 == c2) return static_cast<int>(std::min<int64_t>(c1, std::numeric_limits<int>::max()));
        limit += c2 - c1;
        recurse = true;
    }
    Engine::Log::Warning("Remote: the banned level count under {} did not settle after {} passes; using {}", under,
                         c_MaxCountPasses, c1);
    return static_cast<int>(std::min<int64_t>(c1, std::numeric_limits<int>::max()));
}

// -- overlay ---------------------------------------------------------------------------------------------------

void Remote::OnOverlay() {
    if (!GetWorld().Desc().development || !Engine::UiDraw::Active()) return;
    // A small lamp at the top-left corner: green once the remote values have arrived.
    const Engine::Vec2 screen = Engine::UiDraw::ScreenSize();
    const Engine::Vec4 colour = _isFetched ? Engine::Vec4(0.f, 1.f, 0.f, 1.f) : Engine::Vec4(1.f, 0.f, 0.f, 1.f);
    Engine::UiDraw::RoundedRect({0.f, screen.y - 8.f}, {32.f, 8.f}, colour, 0.f);
}

} // namespace BaseTemplate::Leveling
