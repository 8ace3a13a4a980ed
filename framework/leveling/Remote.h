#pragma once
// Settings the studio can change without a new build, taken from ProgressAnalytics' remote configuration once it
// reports ready, with a stored copy so that later launches start from the last fetched values. The game uses two
// of them, the comma-separated lists of banned levels "banned_lvl1" and "banned_lvl2": the success view leaves
// banned scenes out of the level order and the leveling manager moves its random seed past banned levels.
//
// One Remote lives for the whole process: the first one is kept across scene loads, later ones remove
// themselves.
//
// The lists are untrusted text: a piece counts only when it is a 32-bit decimal integer (optional sign, white
// space around it); anything else ("None", empty pieces, words, numbers out of range) is left out.
//
// Scene files: "Remote": {"_keysToFetch": ["banned_lvl1", "banned_lvl2"],
//   "OnRemoteFetched": [{"object": "...", "method": "..."}]}

#include "engine/ui/UiCall.h"
#include "engine/ui/UiEvent.h"
#include "framework/behaviours/MonoSingleton.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace BaseTemplate::Leveling {

class Remote : public Behaviours::MonoSingleton<Remote> {
    ENGINE_CLASS(Remote, Behaviours::MonoSingleton<Remote>)
public:
    static void Reflect(Engine::ClassBuilder<Remote>& r);

    /// Raised once, when the remote values of this process arrive (after the designer's calls).
    Engine::UiEvent<> OnRemoteFetched;

    /// The current values by key.
    const std::map<std::string, std::string>& RemoteValues() const { return _remotes; }
    /// True when the values hold `key`.
    bool HaveKey(const std::string& key) const { return _remotes.contains(key); }
    /// True when `level` appears in the joined banned lists.
    bool IsLevelBanned(int level) const;
    /// The number of banned entries at or below `under`, shifted past the entries the shift itself reaches (see
    /// the .cpp); 0 without the lists.
    int CountBannedLevels(int under, int skipped, bool secondLoop, bool recurse) const;
    /// The most passes a count makes: one that has not settled by then stops with a warning.
    static constexpr int c_MaxCountPasses = 1 << 20;
    /// The passes the last CountBannedLevels made (0 without the lists).
    int LastCountPasses() const { return m_LastCountPasses; }

    void OnCreate() override;
    void OnOverlay() override;

protected:
    /// Until the values arrive: asks the service each frame whether they are ready.
    void OnFrame() override;

    /// True once the remote values of this process have arrived.
    bool _isFetched = false;
    /// The keys fetched and stored.
    std::vector<std::string> _keysToFetch{"banned_lvl1", "banned_lvl2"};
    /// The current values.
    std::map<std::string, std::string> _remotes;

private:
    /// The numbers of "banned_lvl1" + "," + "banned_lvl2" in list order.
    std::vector<int32_t> BannedNumbers() const;
    /// Entries a ≤ under that the second-loop rule lets through, over `sorted` (ascending).
    static int64_t Count(const std::vector<int32_t>& sorted, int64_t under, int skipped, bool secondLoop, bool recurse);

    std::vector<Engine::UiCall> m_OnRemoteFetchedCalls;
    mutable int m_LastCountPasses = 0;
};

namespace detail {
/// The numbers among the comma-separated pieces of `text`, in order (see the top of Remote.h for what counts).
std::vector<int32_t> ParseLevelList(std::string_view text);
} // namespace detail

} // namespace BaseTemplate::Leveling
