/*
 * Checks how SceneLoader turns scene files, templates and the build list into a running scene, and
 * how it refuses bad ones. A test makes a World over a content folder, asks the loader for a
 * scene, and steps the world, because an accepted load switches scenes only at the end of a frame.
 * The results are read from the active scene's roots, the captured log and the journal that
 * SceneTestProbe's creation hooks fill. Failure tests also compare object counts and the active
 * scene's name before and after, so that a refused load must leave no trace.
 */
#include "SceneTestSupport.h"
#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"

#include <gtest/gtest.h>

using namespace Engine;
using SceneTest::SceneTestProbe;
using TestSupport::TempFolder;

namespace {

// Holds no world, unlike a fixture with one shared setup: each test picks its own content folder.
// The worlds are locals of the test bodies, so they are gone before TearDown clears the journal
// pointer.
class SceneLoading : public ::testing::Test {
protected:
    void SetUp() override { SceneTestProbe::s_Journal = &m_Journal; }
    void TearDown() override { SceneTestProbe::s_Journal = nullptr; }

    static std::unique_ptr<World> MakeWorld(const std::filesystem::path& content) {
        WorldDesc desc;
        desc.contentRoot = content;
        return std::make_unique<World>(desc);
    }
    // Gives the names in root order, so comparing the result checks the order of the objects as
    // well as their presence. It covers the active scene only; objects in the persistent scene
    // don't appear.
    static std::vector<std::string> RootNames(const World& world) {
        std::vector<std::string> names;
        for (SceneObject* root : world.ActiveScene()->Roots())
            names.push_back(root->Name());
        return names;
    }

