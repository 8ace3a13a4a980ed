/*
 * Builds the debug panel over a live record of marked fields and checks tabs, labels, widgets and
 * the writes that go back into the record. PanelScene wires a manager, the panel and its templates
 * in one load callback and then runs a frame, so a test starts with the panel built. Tests reach a
 * widget by category and row, act on its gauge, button or toggle, and read the result from the
 * Vars object that the manager's record reference shares. Rows therefore depend on the order of
 * the marks in Vars::Reflect.
 */
#include "framework/tools/LevelVariablesDebugPanel.h"

#include "engine/scene/ContentLibrary.h"
#include "framework/leveling/LevelingManagerBase.h"
#include "framework/tools/DebugPanelCategoryTab.h"
#include "framework/tools/DebugPanelFieldBool.h"
#include "framework/tools/DebugPanelFieldEnum.h"
#include "framework/tools/DebugPanelFieldFloat.h"
#include "framework/tools/DebugPanelFieldInt.h"
#include "framework/tools/DebugPanelFieldVector3.h"

#include "framework/support/FrameworkFixture.h"

using namespace BaseTemplate::Tools;
using namespace BaseTemplate::Leveling;
using Engine::LogLevel;
using FrameworkTest::Headless;
using FrameworkTest::Messages;

namespace PanelTest {

/// An enumeration with a gap in its numbers.
enum class Gap { A = 0, B = 1, C = 5 };

/// A record with a marked field of every kind, in the categories A, B, A, ... in field order.
class Vars : public LevelingVariablesBase {
    ENGINE_CLASS(Vars, LevelingVariablesBase)
public:
    // The order of these calls fixes the tab order and the row of each widget. Page A takes Speed,
    // Mode, Over and Target as rows 0 to 3, and page B takes Lives, Shown, Floor and Capped as
    // rows 0 to 3. Moving or inserting a mark shifts the rows that the tests pass to Widget.
    static void Reflect(Engine::ClassBuilder<Vars>& r) {
        r.Field("Speed", &Vars::Speed).Range(0.0, 10.0).Debug("A", "Run speed");
        // No maximum is marked, so the widget's hasMaxValue has to stay false.
        r.Field("Lives", &Vars::Lives).Min(2.7).Debug("B", "");
        r.Field("Mode", &Vars::Mode).Debug("A", "");
        r.Field("Shown", &Vars::Shown).Debug("B", "Shown flag");
        // Without a Debug mark the field must appear neither in the found-field messages nor on a
        // page.
        r.Field("Hidden", &Vars::Hidden);
        // A curve has no widget, so this mark is what makes category C a tab with an empty page.
        r.Field("Growth", &Vars::Growth).Debug("C", "");
        r.Field("Over", &Vars::Over).Range(0.0, 10.0).Debug("A", "");
        // These bounds tell truncation apart from other roundings: truncation gives -2 and 9,
        // rounding down would give -3 and 9, and rounding to the nearest would give -3 and 10.
        r.Field("Floor", &Vars::Floor).Min(-2.7).Max(9.9).Debug("B", "");
        r.Field("Capped", &Vars::Capped).Range(0.0, 5.0).Debug("B", "");
        r.Field("Target", &Vars::Target).Debug("A", "");
    }
    float Speed = 5.f;
    int Lives = 3;
    Gap Mode = Gap::C;
    bool Shown = false;
    float Hidden = 1.f;
    Engine::AnimationCurve Growth;
    // Starts above its own range of 0 to 10, so a test can see that such a value is shown
    // unchanged until it is edited.
    float Over = 12.f;
    int Floor = 0;
    int Capped = 5;
    Engine::Vec3 Target{1.f, 2.f, 3.f};
};

// Declared ahead because the base template takes the derived class as an argument. The alias then
// gives ENGINE_CLASS a base name without a comma, which the preprocessor would read as the start
// of another argument.
class Manager;
using ManagerBase = LevelingManagerBase<Manager, Vars>;
class Manager : public ManagerBase {
    ENGINE_CLASS(Manager, ManagerBase)
};

/// A leveling manager that offers no LevelingVars.
class BareManager : public Engine::Behaviour, public ILevelingManager {
    ENGINE_CLASS(BareManager, Engine::Behaviour)
public:
    // The overrides exist to make the class concrete and return zero or empty values. What counts
    // for the panel is that this manager is found but has no record to show.
    void Init() override {}
    float GetCurveValue(const Engine::AnimationCurve&) override { return 0.f; }
    int GetStepValue(const LevelingInts&) override { return 0; }
    float GetStepValue(const LevelingFloats&) override { return 0.f; }
    std::string GetStepValue(const LevelingStrings&) override { return {}; }
    Engine::Vec2 GetStepValue(const LevelingVector2s&) override { return {}; }
    Engine::Vec3 GetStepValue(const LevelingVector3s&) override { return {}; }
    Engine::Color GetStepValue(const LevelingColors&) override { return {}; }
    int GetStepValue(std::span<const LevelingInts>) override { return 0; }
    float GetStepValue(std::span<const LevelingFloats>) override { return 0.f; }
    std::string GetStepValue(std::span<const LevelingStrings>) override { return {}; }
    Engine::Vec2 GetStepValue(std::span<const LevelingVector2s>) override { return {}; }
    Engine::Vec3 GetStepValue(std::span<const LevelingVector3s>) override { return {}; }
    Engine::Color GetStepValue(std::span<const LevelingColors>) override { return {}; }
    void SaveLevel(int) override {}
    int GetLevel() override { return 0; }
};

} // namespace PanelTest

