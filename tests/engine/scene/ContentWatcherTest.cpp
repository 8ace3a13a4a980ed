// Hot reload through the real file system: a copy of the sample content in a temp folder, a World stepping over it,
// and files rewritten as a designer's editor would save them.

#include "engine/scene/ContentWatcher.h"

#include "SceneTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace {

using namespace Engine;
using SceneTest::SceneTestProbe;
using SceneTest::SceneTestVariables;

// Gives each test its own copy of the sample content and a development World running the Course
// scene on it, so saves never touch the shared sample. A test rewrites a file with Save, lets the
// watcher notice it with Wait, then looks at the live objects and at the watcher's Errors.
class HotReload : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(SceneTest::SampleContent(), content.Path(), std::filesystem::copy_options::recursive);
        WorldDesc desc;
        desc.contentRoot = content.Path();
        desc.development = true;
        world = std::make_unique<World>(desc);
        // A failed assertion here ends SetUp, and GoogleTest then skips the test body, so tests
        // can rely on a loaded scene.
        ASSERT_TRUE(world->GetModule<SceneLoader>().LoadScene("Course"));
        world->Step();
        ContentWatcher::Of(*world);
    }
    /// Saves `text` as the content file `name`, stamped a second later than before, as an editor's save is.
    void Save(const std::string& name, const std::string& text) {
        const std::filesystem::path file = content.Path() / name;
        // The file must already exist, as last_write_time throws otherwise.
        const auto before = std::filesystem::last_write_time(file);
        // The stream is a temporary, closed at the end of this statement. Were it still open, its
        // late write could replace the time stamped on the next line.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        // Counted from the old stamp, not from the clock, so saves in quick succession still
        // differ: three saves of one file put it three seconds past its first time.
        std::filesystem::last_write_time(file, before + std::chrono::seconds(1));
    }
    /// Steps the World for half a second of real time: the watcher looks at the files twice.
    void Wait() { world->RunFor(0.5f); }
    // Looks the object up afresh on every call, since a scene reload can replace it. The pointer
    // is borrowed from the World, and null means that the object or its probe is missing.
    SceneTestProbe* Referee() const {
        SceneObject* referee = world->FindByName("Referee");
        return referee ? referee->Get<SceneTestProbe>() : nullptr;
    }

    // Declared before the World so that it is destroyed after it: members go in reverse order, and
    // the World must not outlive its content folder.
    TestSupport::TempFolder content{"content"};
    std::unique_ptr<World> world;
};

TEST_F(HotReload, ASavedRecordUpdatesItsReadersLiveAndABadOneKeepsTheOldValues) {
    SceneTestProbe* referee = Referee();
    ASSERT_TRUE(referee && referee->variables);
    SceneTestVariables* variables = referee->variables.Get();
    ASSERT_EQ(variables->laps, 3);
    // A baseline for the check below: one accepted save must add exactly one load, even though
    // Wait covers two looks at the files.
    const int loaded = variables->loadedCalls;

    Save(
        "records/RaceVariables.json",
        R"({ "class": "SceneTestVariables", "fields": { "laps": 5, "gravity": -3, "runner": { "template": "Runner" } } })");
    Wait();
    EXPECT_EQ(referee->variables.Get(), variables) << "the same shared record, no restart";
    EXPECT_EQ(variables->laps, 5);
    EXPECT_FLOAT_EQ(variables->gravity, -3.f);
    EXPECT_EQ(variables->loadedCalls, loaded + 1);
    EXPECT_EQ(Referee(), referee) << "a record change leaves the scene running";
    EXPECT_TRUE(ContentWatcher::Of(*world).Errors().empty());

    // Half-written, then a bad value: nothing changes, the fault names the file and the field.
    Save("records/RaceVariables.json", R"({ "class": "SceneTestVariables", "fields": { "laps": 7, "grav)");
    Wait();
    ASSERT_EQ(ContentWatcher::Of(*world).Errors().size(), 1u);
    EXPECT_NE(ContentWatcher::Of(*world).Errors()[0].find("RaceVariables.json"), std::string::npos);
    EXPECT_EQ(variables->laps, 5);
    Save("records/RaceVariables.json",
         R"({ "class": "SceneTestVariables", "fields": { "laps": 8, "gravity": "down" } })");
    Wait();
    // Still one entry after two bad saves in a row: the newer fault of a file takes the place of
    // its older one.
    ASSERT_EQ(ContentWatcher::Of(*world).Errors().size(), 1u);
    const std::string fault = ContentWatcher::Of(*world).Errors()[0];
    EXPECT_NE(fault.find("Record 'RaceVariables.json', field 'gravity'"), std::string::npos) << fault;
    EXPECT_EQ(variables->laps, 5) << "a bad file sets none of its fields, not even the good ones";

    // Gravity and runner are left out here and the save still counts as good, so a missing field
    // is no fault, unlike an unknown or mistyped one.
    Save("records/RaceVariables.json", R"({ "class": "SceneTestVariables", "fields": { "laps": 9 } })");
    Wait();
    EXPECT_EQ(variables->laps, 9);
    EXPECT_TRUE(ContentWatcher::Of(*world).Errors().empty()) << "a good save clears the fault";
}

