/*
 * Checks how a World's ContentLibrary turns names into texts, picture lists, records and templates
 * read from a content folder. A helper builds the World over the sample content or over a temp
 * folder that the test has filled first, and the test then asks the World for the library module.
 * The failures tried here come back as empty values with the reason in the log, so the checks pair
 * an empty result with a captured message. A LogCapture therefore has to be alive before the call
 * it is meant to hear.
 */
#include "SceneTestSupport.h"
#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/scene/ContentLibrary.h"

#include <gtest/gtest.h>

using namespace Engine;
using SceneTest::SceneTestVariables;
using TestSupport::TempFolder;

namespace {

// The content root is handed over at construction, so tests lay out their files before calling
// this. The caller owns the World and may end it early with reset.
std::unique_ptr<World> MakeWorld(const std::filesystem::path& content) {
    WorldDesc desc;
    desc.contentRoot = content;
    return std::make_unique<World>(desc);
}

TEST(ContentLibrary, TextResourcesAndPictureFolders) {
    LogCapture log;
    auto world = MakeWorld(SceneTest::SampleContent());
    ContentLibrary& library = world->GetModule<ContentLibrary>();
    EXPECT_EQ(library.LoadText("namelist"), "Bolt\nDash\nZip\n");
    EXPECT_EQ(library.LoadText("flags/readme.txt"), "Flags of the test countries.\n") << "a name with its extension";
    const std::vector<std::filesystem::path> flags = library.ListPictures("flags");
    ASSERT_EQ(flags.size(), 2u) << "the text file is not a picture";
    EXPECT_EQ(flags[0].filename(), "de.png");
    EXPECT_EQ(flags[1].filename(), "fr.png");
    EXPECT_TRUE(std::filesystem::exists(flags[1]));
    // Checked before the failing lookups below, because the same capture goes on to collect their
    // errors.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);

    EXPECT_EQ(library.LoadText("citylist"), "");
    EXPECT_TRUE(library.ListPictures("hats").empty());
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Resources: no text resource 'citylist'"));
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Resources: no picture folder 'hats'"));
}

TEST(ContentLibrary, ResourceNamesNeverLeaveTheResourcesFolder) {
    TempFolder content;
    content.Write("resources/flags/ok.png", "png");
    // A real file inside the content root but outside resources, so the '..' names below point at
    // something that exists and are refused for their form, not because nothing is there.
    content.Write("scenes/Secret.json", "{}");
    TempFolder outside; // a folder beside the content, reachable only through links
    outside.Write("secret.txt", "secret");
    outside.Write("pictures/evil.png", "png");
    namespace fs = std::filesystem;
    // This form of create_symlink throws on failure, so the test needs a system that lets it
    // create links. Three links lead out of the content, as a file, as a folder and as a picture
    // in an allowed folder; the fourth stays inside.
    fs::create_symlink(outside.Path() / "secret.txt", content.Path() / "resources/leak.txt");
    fs::create_symlink(outside.Path() / "pictures", content.Path() / "resources/elsewhere");
    fs::create_symlink(outside.Path() / "pictures/evil.png", content.Path() / "resources/flags/evil.png");
    fs::create_symlink(content.Path() / "resources/flags/ok.png", content.Path() / "resources/flags/alias.png");

    auto world = MakeWorld(content.Path());
    ContentLibrary& library = world->GetModule<ContentLibrary>();
    struct Case {
        const char* name;
        const char* reason;
    };
    // The reason shows which rule caught the name. 'flags//ok.png' would open a real file on most
    // systems, so its refusal comes from the empty part alone. 'leak' has no extension: it must
    // first be matched to leak.txt before the link can be seen to lead out.
    const Case texts[] = {
        {"../scenes/Secret.json", "'.' and '..' are not allowed"},
        {"flags/../../scenes/Secret.json", "'.' and '..' are not allowed"},
        {"/etc/hostname", "absolute paths are not allowed"},
        {"flags\\..\\x", "backslashes, colons and NUL characters are not allowed"},
        {"flags//ok.png", "empty path parts are not allowed"},
        {"", "the name is empty"},
        {"leak", "it leads outside its folder"},
        {"elsewhere/evil.png", "it leads outside its folder"},
    };
    for (const Case& c : texts) {
        // A fresh capture for each name, so message 0 belongs to this case and a size of 1 shows
        // that a refusal is not followed by a second message about a missing resource.
        LogCapture log;
        EXPECT_EQ(library.LoadText(c.name), "") << c.name;
        ASSERT_EQ(log.Messages().size(), 1u) << c.name;
        EXPECT_EQ(log.Messages()[0].text, "Resources: text '" + std::string(c.name) + "' refused: " + c.reason);
    }
    {
        LogCapture log;
        EXPECT_TRUE(library.ListPictures("elsewhere").empty());
        EXPECT_TRUE(library.ListPictures("..").empty());
        EXPECT_EQ(log.Count(LogLevel::ERROR), 2);
        EXPECT_TRUE(log.Contains("Resources: picture folder 'elsewhere' refused: it leads outside its folder"));
    }
    // Here the folder itself is fine and only one entry leads out, so that entry costs a warning
    // and the others are still listed. alias.png was created after ok.png yet comes first, as the
    // list is in name order.
    LogCapture log;
    const std::vector<fs::path> flags = library.ListPictures("flags");
    ASSERT_EQ(flags.size(), 2u) << "the link that leads out is left out, the one inside stays";
    EXPECT_EQ(flags[0].filename(), "alias.png");
    EXPECT_EQ(flags[1].filename(), "ok.png");
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "Resources: 'flags/evil.png' leads outside its folder"));
}