// The two lists run in parallel, so the third name, C, belongs to the third number, 5. The gap
// between 1 and 5 leaves 3 as a value without a name, which the enum test relies on.
ENGINE_ENUM_NAMES(PanelTest::Gap, "A", "B", "C")
ENGINE_ENUM_VALUES(PanelTest::Gap, 0, 1, 5)

namespace {

using PanelTest::Gap;
using PanelTest::Vars;

// RECORD adds a manager that holds the Vars record, BARE adds one without a record, and NONE
// leaves the scene with no manager.
enum class WithManager { RECORD, NONE, BARE };

/// A scene with the panel built from the shipped widget templates over a Vars record; its first frame builds it.
struct PanelScene {
    // The description is made by a lambda called on the spot, because h takes it as a constructor
    // argument and the development flag has to be in it by then.
    explicit PanelScene(bool development = true, WithManager with = WithManager::RECORD)
        : h([&] {
              Engine::WorldDesc d;
              d.development = development;
              return d;
          }()) {
        auto& content = h.world->GetModule<Engine::ContentLibrary>();
        // Order matters in this callback: the background, content, tabs and toggle are created
        // before the panel is added, because the panel's fields take handles to them.
        h.Load([&](Engine::World& w) {
            if (with == WithManager::RECORD)
                w.CreateObject("Leveling")
                    ->AddBehaviour<PanelTest::Manager>()
                    ->SetLevelingVars(Engine::RecordRef<Vars>(vars));
            if (with == WithManager::BARE) w.CreateObject("Leveling")->AddBehaviour<PanelTest::BareManager>();
            Engine::SceneObject* root = w.CreateObject("Debug Panel");
            background = w.CreateObject("Background", root)->AddBehaviour<Engine::UiImage>();
            // Only the image behaviour is disabled, not its object. The content below has an
            // active flag of its own, which starts off as well, so the scene begins like a closed
            // panel.
            background->SetEnabled(false);
            content_ = w.CreateObject("Content", &background->Object());
            content_->SetActive(false);
            Engine::SceneObject* tabs = w.CreateObject("Tabs", content_);
            auto* group = tabs->AddBehaviour<Engine::UiToggleGroup>();
            // The button hangs under the root and not under content_, so it stays outside the part
            // that is switched off while the panel is closed.
            toggle = w.CreateObject("Toggle", root)->AddBehaviour<Engine::UiButton>();
            panel = root->AddBehaviour<LevelVariablesDebugPanel>();
            panel->background = background->Handle<Engine::UiImage>();
            panel->panelContent = content_->Handle();
            panel->tabContainer = tabs->Handle();
            panel->categoryGroup = group->Handle<Engine::UiToggleGroup>();
            panel->togglePanelButton = toggle->Handle<Engine::UiButton>();
            panel->categoryTabTemplate = content.FindTemplate("ui/debug/CategoryTab");
            panel->categoryContentTemplate = content.FindTemplate("ui/debug/CategoryPage");
            panel->intFieldTemplate = content.FindTemplate("ui/debug/IntField");
            panel->floatFieldTemplate = content.FindTemplate("ui/debug/FloatField");
            panel->boolFieldTemplate = content.FindTemplate("ui/debug/BoolField");
            panel->enumFieldTemplate = content.FindTemplate("ui/debug/EnumField");
            panel->vector2FieldTemplate = content.FindTemplate("ui/debug/Vector2Field");
            panel->vector3FieldTemplate = content.FindTemplate("ui/debug/Vector3Field");
            // A tab the scene placed by hand goes when the panel is built.
            w.CreateObject("Stray Tab", tabs);
        });
        h.world->Step();
    }

