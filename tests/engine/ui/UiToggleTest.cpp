/*
 * Checks that toggles in a group keep to its rule for how many may be on, and that listeners and
 * highlights follow. TabRow builds three grouped tabs and logs their change events in order; tests
 * tap the tabs or set them from code, then compare the states and the log. Events pile up until a
 * test clears them, including those sent while the row is being built. The last test makes the
 * links through fields in a load batch instead.
 */
#include "UiTestScene.h"

#include "engine/ui/UiImage.h"
#include "engine/ui/UiToggle.h"
#include "engine/ui/UiToggleGroup.h"

#include <gtest/gtest.h>

using namespace Engine;
using TestSupport::UiTestScene;

namespace {

// Three tabs in a row, each with a highlight child shown while it is on. Screen centres at x 120, 270 and 420.
struct TabRow {
    UiTestScene scene;
    UiToggleGroup* group;
    std::vector<UiToggle*> tabs;
    std::vector<std::string> events;

    explicit TabRow(bool allowSwitchOff) {
        SceneObject* row = scene.Fill("Tabs");
        group = row->AddBehaviour<UiToggleGroup>();
        // Has to be set before the tabs join, as it decides whether the first one is switched on.
        group->SetAllowSwitchOff(allowSwitchOff);
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            // Steps of 300 reference pixels are 150 on screen, around the centre at 270.
            SceneObject* tab = scene.Rect(names[i], {-300.f + 300.f * i, 0}, {200, 100}, row);
            tab->AddBehaviour<UiImage>();
            auto* toggle = tab->AddBehaviour<UiToggle>();
            toggle->SetGraphic(scene.Fill("Highlight", tab));
            toggle->OnValueChanged().AddListener(
                [this, name = std::string(names[i])](bool on) { events.push_back(name + (on ? ":on" : ":off")); });
            // Joining comes last because the first tab may go on right here: its graphic and
            // listener have to be in place for "A:on" to be logged.
            toggle->SetGroup(group);
            tabs.push_back(toggle);
        }
    }
    void TapTab(int i) { scene.Tap({120.f + 150.f * i, 480.f}); }
    // Also checks that each highlight is active just when its tab is on, so comparing states tests
    // the graphics as well.
    std::vector<bool> States() const {
        std::vector<bool> out;
        for (UiToggle* t : tabs) {
            out.push_back(t->IsOn());
            EXPECT_EQ(t->Object().Find("Highlight")->ActiveSelf(), t->IsOn()) << "the graphic follows the state";
        }
        return out;
    }
};

TEST(UiToggleGroup, ExactlyOneTabIsOn) {
    TabRow row(false);
    EXPECT_EQ(row.States(), (std::vector<bool>{true, false, false})) << "the first tab to join starts on";
    EXPECT_EQ(row.events, (std::vector<std::string>{"A:on"}));
    row.events.clear();

    row.TapTab(1);
    EXPECT_EQ(row.States(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(row.events, (std::vector<std::string>{"A:off", "B:on"})) << "the others go off before B says it is on";
    row.events.clear();

    row.TapTab(1);
    // Neither a tap nor a call can turn off the one tab that is on, and the refusal sends no
    // event.
    row.tabs[1]->SetIsOn(false);
    EXPECT_EQ(row.States(), (std::vector<bool>{false, true, false})) << "the tab that is on stays on";
    EXPECT_TRUE(row.events.empty());

    // Switching a tab on from code turns the others off just as a tap does.
    row.tabs[2]->SetIsOn(true);
    EXPECT_EQ(row.States(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(row.group->ActiveToggle(), row.tabs[2]);
}

TEST(UiToggleGroup, AtMostOneWhenSwitchingOffIsAllowed) {
    TabRow row(true);
    EXPECT_EQ(row.States(), (std::vector<bool>{false, false, false}));
    row.TapTab(0);
    row.TapTab(0);
    EXPECT_EQ(row.States(), (std::vector<bool>{false, false, false}));
    row.TapTab(0);
    row.TapTab(2);
    EXPECT_EQ(row.States(), (std::vector<bool>{false, false, true}));
    // The log covers four taps: A on, off and on again, then C, which puts A off first.
    EXPECT_EQ(row.events, (std::vector<std::string>{"A:on", "A:off", "A:on", "A:off", "C:on"}));
    row.group->SetAllTogglesOff();
    EXPECT_EQ(row.group->ActiveToggle(), nullptr);
}

TEST(UiToggleGroup, FilesChooseTheTabThatStartsOn) {
    UiTestScene scene;
    scene.world.BeginLoadBatch();
    SceneObject* row = scene.Fill("Tabs");
    row->AddBehaviour<UiToggleGroup>();
    std::vector<UiToggle*> tabs;
    for (const char* name : {"A", "B"}) {
        SceneObject* tab = scene.Fill(name, row);
        scene.Fill("Mark", tab);
        auto* toggle = tab->AddBehaviour<UiToggle>();
        // The group is found by a path from the root, the graphic by a name below the toggle's own
        // object. Both tabs have a child called Mark, so each has to find its own.
        EXPECT_EQ(toggle->SetField("group", "Canvas/Tabs"), "");
        EXPECT_EQ(toggle->SetField("graphic", "Mark"), "");
        tabs.push_back(toggle);
    }
    // Set once both tabs have been given the group: the field has to win over the rule that the
    // first tab to join starts on.
    EXPECT_EQ(tabs[1]->SetField("isOn", true), "");
    scene.world.EndLoadBatch();
    EXPECT_FALSE(tabs[0]->IsOn());
    EXPECT_TRUE(tabs[1]->IsOn());
    EXPECT_FALSE(tabs[0]->Object().Find("Mark")->ActiveSelf());
    EXPECT_TRUE(tabs[1]->Object().Find("Mark")->ActiveSelf());
}

} // namespace
