// The run's store of per-run objects: one of each type a runtime, gone with it, and
// still there while the runtime's components go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "runtime/runtime.h"
#include "runtime/scene_data.h"
#include "support/no_scenes.h"

namespace dy {
namespace {

using Journal = std::vector<std::string>;

// Entries that say when they go, into a journal the test hands them.
struct Tally {
    int count = 0;
    Journal* journal = nullptr;
    ~Tally() {
        if (journal) journal->push_back("Tally gone at " + std::to_string(count));
    }
};

// Made from the runtime, as GameManager is: it holds on to an entry made before it.
struct Derived {
    explicit Derived(Runtime& rt) : tally(rt.context<Tally>()) {}
    ~Derived() {
        if (tally.journal) tally.journal->push_back("Derived gone, Tally at " + std::to_string(tally.count));
    }
    Tally& tally;
};

// A component that tells its run's entry when it goes, as the ad manager does.
class Leaver : public Component {
    DY_COMPONENT(Leaver)
public:
    void awake() override { tally_ = &rt().context<Tally>(); }
    ~Leaver() override {
        ++tally_->count;
        if (tally_->journal) tally_->journal->push_back("Leaver gone");
    }

private:
    Tally* tally_ = nullptr;
};

class RunContextTest : public ::testing::Test {
protected:
    std::unique_ptr<Runtime> runtime() {
        return std::make_unique<Runtime>(Platform{nullptr, nullptr, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, scenes);
    }
    ComponentRegistry reg;
    NoScenes scenes;
    NullServices svc;
};

TEST_F(RunContextTest, EachRuntimeHasItsOwnOneOfEachTypeMadeOnFirstUse) {
    auto a = runtime(), b = runtime();
    Tally& first = a->context<Tally>();
    first.count = 4;
    EXPECT_EQ(&a->context<Tally>(), &first);
    EXPECT_EQ(a->context<Tally>().count, 4);
    EXPECT_EQ(b->context<Tally>().count, 0);
    EXPECT_NE(&b->context<Tally>(), &first);
    // Made from its own runtime, so it reaches that runtime's entries and no other's.
    EXPECT_EQ(&a->context<Derived>().tally, &first);
    EXPECT_EQ(&b->context<Derived>().tally, &b->context<Tally>());
}

TEST_F(RunContextTest, EntriesGoWithTheRuntimeAfterItsComponentsAndLaterOnesFirst) {
    Journal journal;
    auto rt = runtime();
    rt->context<Tally>().journal = &journal;
    rt->context<Derived>();
    rt->world.create("leaver")->add<Leaver>();
    rt->frame(1.0 / 60, {});
    EXPECT_TRUE(journal.empty());
    rt.reset();
    EXPECT_EQ(journal, (Journal{"Leaver gone", "Derived gone, Tally at 1", "Tally gone at 1"}));
}

}  // namespace
}  // namespace dy
