/*
 * Checks manual reference counts, autorelease pools, two-phase creation and the retaining helpers.
 * Probe::alive shows exactly when objects die, while retainCount and pool size show who still
 * holds them. The tests compare absolute values of the counter and never reset it, so each one has
 * to end with its probes deleted.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "base/Ref.h"

using namespace stage;

int Probe::alive = 0;

namespace {

struct Widget : Ref {
    int value = 0;
    bool init() { return true; }
    bool initWithValue(int v) {
        value = v;
        return v >= 0;  // negative values refuse, like a failed init
    }
    STAGE_CREATE_FUNC(Widget)
    static Widget* createWithValue(int v) {
        // A negative value makes initWithValue return false, and the factory then yields nullptr
        // and leaves nothing in the pool.
        return createWithInit<Widget>(&Widget::initWithValue, v);
    }
};

TEST(Ref, RetainReleaseDeletesAtZero) {
    auto* p = new Probe();
    EXPECT_EQ(p->retainCount(), 1u);
    p->retain();
    EXPECT_EQ(p->retainCount(), 2u);
    p->release();
    EXPECT_EQ(Probe::alive, 1);
    p->release();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Ref, AutoreleaseDefersUntilDrain) {
    AutoreleasePool pool;
    Probe* kept = Probe::make(1);
    // Probe 1 now has two references, the pool's and this one. The drain takes the pool's, which
    // deletes probe 2 but leaves probe 1 at a count of one.
    kept->retain();
    Probe::make(2);
    EXPECT_EQ(Probe::alive, 2);
    EXPECT_EQ(pool.size(), 2u);
    pool.drain();
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(kept->retainCount(), 1u);
    kept->release();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Ref, NestedPoolReleasesOnScopeExitAndOuterKeepsItsOwn) {
    AutoreleasePool outer;
    Probe::make(1);
    {
        AutoreleasePool inner;
        Probe::make(2);
        EXPECT_EQ(&AutoreleasePool::current(), &inner);
        EXPECT_EQ(outer.size(), 1u);
    }
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(&AutoreleasePool::current(), &outer);
    outer.drain();
    EXPECT_EQ(Probe::alive, 0);
}

// Puts a new probe into the current pool while that pool may be in the middle of a drain.
struct AutoreleasesInDestructor : Ref {
    ~AutoreleasesInDestructor() override { Probe::make(9); }
};

TEST(Ref, DrainAlsoReleasesObjectsAutoreleasedWhileDraining) {
    AutoreleasePool pool;
    (new AutoreleasesInDestructor())->autorelease();
    // Deleting the object adds probe 9 to the pool being emptied, so the drain must carry on until
    // nothing is left.
    pool.drain();
    EXPECT_EQ(pool.size(), 0u);
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Ref, TwoPhaseCreation) {
    AutoreleasePool pool;
    Widget* w = Widget::create();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(pool.contains(w));
    Widget* v = Widget::createWithValue(7);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->value, 7);
    EXPECT_EQ(Widget::createWithValue(-1), nullptr);
    EXPECT_EQ(pool.size(), 2u);
}

TEST(Ref, AssignRetainedAndRefPtr) {
    AutoreleasePool pool;
    Probe* field = nullptr;
    Probe* a = Probe::make(1);
    assignRetained(field, a);
    assignRetained(field, field);  // self-assignment must not free it
    // One reference belongs to the pool and one to field.
    EXPECT_EQ(a->retainCount(), 2u);
    Probe* b = Probe::make(2);
    assignRetained(field, b);
    EXPECT_EQ(a->retainCount(), 1u);
    safeRelease(field);
    EXPECT_EQ(field, nullptr);
    {
        RefPtr<Probe> p(b);
        RefPtr<Probe> q = p;
        // The pool, p and q each hold b. Moving q into r hands over q's reference, so the count
        // stays at three.
        EXPECT_EQ(b->retainCount(), 3u);
        RefPtr<Probe> r = std::move(q);
        EXPECT_EQ(b->retainCount(), 3u);
    }
    EXPECT_EQ(b->retainCount(), 1u);
    pool.drain();
    EXPECT_EQ(Probe::alive, 0);
}

}  // namespace