    std::vector<std::string> m_Journal; // creation hooks, in order
};

void ExpectNear(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(glm::distance(got, want), 0.f, 1e-4f) << got.x << ", " << got.y << ", " << got.z;
}

TEST_F(SceneLoading, CourseBuildsHierarchyReferencesAndTemplateCopies) {
    LogCapture log;
    auto world = MakeWorld(SceneTest::SampleContent());
    SceneLoader& loader = world->GetModule<SceneLoader>();
    ASSERT_TRUE(loader.LoadScene("Course"));
    EXPECT_TRUE(m_Journal.empty()) << "nothing of the new scene runs before the switch";
    // The name of the scene a new world starts with, before any load has taken effect.
    EXPECT_EQ(loader.ActiveSceneName(), "Untitled");
    world->Step();
    // The first message is printed on failure, guarded because operator[] on an empty list would
    // be undefined.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0) << (log.Messages().empty() ? "" : log.Messages()[0].text);

    EXPECT_EQ(loader.ActiveSceneName(), "Course");
    EXPECT_EQ(loader.ActiveSceneFile(), "Course.json");
    EXPECT_EQ(loader.ActiveSceneBuildIndex(), 1);
    ASSERT_EQ(RootNames(*world), (std::vector<std::string>{"Course", "Referee", "AI 1", "AI 2"}));
    const auto& roots = world->ActiveScene()->Roots();

    // Plain objects: properties and nesting.
    SceneObject* course = roots[0];
    EXPECT_EQ(course->Tag(), "Ground");
    ExpectNear(course->LocalPosition(), {0, 0, 10});
    ExpectNear(course->Forward(), Axis::c_Right); // yaw 90 turns +Z towards +X
    ASSERT_NE(course->Find("Path/Point 2"), nullptr);
    // The course stands at (0, 0, 10) and its forward is +X, so a point ten units ahead of it lies
    // at (0 + 10, 0, 10). Without the parent's rotation it would be at (0, 0, 20).
    ExpectNear(course->Find("Path/Point 2")->Position(), {10, 0, 10});
    SceneObject* wall = course->Find("Wall 3");
    ASSERT_NE(wall, nullptr);
    EXPECT_FALSE(wall->ActiveSelf());
    // The file gives a layer by name and the object stores its index, so the expected index is
    // looked up in the same world.
    EXPECT_EQ(wall->Layer(), world->LayerIndex("RecordLayer"));
    ExpectNear(wall->LocalScale(), {2, 2, 2});
    ASSERT_NE(wall->Get<SceneTestProbe>(), nullptr);
    // The probe is disabled and its object inactive as well. Its fields are still filled in, as
    // the speed shows, although its hook doesn't run.
    EXPECT_FALSE(wall->Get<SceneTestProbe>()->Enabled());
    EXPECT_FLOAT_EQ(wall->Get<SceneTestProbe>()->speed, 2.5f);

    // References of every kind.
    auto* referee = roots[1]->Get<SceneTestProbe>();
    ASSERT_NE(referee, nullptr);
    EXPECT_EQ(referee->target.Get(), course->Find("Path/Point 2"));
    // The referee comes before AI 1 among the roots, so this reference points forward. It can be
    // resolved only once the later object and its probe exist.
    EXPECT_EQ(referee->peer.Get(), roots[2]->Get<SceneTestProbe>());
    // A template reference stays a reference: naming Runner here adds no object to the scene, and
    // the four roots checked above are all there are.
    EXPECT_EQ(referee->spawn.Name(), "Runner");
    ASSERT_TRUE(referee->variables);
    EXPECT_EQ(referee->variables->laps, 3);
    EXPECT_EQ(referee->variables->runner, referee->spawn) << "records share the library's templates";
    EXPECT_EQ(referee->picture.Name(), "resources/flags/fr.png");
    EXPECT_TRUE(std::filesystem::exists(referee->picture.Path()));

    // Template copies: the file's tree, the copy's own pose, overrides only where asked.
    for (SceneObject* runner : {roots[2], roots[3]}) {
        EXPECT_EQ(runner->Tag(), "Opponent");
        ASSERT_NE(runner->Find("Model/Gauge/Bar"), nullptr);
        ExpectNear(runner->Find("Model/Gauge")->LocalPosition(), {0, 2.5f, 0});
    }
    ExpectNear(roots[2]->LocalPosition(), {2, 0, 0});
    // Both runners come from one template, yet only AI 1 has its head switched off. An override
    // must change its own copy and not the shared template, or AI 2 would inherit it. The journal
    // shows the same for speed: 7 for AI 1 against 4 for AI 2.
    EXPECT_FALSE(roots[2]->Find("Model/Head")->ActiveSelf());
    EXPECT_TRUE(roots[3]->Find("Model/Head")->ActiveSelf());

    // Every creation hook saw every field set, references to later objects included; hooks ran in file order,
    // parents before children, and not at all for the inactive wall.
    EXPECT_EQ(m_Journal, (std::vector<std::string>{
                             "referee speed=1 target=Course/Path/Point 2 peer=ai one@7",
                             "ai one speed=7 target=AI 1/Model/Head peer=model@1",
                             "model speed=1 target=Course/Path peer=-",
                             "bar speed=9 target=AI 1/Model/Gauge peer=-",
                             "runner speed=4 target=AI 2/Model/Head peer=model@1",
                             "model speed=1 target=- peer=-",
                             "bar speed=9 target=AI 2/Model/Gauge peer=-",
                         }));
}

// One refused load: the files to write and the whole log text expected, compared for equality and
// not by a fragment. Rewording a loader message therefore means changing its case here.
struct BadFile {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // besides scenes/Start.json
    std::string message;
};

TEST_F(SceneLoading, BadFilesAreRefusedWithOneMessageAndTheSceneStays) {
    // Opens a scene whose Course/Wall 3 carries a probe and stops right where the fields object
    // goes. A case appends its own fields and then probeOut, whose seven closing brackets match
    // the seven opened here.
    const std::string probeIn = R"({"objects": [{"name": "Course", "children": [{"name": "Wall 3", "behaviours": [
        {"class": "SceneTestProbe", "fields": )";
    const std::string probeOut = "}]}]}]}";
    // Objects each inside the last one's children, and a field value of lists inside lists.
    auto nestedObjects = [](int depth) {
        // Each object adds two JSON levels, its own braces and its children list, on top of two
        // for the root. Depth 300 gives 602 levels, under the parser's 1024, so the limit of 256
        // objects is what refuses it; depth 10000 gives 20002 and fails in the parser.
        std::string text = R"({"objects": [)";
        for (int i = 0; i < depth; ++i)
            text += R"({"name": "o", "children": [)";
        for (int i = 0; i < depth; ++i)
            text += "]}";
        return text + "]}";
    };
    // At depth 100 the lists pass the parser, since the scene around them adds only a few levels,
    // and meet the limit of 64 for a field value. At 300000 the parser's own limit stops them
    // first.
    auto nestedLists = [](int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); };
    std::string deepPath = "o";
    // Starting from one name and adding 256 gives a path of 257, the first object beyond the limit
    // and so the one the message names.
    for (int i = 1; i <= 256; ++i)
        deepPath += "/o";
    // Messages name the file, then the object path, behaviour and field as far as they apply.
    // Faults inside a template name the template first and add in brackets the scene object that
    // used it. Positions count from one: in the malformed case the second line has two spaces,
    // then the brace at column 3, the key from 4 to 9, the value from 12 to 19, the comma at 20
    // and the offending brace at 21.
    const BadFile cases[] = {
        {"NumberBeyondTheDoubleRange",
         {{"scenes/Bad.json", R"({"objects": [{"name": "Course", "position": [0, 1e999, 0]}]})"}},
         "Scene 'Bad.json': malformed JSON: number overflow parsing '1e999'"},
        {"ObjectsNestedTooDeep",
         {{"scenes/Bad.json", nestedObjects(300)}},
         "Scene 'Bad.json': object '" + deepPath + "': objects are nested deeper than 256"},
        {"ObjectsNestedTenThousandDeep",
         {{"scenes/Bad.json", nestedObjects(10000)}},
         "Scene 'Bad.json': malformed JSON: nested deeper than 1024 levels"},
        {"ValueNestedTooDeep",
         {{"scenes/Bad.json", probeIn + R"({"label": )" + nestedLists(100) + "}" + probeOut}},
         "Scene 'Bad.json': object 'Course/Wall 3', behaviour 'SceneTestProbe', field 'label': the value is nested "
         "deeper than 64 levels"},
        {"ValueNestedThreeHundredThousandDeep",
         {{"scenes/Bad.json", probeIn + R"({"label": )" + nestedLists(300000) + "}" + probeOut}},
         "Scene 'Bad.json': malformed JSON: nested deeper than 1024 levels"},
        {"WrongFieldName",
         {{"scenes/Bad.json", probeIn + R"({"sizee": 1})" + probeOut}},
         "Scene 'Bad.json': object 'Course/Wall 3', behaviour 'SceneTestProbe', field 'sizee': no such field"},
        {"WrongType",
         {{"scenes/Bad.json", probeIn + R"({"speed": "fast"})" + probeOut}},
         "Scene 'Bad.json': object 'Course/Wall 3', behaviour 'SceneTestProbe', field 'speed': expected a number"},
        {"ReadOnlyField",
         {{"scenes/Bad.json", probeIn + R"({"lives": 9})" + probeOut}},
         "Scene 'Bad.json': object 'Course/Wall 3', behaviour 'SceneTestProbe', field 'lives': the field is "
         "read-only"},
        {"BadObjectReference",
         {{"scenes/Bad.json", probeIn + R"({"target": {"object": "Course/Nowhere"}})" + probeOut}},
         "Scene 'Bad.json': object 'Course/Wall 3', behaviour 'SceneTestProbe', field 'target': no object "
         "'Course/Nowhere'"},
        {"ReferenceToMissingBehaviour",
         {{"scenes/Bad.json", probeIn + R"({"peer": {"object": "Course"}})" + probeOut}},
         "Scene 'Bad.json': object 'Course/Wall 3', behaviour 'SceneTestProbe', field 'peer': object 'Course' has "
         "no behaviour 'SceneTestProbe'"},
        {"MissingRecord",
         {{"scenes/Bad.json", probeIn + R"({"variables": {"record": "Nope"}})" + probeOut}},
         "Scene 'Bad.json': object 'Course/Wall 3', behaviour 'SceneTestProbe', field 'variables': no record 'Nope'"},
        {"UnknownClass",
         {{"scenes/Bad.json", R"({"objects": [{"name": "Course", "behaviours": [{"class": "NoSuchThing"}]}]})"}},
         "Scene 'Bad.json': object 'Course', behaviour 'NoSuchThing': no such class"},
        {"UnknownKey",
         {{"scenes/Bad.json", R"({"objects": [{"name": "Course", "postion": [0, 0, 0]}]})"}},
         "Scene 'Bad.json': object 'Course': unknown key 'postion'"},
        {"UnknownLayer",
         {{"scenes/Bad.json", R"({"objects": [{"name": "Course", "layer": "Lava"}]})"}},
         "Scene 'Bad.json': object 'Course': no layer named 'Lava'"},
        {"MalformedJson",
         {{"scenes/Bad.json", "{\"objects\": [\n  {\"name\": \"Course\",}\n]}"}},
         "Scene 'Bad.json': malformed JSON at line 2, column 21: syntax error while parsing object key - unexpected "
         "'}'; expected string literal"},
        {"MissingTemplate",
         {{"scenes/Bad.json", R"({"objects": [{"template": "Runnr", "name": "AI 1"}]})"}},
         "Scene 'Bad.json': object 'AI 1': no template 'Runnr'"},
        {"CyclicTemplate",
         {{"scenes/Bad.json", R"({"objects": [{"template": "LoopA", "name": "Loop"}]})"},
          {"templates/LoopA.json", R"({"name": "LoopA", "children": [{"template": "LoopB", "name": "Inner"}]})"},
          {"templates/LoopB.json", R"({"name": "LoopB", "children": [{"template": "LoopA", "name": "Back"}]})"}},
         "Template 'LoopB.json': object 'LoopB/Back': template 'LoopA' makes a cycle: LoopA → LoopB → LoopA (in "
         "scene 'Bad.json', object 'Loop')"},
        {"BadValueInsideTemplate",
         {{"scenes/Bad.json", R"({"objects": [{"template": "Slow", "name": "S1"}]})"},
          {"templates/Slow.json",
           R"({"name": "Slow", "behaviours": [{"class": "SceneTestProbe", "fields": {"speed": "slow"}}]})"}},
         "Template 'Slow.json': object 'Slow', behaviour 'SceneTestProbe', field 'speed': expected a number (in scene "
         "'Bad.json', object 'S1')"},
        {"OverrideOfMissingChild",
         {{"scenes/Bad.json",
           R"({"objects": [{"template": "Box", "name": "B", "overrides": {"Lidd": {"active": false}}}]})"},
          {"templates/Box.json", R"({"name": "Box", "children": [{"name": "Lid"}]})"}},
         "Scene 'Bad.json': object 'B': override 'Lidd': template 'Box' has no such object"},
        {"TemplateNameLeavingItsFolder",
         {{"scenes/Bad.json", R"({"objects": [{"template": "../scenes/Start", "name": "X"}]})"}},
         "Scene 'Bad.json': object 'X': template name '../scenes/Start' refused: '.' and '..' are not allowed"},
    };
    for (const BadFile& c : cases) {
        // Adds the case name to any failure below. An ASSERT that fails leaves the whole test, so
        // the cases after it don't run.
        SCOPED_TRACE(c.name);
        // Every case gets a fresh folder and world, so no file or template read for one case can
        // affect the next.
        TempFolder content;
        content.Write("scenes/Start.json",
                      R"({"objects": [{"name": "Menu", "behaviours": [{"class": "SceneTestProbe"}]}]})");
        for (const auto& [path, text] : c.files)
            content.Write(path, text);
        auto world = MakeWorld(content.Path());
        SceneLoader& loader = world->GetModule<SceneLoader>();
        ASSERT_TRUE(loader.LoadScene("Start"));
        world->Step();
        // Counted once Start is running, as the baseline for the refused load. The journal is
        // emptied for the same reason: Start's own probe has already written to it.
        const int64_t objects = world->ObjectCount();
        m_Journal.clear();

        // Captured only from here on, so the single message expected below must come from the
        // refused load.
        LogCapture log;
        EXPECT_FALSE(loader.LoadScene("Bad"));
        // Had the refused load left a switch waiting, this frame would carry it out and the checks
        // below would see it.
        world->Step();
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0].level, LogLevel::ERROR);
        EXPECT_EQ(log.Messages()[0].text, c.message);
        EXPECT_EQ(loader.ActiveSceneName(), "Start");
        EXPECT_EQ(RootNames(*world), std::vector<std::string>{"Menu"});
        EXPECT_EQ(world->ObjectCount(), objects) << "nothing of the refused scene is left";
        EXPECT_TRUE(m_Journal.empty());
    }
}