TEST_F(HotReload, ASavedSceneReloadsItAndABrokenOneLeavesTheOldSceneRunning) {
    const std::filesystem::path file = content.Path() / "scenes/Course.json";
    std::string text;
    {
        // The inner block closes the file before Save rewrites it.
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    SceneTestProbe* before = Referee();
    ASSERT_TRUE(before);
    // The scene file must spell this with exactly one space after the colon. The text is 18
    // characters long, 7 for the key, 2 for the colon and space and 9 for the value, which is the
    // length replaced below.
    const size_t at = text.find("\"label\": \"referee\"");
    ASSERT_NE(at, std::string::npos);

    std::string changed = text;
    changed.replace(at, 18, "\"label\": \"umpire\"");
    Save("scenes/Course.json", changed);
    Wait();
    ASSERT_TRUE(Referee());
    EXPECT_EQ(Referee()->label, "umpire") << "the scene was loaded again";
    EXPECT_EQ(world->GetModule<SceneLoader>().ActiveSceneName(), "Course");

    // Starts from the original text, so the position found above still holds. It also carries the
    // label 'referee': if any of this file were applied, the label would no longer read 'umpire'
    // below.
    std::string broken = text;
    broken.replace(at, 18, "\"label\": \"referee\", \"speed\": \"fast\"");
    Save("scenes/Course.json", broken);
    Wait();
    ASSERT_EQ(ContentWatcher::Of(*world).Errors().size(), 1u);
    const std::string fault = ContentWatcher::Of(*world).Errors()[0];
    EXPECT_NE(fault.find("Course.json"), std::string::npos) << fault;
    EXPECT_NE(fault.find("'Referee'"), std::string::npos) << fault;
    EXPECT_NE(fault.find("'speed'"), std::string::npos) << fault;
    ASSERT_TRUE(Referee()) << "the running scene stays";
    EXPECT_EQ(Referee()->label, "umpire");

    // Putting the original text back is a save like any other: it clears the fault and loads the
    // scene again, which brings the old label back.
    Save("scenes/Course.json", text);
    Wait();
    EXPECT_TRUE(ContentWatcher::Of(*world).Errors().empty());
    ASSERT_TRUE(Referee());
    EXPECT_EQ(Referee()->label, "referee");
}

TEST_F(HotReload, AnotherScenesFileWaitsForItsOwnLoad) {
    SceneTestProbe* referee = Referee();
    // Not even valid JSON, yet no fault is expected: Course is the active scene, so a change to
    // Start is not acted on here.
    Save("scenes/Start.json", "{ not json");
    Wait();
    EXPECT_EQ(Referee(), referee) << "the current scene was not reloaded";
    EXPECT_TRUE(ContentWatcher::Of(*world).Errors().empty());
}

} // namespace
