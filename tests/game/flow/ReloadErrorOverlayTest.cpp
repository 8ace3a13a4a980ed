/*
 * Breaks a level's scene file on disk while the game runs and checks that the reload error is
 * drawn over the running scene, then goes once the good text is back. Save rewrites the file, the
 * world runs half a second so that the change can be noticed, and ErrorText rebuilds the message
 * from the labels drawn, to be compared with the overlay's own Lines.
 */
#include "game/flow/ReloadErrorOverlay.h"

#include "game/flow/FlowWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace {

using FlowTest::FlowGame;

std::vector<Engine::OverlayCall> Labels(FlowGame& g) { return g.Gui().CallsOf(Engine::OverlayCall::Kind::LABEL); }

/// The labels that are the reload error's rows, joined back into lines' text.
std::string ErrorText(FlowGame& g) {
    std::string text;
    // Labels higher up than c_Top are left out. Joining with one space restores the message only
    // because it is wrapped at spaces.
    for (const Engine::OverlayCall& label : Labels(g))
        if (label.rect.y >= ReloadErrorOverlay::c_Top) text += (text.empty() ? "" : " ") + label.label;
    return text;
}

void Save(const std::filesystem::path& file, const std::string& text) {
    const auto before = std::filesystem::last_write_time(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    // Puts the write time a full second past the old one, so two quick saves differ even where
    // file times are coarse.
    std::filesystem::last_write_time(file, before + std::chrono::seconds(1));
}

TEST(ReloadErrorOverlay, ShowsABrokenSceneAcrossTheTopUntilAGoodVersionIsSaved) {
    FlowGame g;
    g.Start();
    ASSERT_EQ(g.Scene(), "Level1");
    Engine::SceneObject* watcher = g.world->CreateObject("Hot Reload");
    g.world->KeepAcrossLoads(watcher);
    ReloadErrorOverlay* overlay = watcher->AddBehaviour<ReloadErrorOverlay>();
    g.world->RunFor(0.5f);
    EXPECT_EQ(ErrorText(g), "") << "nothing to show while every file was taken";

    const std::filesystem::path file = g.content.Path() / "scenes" / "Level1.json";
    std::string good;
    {
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Save(file, good.substr(0, good.size() / 2)); // saved half-written
    g.world->RunFor(0.5f);
    ASSERT_EQ(overlay->Lines().size(), 1u);
    // A search backwards from position 0 can match only at the start, so this tests the prefix and
    // leaves the rest of the wording open.
    EXPECT_EQ(overlay->Lines()[0].rfind("Reload error: Scene 'Level1.json': ", 0), 0u) << overlay->Lines()[0];
    EXPECT_EQ(ErrorText(g), overlay->Lines()[0]) << "wrapped at spaces, every word shown";
    EXPECT_FALSE(g.Gui().CallsOf(Engine::OverlayCall::Kind::BOX).empty());
    EXPECT_EQ(g.Scene(), "Level1") << "the running scene stays";

    Save(file, good);
    g.world->RunFor(0.5f);
    EXPECT_TRUE(overlay->Lines().empty());
    EXPECT_EQ(ErrorText(g), "");
    EXPECT_EQ(g.Scene(), "Level1");
}

} // namespace