    /// The widget of a field, by the field's name.
    template <class W> W* Widget(const std::string& category, int row) const {
        // Null comes back when the category has no page or the row lies past the last child, so a
        // test should assert on the pointer before using it. Rows count from 0, and a negative row
        // is not allowed.
        DebugPanelCategoryContent* page = panel->CategoryContent(category);
        if (!page || row >= page->content->ChildCount()) return nullptr;
        return page->content->Child(row)->Get<W>();
    }
    std::vector<std::string> TabNames() const {
        std::vector<std::string> names;
        for (Engine::SceneObject* tab : panel->tabContainer->Children())
            if (auto* t = tab->Get<DebugPanelCategoryTab>()) names.push_back(t->Name());
        return names;
    }

    Engine::LogCapture log; // before the World, so it sees the first frame
    Headless h;
    // Shared with the manager's record reference, so an edit in a widget can be read here, and a
    // test can also change a value without going through the widget. It is built before the
    // constructor body runs, which is where the load callback reads it.
    std::shared_ptr<Vars> vars = std::make_shared<Vars>();
    Engine::UiImage* background = nullptr;
    Engine::SceneObject* content_ = nullptr;
    Engine::UiButton* toggle = nullptr;
    LevelVariablesDebugPanel* panel = nullptr;
};

// -- building the panel --------------------------------------------------------------------------------------------

TEST(LevelVariablesDebugPanel, TabsFollowTheFirstMeetingOfEachCategoryAndWidgetsTheFieldOrder) {
    // The nine marked fields have the categories A, B, A, B, C, A, B, B, A in field order. Taking
    // each category where it is first met gives the tabs A, B, C.
    PanelScene s;
    // An empty display name stays empty in these messages; the fallback to the field's own name
    // applies to the label on the page. The type is printed in its short form here, while the
    // warning about the curve prints the full one.
    EXPECT_EQ(Messages(s.log, LogLevel::INFO, "Found field to debug: "),
              (std::vector<std::string>{
                  "Found field to debug: Speed (Type: float) - Category: A - Display Name: Run speed",
                  "Found field to debug: Lives (Type: int) - Category: B - Display Name: ",
                  "Found field to debug: Mode (Type: Gap) - Category: A - Display Name: ",
                  "Found field to debug: Shown (Type: bool) - Category: B - Display Name: Shown flag",
                  "Found field to debug: Growth (Type: AnimationCurve) - Category: C - Display Name: ",
                  "Found field to debug: Over (Type: float) - Category: A - Display Name: ",
                  "Found field to debug: Floor (Type: int) - Category: B - Display Name: ",
                  "Found field to debug: Capped (Type: int) - Category: B - Display Name: ",
                  "Found field to debug: Target (Type: Vec3) - Category: A - Display Name: ",
              }));
    EXPECT_EQ(s.TabNames(), (std::vector<std::string>{"A", "B", "C"})) << "the hand-placed tab is gone";
    EXPECT_EQ(s.panel->CategoryOrder(), (std::vector<std::string>{"A", "B", "C"}));

    // Labels: a display name when the mark gives one, else the field's own name.
    const std::pair<const char*, std::vector<std::string>> pages[] = {
        {"A", {"Run speed", "Mode", "Over", "Target"}},
        {"B", {"Lives", "Shown flag", "Floor", "Capped"}},
        {"C", {}},
    };
    for (const auto& [category, labels] : pages) {
        std::vector<std::string> shown;
        DebugPanelCategoryContent* page = s.panel->CategoryContent(category);
        // The page of C has to exist too, although no label is expected on it. The assertion ends
        // the test before a null page could be read.
        ASSERT_NE(page, nullptr) << category;
        // The rows hold different widget types, so the label is read through the base
        // DebugPanelField<>, which they have in common.
        for (Engine::SceneObject* row : page->content->Children())
            shown.push_back(row->Get<DebugPanelField<>>()->FieldName());
        EXPECT_EQ(shown, labels) << category;
    }
    EXPECT_NE(s.Widget<DebugPanelFieldEnum>("A", 1), nullptr) << "an enumeration of any type gets the enum widget";
    EXPECT_NE(s.Widget<DebugPanelFieldVector3>("A", 3), nullptr);

    EXPECT_EQ(
        Messages(s.log, LogLevel::WARNING, "Field type"),
        (std::vector<std::string>{"Field type Engine::AnimationCurve is not handled by LevelVariablesDebugPanel"}))
        << "the curve is skipped with its full type name; its tab C stays";
    EXPECT_EQ(s.panel->Fields().at("C").size(), 0u);
    EXPECT_EQ(s.panel->Fields().at("A").size(), 4u);
}

// The whole list of warnings is compared, so exactly one is allowed per case. A missing manager
// and a manager without a record must be told apart by their text.
TEST(LevelVariablesDebugPanel, WarnsWithoutAManagerOrItsRecordAndStaysEmpty) {
    const std::pair<WithManager, const char*> cases[] = {
        {WithManager::NONE, "No leveling manager found, debug panel will not display anything"},
        {WithManager::BARE, "Cannot find LevelingVars property on leveling manager"},
    };
    for (const auto& [with, warning] : cases) {
        // The log belongs to the scene, so a new scene for each case keeps the warnings of one out
        // of the other.
        PanelScene s(true, with);
        EXPECT_EQ(Messages(s.log, LogLevel::WARNING), (std::vector<std::string>{warning}));
        EXPECT_TRUE(s.TabNames().empty());
    }
}

TEST(LevelVariablesDebugPanel, TheToggleButtonWorksInDevelopmentBuildsOnly) {
    for (const bool development : {true, false}) {
        PanelScene s(development);
        EXPECT_FALSE(s.panel->IsOpened());
        EXPECT_EQ(s.TabNames().size(), 3u) << "built in every build";
        s.toggle->Click();
        // The flag itself is the expected value: the click opens the panel when development is on
        // and must leave it closed when it is off. The two TogglePanel calls below then have to
        // cancel out, from open in the first round and from closed in the second.
        EXPECT_EQ(s.panel->IsOpened(), development);
        EXPECT_EQ(s.content_->ActiveSelf(), development);
        s.panel->TogglePanel();
        s.panel->TogglePanel();
        EXPECT_EQ(s.panel->IsOpened(), development) << "twice returns to where it was";
        EXPECT_EQ(s.content_->ActiveSelf(), development);
    }
}

// -- the widgets on the live record ----------------------------------------------------------------------------

TEST(DebugPanelFields, FloatShowsThreeDecimalsAndWritesTheLiveRecord) {
    PanelScene s;
    auto* speed = s.Widget<DebugPanelFieldFloat>("A", 0);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->gauge->valueField->Text(), "5.000");
    // Speed starts at 5 and is expected at 5.1, so one press is a step of 0.1.
    speed->gauge->inc->Click();
    EXPECT_FLOAT_EQ(s.vars->Speed, 5.1f) << "written into the record at once";

