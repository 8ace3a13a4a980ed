/*
 * Checks how a behaviour is looked up by its class through Instance(), what is logged when none or
 * several exist, and when the remembered answer must give way: after a destroy, a new scene or a
 * change of world. The later tests search a scene's root objects for a class or an interface, and
 * hold the result in a reference that notices when the object is gone. Destroy() is followed by a
 * step before the result is checked.
 */
#include "framework/behaviours/MonoSingleton.h"
#include "framework/behaviours/InterfaceRef.h"
#include "framework/behaviours/SceneExtensions.h"

#include "framework/support/FrameworkFixture.h"

using namespace BaseTemplate::Behaviours;
using Engine::LogLevel;
using FrameworkTest::Headless;
using FrameworkTest::Messages;

namespace {

class Probe : public MonoSingleton<Probe> {
    ENGINE_CLASS(Probe, MonoSingleton<Probe>)
};

/// Declares its own destroy hook, as the game manager does: the cache is left as it is when it goes.
class StickyProbe : public MonoSingleton<StickyProbe> {
    ENGINE_CLASS(StickyProbe, MonoSingleton<StickyProbe>)
public:
    void OnDestroy() override {}
};

TEST(MonoSingleton, NoInstanceWarnsOnEveryCall) {
    Headless h;
    Engine::LogCapture log;
    EXPECT_EQ(Probe::Instance(*h.world), nullptr);
    EXPECT_EQ(Probe::Instance(*h.world), nullptr);
    // Two calls give two warnings, so a miss is not remembered and an instance added later can
    // still be found.
    EXPECT_EQ(Messages(log, LogLevel::WARNING), (std::vector<std::string>{"NO instance found for the type \"Probe\"",
                                                                          "NO instance found for the type \"Probe\""}));
}

TEST(MonoSingleton, MultipleInstancesWarnOnceThenTheCacheAnswers) {
    Headless h;
    Probe* first = h.Add<Probe>("First");
    Probe* second = h.Add<Probe>("Second");
    Engine::LogCapture log;
    // This call searches, meets both objects, warns and settles on the one created first. The next
    // call repeats the answer without a second warning.
    EXPECT_EQ(Probe::Instance(*h.world), first);
    EXPECT_EQ(Probe::Instance(*h.world), first);
    EXPECT_EQ(Messages(log, LogLevel::WARNING),
              (std::vector<std::string>{"MULTIPLE instances of \"Probe\" in the scene"}));

    // Destroying any object of the class clears the cache: the next call searches again and finds one.
    log.Clear();
    // The object destroyed is not the one in the cache, yet the cache is still cleared. The new
    // search meets a single object, so no MULTIPLE warning follows.
    h.world->Destroy(&second->Object());
    h.world->Step();
    EXPECT_EQ(Probe::Instance(*h.world), first);
    EXPECT_TRUE(log.Messages().empty());
}

template <class T> void ExpectNextSceneObjectFound() {
    Headless h;
    T* old = h.Add<T>("Old");
    // Fills the cache with the old object. Without this call the lookup after the scene change
    // would be a plain first search and prove nothing.
    ASSERT_EQ(T::Instance(*h.world), old);
    // The new scene takes the old object away, so `old` must not be used from here on.
    h.world->CreateScene("Reloaded");
    T* fresh = h.Add<T>("New");
    Engine::LogCapture log;
    EXPECT_EQ(T::Instance(*h.world), fresh);
    EXPECT_TRUE(log.Messages().empty());
}

TEST(MonoSingleton, AfterSceneReloadTheNewObjectIsFound) {
    ExpectNextSceneObjectFound<Probe>();
    ExpectNextSceneObjectFound<StickyProbe>(); // its cache was not cleared; the destroyed object counts as empty
}

TEST(MonoSingleton, CacheNeverOutlivesItsWorld) {
    Engine::Ref<Probe> fromFirst;
    {
        Headless a;
        fromFirst = a.Add<Probe>("A")->Handle<Probe>();
        // Leaves the cache pointing into a world that ends with this block, which sets up the
        // lookup in the second world below.
        ASSERT_EQ(Probe::Instance(*a.world), fromFirst.Get());
    }
    EXPECT_FALSE(fromFirst);
    Headless b;
    Engine::LogCapture log;
    EXPECT_EQ(Probe::Instance(*b.world), nullptr);
    // The one warning shows that the lookup really searched the new world and found nothing there.
    EXPECT_EQ(log.Count(LogLevel::WARNING), 1);
    Probe* inB = b.Add<Probe>("B");
    EXPECT_EQ(Probe::Instance(*b.world), inB);

    // Two live Worlds: each one's lookup answers with its own object.
    Headless c;
    Probe* inC = c.Add<Probe>("C");
    EXPECT_EQ(Probe::Instance(*c.world), inC);
    // Asking the first world again after the second shows that an answer cached for one world is
    // not given for another.
    EXPECT_EQ(Probe::Instance(*b.world), inB);
}

// -- FindInScene -------------------------------------------------------------------------------------------------

class IMarker {
public:
    virtual ~IMarker() = default;
};

// IMarker is a second base, so its address inside the object can differ from that of Marked. The
// tests cast to IMarker* before comparing pointers.
class Marked : public Engine::Behaviour, public IMarker {
    ENGINE_CLASS(Marked, Engine::Behaviour)
};

TEST(SceneExtensions, FindInSceneTakesTheEarliestRootThatYieldsOne) {
    Headless h;
    Engine::World& w = *h.world;
    Engine::SceneObject* plain = w.CreateObject("Plain");
    Engine::SceneObject* second = w.CreateObject("Second");
    Engine::SceneObject* deep = w.CreateObject("Child", w.CreateObject("Group", second));
    // This one sits two levels below its root and the next directly on a root. It still wins,
    // because root order counts before depth.
    Marked* underSecond = deep->AddBehaviour<Marked>();
    Marked* onThird = w.CreateObject("Third")->AddBehaviour<Marked>();
    // An implementer below an inactive object is not looked at.
    Engine::SceneObject* hidden = w.CreateObject("Hidden", plain);
    // Hidden lies under Plain, the earliest root, so it would be the first result if inactive
    // objects were searched.
    hidden->AddBehaviour<Marked>();
    hidden->SetActive(false);

    Engine::LogCapture log;
    EXPECT_EQ(SceneExtensions::FindInScene<IMarker>(w.ActiveScene()), static_cast<IMarker*>(underSecond));
    EXPECT_EQ(SceneExtensions::FindInActiveScene<Marked>(w), underSecond);
    // Only the root is switched off, but the marker deep below it drops out as well, and the
    // search moves on to Third.
    second->SetActive(false);
    EXPECT_EQ(SceneExtensions::FindInActiveScene<Marked>(w), onThird);

    w.CreateScene("Empty");
    EXPECT_EQ(SceneExtensions::FindInActiveScene<IMarker>(w), nullptr);
    // A null scene is allowed and gives null, just like a scene without a match.
    EXPECT_EQ(SceneExtensions::FindInScene<IMarker>(nullptr), nullptr);
    EXPECT_TRUE(log.Messages().empty()) << "the caller decides what a miss means";
}

TEST(SceneExtensions, InterfaceRefReadsEmptyOnceTheBehaviourIsGone) {
    Headless h;
    Marked* m = h.world->CreateObject("M")->AddBehaviour<Marked>();
    InterfaceRef<IMarker> ref(SceneExtensions::FindInActiveScene<IMarker>(*h.world));
    EXPECT_EQ(ref.Get(), static_cast<IMarker*>(m));
    h.world->Destroy(&m->Object());
    h.world->Step();
    EXPECT_FALSE(ref);
}

} // namespace