TEST_F(SceneLoading, ByIndexAndByName) {
    LogCapture log;
    auto world = MakeWorld(SceneTest::SampleContent());
    SceneLoader& loader = world->GetModule<SceneLoader>();
    EXPECT_EQ(loader.SceneCount(), 2);
    EXPECT_EQ(loader.SceneNameAt(0), "Start");
    // Two scenes have indices 0 and 1, so 2 is the first one past the end. It gives an empty name.
    EXPECT_EQ(loader.SceneNameAt(2), "");

    ASSERT_TRUE(loader.LoadScene(0));
    EXPECT_EQ(loader.ActiveSceneName(), "Untitled") << "the switch waits for the end of the frame";
    world->Step();
    EXPECT_EQ(loader.ActiveSceneName(), "Start");
    EXPECT_EQ(loader.ActiveSceneBuildIndex(), 0);
    // A handle and not a raw pointer, because the object is destroyed by the next switch and the
    // test then has to ask whether it still exists.
    Ref<SceneObject> menu = world->ActiveScene()->Roots().at(0)->Handle();

    ASSERT_TRUE(loader.LoadScene("Course"));
    world->Step();
    EXPECT_EQ(loader.ActiveSceneBuildIndex(), 1);
    EXPECT_FALSE(menu) << "the previous scene's objects are gone";

    // Checked before the three deliberate failures, so that the count of three below belongs to
    // them alone.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
    EXPECT_FALSE(loader.LoadScene(7));
    EXPECT_FALSE(loader.LoadScene("Nope"));
    // From the scenes folder this name would lead to build.json, which does exist. The name itself
    // is refused, before any question of whether there is such a file.
    EXPECT_FALSE(loader.LoadScene("../build"));
    EXPECT_EQ(log.Messages().size(), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Scene loader: no scene at build index 7 (the build list has 2)"));
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Scene 'Nope.json': no such file"));
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Scene loader: scene name '../build' refused"));
    // A frame for a wrongly accepted request to take effect; Course must still be active after it.
    world->Step();
    EXPECT_EQ(loader.ActiveSceneName(), "Course");
}

TEST_F(SceneLoading, WithoutABuildListScenesStillLoadByName) {
    TempFolder content;
    content.Write("scenes/Only.json", R"({"objects": [{"name": "Lone"}]})");
    auto world = MakeWorld(content.Path());
    SceneLoader& loader = world->GetModule<SceneLoader>();
    LogCapture log;
    ASSERT_TRUE(loader.LoadScene("Only"));
    world->Step();
    // -1 means the scene has no place in the build list. Asking for it reports nothing, as the
    // next check shows, even though the list is missing.
    EXPECT_EQ(loader.ActiveSceneBuildIndex(), -1);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0) << "loading by name needs no build list";
    EXPECT_EQ(loader.SceneCount(), 0);
    // The repeat is deliberate. The first call finds the list missing and logs it; the second must
    // give 0 again without a second message.
    EXPECT_EQ(loader.SceneCount(), 0);
    ASSERT_EQ(log.Messages().size(), 1u) << "the missing list is reported once";
    EXPECT_EQ(log.Messages()[0].text, "Build list 'build.json': no such file");
}