TEST(ContentLibrary, RecordsAreReadOnceAndShared) {
    LogCapture log;
    auto world = MakeWorld(SceneTest::SampleContent());
    ContentLibrary& library = world->GetModule<ContentLibrary>();
    RecordRef<SceneTestVariables> first = library.FindRecord<SceneTestVariables>("RaceVariables");
    RecordRef<SceneTestVariables> second = library.FindRecord<SceneTestVariables>("RaceVariables");
    ASSERT_TRUE(first);
    // Compares addresses, not values: both handles share one object, and the loadedCalls of 1
    // below shows that it was loaded once for the two lookups.
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(first.Name(), "RaceVariables");
    EXPECT_EQ(first->laps, 3);
    EXPECT_FLOAT_EQ(first->gravity, -9.5f);
    EXPECT_EQ(first->runner.Name(), "Runner");
    EXPECT_EQ(first->loadedCalls, 1);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);

    // Both handles outlive the World here, so a handle must notice that its record is gone instead
    // of keeping a dangling pointer.
    world.reset();
    EXPECT_FALSE(first) << "a record handle reads empty once its world is gone";
}

TEST(ContentLibrary, BadRecordsAndTemplatesGiveEmptyResults) {
    TempFolder content;
    // All four files are well-formed JSON and each breaks a single rule, so each message can be
    // tied to one cause: an unknown field, a wrong type, a class that is no record, a reference to
    // a missing template.
    content.Write("records/Typo.json", R"({"class": "SceneTestVariables", "fields": {"lapz": 2}})");
    content.Write("records/WrongType.json", R"({"class": "SceneTestVariables", "fields": {"laps": "many"}})");
    content.Write("records/NotARecord.json", R"({"class": "SceneTestProbe"})");
    content.Write("records/Cross.json",
                  R"({"class": "SceneTestVariables", "fields": {"runner": {"template": "Nope"}}})");
    auto world = MakeWorld(content.Path());
    ContentLibrary& library = world->GetModule<ContentLibrary>();
    const std::pair<const char*, const char*> records[] = {
        {"Typo", "Record 'Typo.json', field 'lapz': no such field"},
        {"WrongType", "Record 'WrongType.json', field 'laps': expected a whole number"},
        {"NotARecord", "Record 'NotARecord.json': 'SceneTestProbe' is not a record class"},
        {"Cross", "Record 'Cross.json', field 'runner': no template 'Nope'"},
        {"Missing", "Content library: no record 'Missing'"},
    };
    for (const auto& [name, message] : records) {
        LogCapture log;
        // One bad field or reference empties the whole result; the caller does not get a record
        // with the remaining fields filled in.
        EXPECT_FALSE(library.FindRecord<SceneTestVariables>(name)) << name;
        ASSERT_EQ(log.Messages().size(), 1u) << name;
        EXPECT_EQ(log.Messages()[0].text, message);
    }
    LogCapture log;
    EXPECT_FALSE(library.FindTemplate("Nope"));
    // Uses at(0), which throws if nothing was logged, where plain indexing would read past the
    // end.
    EXPECT_EQ(log.Messages().at(0).text, "Content library: no template 'Nope'");
}

} // namespace
