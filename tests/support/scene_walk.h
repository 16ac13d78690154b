#pragma once
// A story scene loaded on its own and walked step by step: when each of its steps ran,
// read off the trace, relative to the scene's start.
#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"

namespace dy::test {

class SceneWalk : public ::testing::Test {
protected:
    SceneWalk(std::string controller, int scene, double fps = 60) : h(true, fps), controller_(std::move(controller)) {
        h.load(scene);
        h.frame();  // start
        t0 = h.rt().time();
    }
    // When the nth run of the step began, in seconds after the scene's start; -1 if never.
    double at(const std::string& step, size_t nth = 0) {
        double t = h.timeOf("step " + controller_ + "." + step + " (", nth);
        return t < 0 ? -1 : t - t0;
    }
    bool ran(const std::string& step) { return at(step) >= 0; }
    void waitFor(const std::string& step, size_t nth = 0, double limit = 30) {
        double end = h.rt().time() + limit;
        while (at(step, nth) < 0 && h.rt().time() < end) h.frame();
        ASSERT_GE(at(step, nth), 0) << step << " never ran";
    }
    Harness h;
    double t0 = 0;

private:
    std::string controller_;
};

}  // namespace dy::test