// Sample scenes are listed beside the build order but have no build index: levels that count through the build
// list never reach them, and they still load by name. A bad samples entry refuses the whole file.
TEST_F(SceneLoading, SampleScenesLoadByNameOutsideTheBuildOrder) {
    struct Case {
        const char* name;
        const char* buildList;
        // Expected SceneCount: samples are not counted, and a refused file gives 0 even if its
        // scenes list is good.
        int count;
        std::vector<std::string> samples;
        // The exact log text, or null where the file must be accepted.
        const char* error;
    };
    const Case cases[] = {
        {"samples beside the scenes", R"({"scenes": ["Entry", "Level"], "samples": ["Demo"]})", 2, {"Demo"}, nullptr},
        {"no samples", R"({"scenes": ["Entry", "Level"]})", 2, {}, nullptr},
        {"samples not a list",
         R"({"scenes": ["Entry"], "samples": "Demo"})",
         0,
         {},
         "Build list 'build.json': expected {\"scenes\": [\"<scene name>\", ...]} and optionally \"samples\": [...]"},
        {"a sample that is not a name",
         R"({"scenes": ["Entry"], "samples": [7]})",
         0,
         {},
         "Build list 'build.json': every entry must be a scene name"},
        {"an unknown key",
         R"({"scenes": ["Entry"], "levels": []})",
         0,
         {},
         "Build list 'build.json': expected {\"scenes\": [\"<scene name>\", ...]} and optionally \"samples\": [...]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder content;
        // All three scene files exist in every case, so any difference in the results comes from
        // build.json alone.
        for (const char* scene : {"Entry", "Level", "Demo"})
            content.Write(std::string("scenes/") + scene + ".json", R"({"objects": [{"name": "Lone"}]})");
        content.Write("build.json", c.buildList);
        auto world = MakeWorld(content.Path());
        SceneLoader& loader = world->GetModule<SceneLoader>();
        // Set up before the first question about the list, since that is when the error is logged.
        // SceneCount and SampleScenes together must give one message, not one each.
        LogCapture log;
        EXPECT_EQ(loader.SceneCount(), c.count);
        // For a refused file both answers are empty. With "samples": [7] the good entry "Entry" is
        // dropped too, giving a count of 0 and not 1.
        EXPECT_EQ(loader.SampleScenes(), c.samples);
        if (c.error) {
            ASSERT_EQ(log.Messages().size(), 1u);
            EXPECT_EQ(log.Messages()[0].text, c.error);
            // A refused list has nothing more to check; the rest is for accepted files, and the
            // load itself only for the case that has a sample.
            continue;
        }
        EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
        if (c.samples.empty()) continue;
        ASSERT_TRUE(loader.LoadScene("Demo"));
        world->Step();
        EXPECT_EQ(loader.ActiveSceneName(), "Demo");
        EXPECT_EQ(loader.ActiveSceneBuildIndex(), -1) << "a sample has no place in the build order";
    }
}

TEST_F(SceneLoading, AsyncLoadSwitchesAtTheEndOfALaterFrame) {
    auto world = MakeWorld(SceneTest::SampleContent());
    SceneLoader& loader = world->GetModule<SceneLoader>();
    // The operation is shared with the loader, and the caller follows the load by polling it
    // between frames. Index 1 is Course, as in the build order tested above.
    std::shared_ptr<SceneLoadOperation> op = loader.LoadSceneAsync(1);
    EXPECT_EQ(op->SceneName(), "Course");
    EXPECT_FALSE(op->IsDone());
    // How far the worker has got by now depends on timing, so only an upper bound can be checked.
    // The exact value is checked at the end, when it must be 1.
    EXPECT_LE(op->Progress(), 0.5f);
    // Asked between frames: the first frame only lets the worker finish, the second builds and switches.
    world->Step();
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(loader.ActiveSceneName(), "Untitled");
    world->Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed()) << op->Error();
    EXPECT_EQ(op->Progress(), 1.f);
    EXPECT_EQ(loader.ActiveSceneName(), "Course");
    // The same seven hooks as in the direct load of Course: loading in the background must not
    // skip or repeat any.
    EXPECT_EQ(m_Journal.size(), 7u);
}

