/*
 * Recorders that point at the same Journal append to one list, so entry order is call order across
 * them. Tests can then compare the whole list or pick entries by prefix.
 */
#pragma once
// A behaviour that writes every hook it receives into a shared journal, for ordering tests.

#include "engine/core/World.h"

#include <string>
#include <vector>

namespace TestSupport {

struct Journal {
    std::vector<std::string> entries;
    void Add(std::string e) { entries.push_back(std::move(e)); }
    /// Entries that start with `prefix`, in order.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : entries)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    void Clear() { entries.clear(); }
};

class Recorder : public Engine::Behaviour {
    ENGINE_CLASS(Recorder, Engine::Behaviour)
public:
    // Not owned: it must outlive the last hook, since OnDestroy and OnQuit write to it too. While
    // null, nothing is logged.
    Journal* journal = nullptr;
    std::string label = "R";
    int calls = 0;

    static void Reflect(Engine::ClassBuilder<Recorder>& r) {
        r.Field("label", &Recorder::label);
        r.Method("Ping", &Recorder::Ping);
    }
    virtual void Ping() {
        // Counts even without a journal.
        ++calls;
        Log("Ping");
    }
    void OnCreate() override { Log("create"); }
    void OnFirstFrame() override { Log("first"); }
    void OnFrame() override { Log("frame"); }
    void OnPhysicsTick() override { Log("physics"); }
    void OnDestroy() override { Log("destroy"); }
    void OnQuit() override { Log("quit"); }

    // The hook comes first, as in "frame:R", so With("frame") finds that hook for every label;
    // With("frame:R") also matches "frame:R2".
    void Log(const std::string& what) {
        if (journal) journal->Add(what + ":" + label);
    }
};

} // namespace TestSupport