    auto* over = s.Widget<DebugPanelFieldFloat>("A", 2);
    EXPECT_EQ(over->gauge->valueField->Text(), "12.000") << "shown before the bounds are set";
    // The text is placed without a notification and takes effect on Submit. A refused entry leaves
    // the record at 12; it is not clamped to the upper bound of 10.
    over->gauge->valueField->SetTextWithoutNotify("20");
    over->gauge->valueField->Submit();
    EXPECT_FLOAT_EQ(s.vars->Over, 12.f) << "20 is outside 0..10";
    // A value that began outside the range can still be brought into it, since it is the new entry
    // that is held against 0..10.
    over->gauge->valueField->SetTextWithoutNotify("7.5");
    over->gauge->valueField->Submit();
    EXPECT_FLOAT_EQ(s.vars->Over, 7.5f);
}

// Rows 0, 2 and 3 of page B are Lives, Floor and Capped; row 1 is the bool and has no bounds.
TEST(DebugPanelFields, IntBoundsAreTheMarksTruncatedTowardZero) {
    PanelScene s;
    struct Case {
        int row;
        // min and max count only where the flag beside them is true. The 0 given as the maximum of
        // row 0 just fills the place and is not compared.
        bool hasMin, hasMax;
        int min, max;
        const char* shows;
    };
    const Case cases[] = {
        {0, true, false, 2, 0, "a minimum of 2.7 reads 2"},
        {2, true, true, -2, 9, "a minimum of -2.7 reads -2, a maximum of 9.9 reads 9"},
        {3, true, true, 0, 5, "a range mark bounds it at both ends"},
    };
    for (const Case& c : cases) {
        auto* widget = s.Widget<DebugPanelFieldInt>("B", c.row);
        ASSERT_NE(widget, nullptr) << c.shows;
        EXPECT_EQ(widget->gauge->hasMinValue, c.hasMin) << c.shows;
        EXPECT_EQ(widget->gauge->hasMaxValue, c.hasMax) << c.shows;
        if (c.hasMin) {
            EXPECT_EQ(widget->gauge->minValue, c.min) << c.shows;
        }
        if (c.hasMax) {
            EXPECT_EQ(widget->gauge->maxValue, c.max) << c.shows;
        }
    }
    auto* capped = s.Widget<DebugPanelFieldInt>("B", 3);
    capped->gauge->inc->Click();
    EXPECT_EQ(s.vars->Capped, 5) << "6 is above the range";
    // If the refused step had left a 6 inside the gauge, this press would give 5. The 4 shows that
    // gauge and record still agree.
    capped->gauge->dec->Click();
    EXPECT_EQ(s.vars->Capped, 4);
    EXPECT_EQ(capped->gauge->valueText->Text(), "4");
}