TEST_F(SceneLoading, AsyncLoadOfABadFileFailsAndKeepsTheScene) {
    TempFolder content;
    content.Write("scenes/Start.json", R"({"objects": [{"name": "Menu"}]})");
    content.Write("scenes/Bad.json", R"({"objects": [{"name": "A", "behaviours": [{"class": "Nope"}]}]})");
    auto world = MakeWorld(content.Path());
    SceneLoader& loader = world->GetModule<SceneLoader>();
    loader.LoadScene("Start");
    world->Step();

    LogCapture log;
    auto bad = loader.LoadSceneAsync("Bad");
    // Requested while Bad is still pending. A load that fails at once must not replace the pending
    // one: Bad later ends with its own error and not with "replaced by a later load".
    auto missing = loader.LoadSceneAsync("Missing");
    EXPECT_TRUE(missing->IsDone() && missing->Failed()) << "a scene that does not exist fails at once";
    EXPECT_EQ(missing->Error(), "Scene 'Missing.json': no such file");
    // A good load asked for between frames needs two, so three leave one to spare for the failure
    // to be reported.
    world->RunFrames(3);
    EXPECT_TRUE(bad->IsDone());
    EXPECT_TRUE(bad->Failed());
    EXPECT_EQ(bad->Error(), "Scene 'Bad.json': object 'A', behaviour 'Nope': no such class");
    // One error for each failed operation, so the log and the operations' own Error texts agree in
    // number.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 2);
    EXPECT_EQ(loader.ActiveSceneName(), "Start");
    EXPECT_EQ(RootNames(*world), std::vector<std::string>{"Menu"});
}

