#pragma once
// A test fixture with the engine running one empty scene on the virtual clock (0.1 s a frame);
// the scene and the clock are put back when the test ends.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine::testing {

class EmptySceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Get().Shutdown();
        Time::Reset();
        Time::SetVirtual(true, 0.1f);
        Engine::Get().RegisterScene(0, "test", [](Scene&) {});
        Engine::Get().LoadScene(0);
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        Time::SetVirtual(true, 1.0f / 60.0f);
    }
    Scene& S() { return *Engine::Get().ActiveScene(); }
};

}  // namespace engine::testing