// Four clicks starting from C, which is 5, visit A, B, C and A again. A step goes to the next
// named number and not to the number plus one, so 2, 3 and 4 are passed over.
TEST(DebugPanelFields, EnumNextStepsInNumericOrderAndWraps) {
    PanelScene s;
    auto* mode = s.Widget<DebugPanelFieldEnum>("A", 1);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->valueText->Text(), "C");
    const std::pair<Gap, const char*> steps[] = {{Gap::A, "A"}, {Gap::B, "B"}, {Gap::C, "C"}, {Gap::A, "A"}};
    for (const auto& [value, name] : steps) {
        mode->valueButton->Click();
        EXPECT_EQ(s.vars->Mode, value) << name;
        EXPECT_EQ(mode->valueText->Text(), name);
    }
    // A value with no name shows its number and steps to the first.
    s.vars->Mode = static_cast<Gap>(3);
    // The line above writes to the record without going through the widget, so the text is
    // refreshed by hand before it is read.
    mode->UpdateText(mode->Value());
    EXPECT_EQ(mode->valueText->Text(), "3");
    // Although 3 lies between B and C, Next goes to the first name, A, and not to the next higher
    // number.
    mode->Next();
    EXPECT_EQ(s.vars->Mode, Gap::A);
}

// Both directions are tried: the toggle drives the record, then SetValue drives the toggle. If
// setting the toggle from SetValue came back as a new change, the count would go past 2.
TEST(DebugPanelFields, BoolAndVectorFollowTheRecordWithoutWritingTwice) {
    PanelScene s;
    auto* shown = s.Widget<DebugPanelFieldBool>("B", 1);
    ASSERT_NE(shown, nullptr);
    int writes = 0;
    shown->ValueUpdated.AddListener([&](bool) { ++writes; });
    shown->toggle->SetIsOn(true);
    EXPECT_TRUE(s.vars->Shown);
    EXPECT_EQ(writes, 1);
    shown->SetValue(false);
    EXPECT_FALSE(shown->toggle->IsOn()) << "the toggle follows the record";
    EXPECT_EQ(writes, 2) << "one write per change, no echo back";

    auto* target = s.Widget<DebugPanelFieldVector3>("A", 3);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->zGauge->valueField->Text(), "3.000");
    // Only y is stepped, from 2 to 2.1. That z keeps its 3 shows that the write of one axis leaves
    // its neighbour alone.
    target->yGauge->inc->Click();
    EXPECT_FLOAT_EQ(s.vars->Target.y, 2.1f);
    EXPECT_FLOAT_EQ(s.vars->Target.z, 3.f);
}

} // namespace