TEST_F(SceneLoading, TheLastAcceptedLoadWins) {
    auto world = MakeWorld(SceneTest::SampleContent());
    SceneLoader& loader = world->GetModule<SceneLoader>();
    auto slow = loader.LoadSceneAsync("Course");
    ASSERT_TRUE(loader.LoadScene("Start"));
    // The pending load fails as soon as the later one is accepted, without waiting for a frame, so
    // code polling it doesn't wait for a scene that will never come.
    EXPECT_TRUE(slow->Failed());
    EXPECT_EQ(slow->Error(), "replaced by a later load of 'Start'");

    ASSERT_TRUE(loader.LoadScene("Course"));
    ASSERT_TRUE(loader.LoadScene("Start")) << "a second load in the same frame replaces the first";
    // Taken while objects of the replaced Course still wait beside those of Start. The frame must
    // remove them, so the count has to fall even though a scene is switched in.
    const int64_t objects = world->ObjectCount();
    world->Step();
    EXPECT_EQ(loader.ActiveSceneName(), "Start");
    EXPECT_EQ(RootNames(*world), std::vector<std::string>{"Menu"});
    EXPECT_LT(world->ObjectCount(), objects) << "the replaced scene's waiting objects went";
    // Start was accepted twice and Course once, yet a single line appears. Only the load that won
    // ran its hooks; the earlier Start and Course were dropped before theirs.
    EXPECT_EQ(m_Journal, std::vector<std::string>{"menu speed=1 target=- peer=-"});
}

TEST_F(SceneLoading, ObjectsKeptAcrossLoadsSurvive) {
    auto world = MakeWorld(SceneTest::SampleContent());
    SceneLoader& loader = world->GetModule<SceneLoader>();
    loader.LoadScene("Start");
    world->Step();
    SceneObject* keeper = world->CreateObject("Remote");
    // Moves the object out of the active scene and into the persistent one, which a switch doesn't
    // clear.
    world->KeepAcrossLoads(keeper);
    Ref<SceneObject> kept = keeper->Handle();
    // Follows this one object and not its name: when Start is loaded again there is a new Menu,
    // and this handle must still be empty.
    Ref<SceneObject> menu = world->ActiveScene()->Roots().at(0)->Handle();

    // Away to Course and back to Start, so the kept object has to survive two switches, one of
    // them into a scene that was loaded before.
    loader.LoadScene("Course");
    world->Step();
    loader.LoadScene("Start");
    world->Step();
    EXPECT_FALSE(menu);
    ASSERT_TRUE(kept);
    // A kept object reports no scene of its own, although it is listed among the roots of
    // PersistentScene.
    EXPECT_EQ(kept->GetScene(), nullptr);
    EXPECT_EQ(world->PersistentScene()->Roots(), std::vector<SceneObject*>{kept.Get()})
        << "only the kept object; no loader holder is left behind";
}

} // namespace
