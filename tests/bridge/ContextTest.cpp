// The one replaceable context behind the shared objects.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "FreshContext.h"
#include "base/NotificationCenter.h"
#include "base/Ref.h"
#include "base/Scheduler.h"
#include "bridge/RandomSource.h"
#include "bridge/TOVIContext.h"
#include "core/Director.h"

namespace {

std::vector<std::string> gDestroyed;

// A plain shared object that notes when it goes.
struct Plain {
    explicit Plain(std::string n) : name(std::move(n)) {}
    ~Plain() { gDestroyed.push_back(name); }
    std::string name;
};

// Another kind, made after Plain, that uses Plain while it goes.
struct UsesPlain {
    ~UsesPlain() {
        Plain* plain = TOVIContext::current().find<Plain>();
        gDestroyed.push_back(plain ? "UsesPlain saw " + plain->name : "UsesPlain saw none");
    }
};

// An engine reference on the scheduler and the notification center, as the
// controllers are.
struct Ticking : stage::Ref {
    ~Ticking() override { gDestroyed.push_back("Ticking"); }
    void tick(float) { ++ticks; }
    int ticks = 0;
    int notes = 0;
};

// Asks, while it goes, for a kind already gone.
struct AsksAgain {
    ~AsksAgain() {
        // A destructor must not throw: no object rather than an escaping bad_alloc.
        TOVIContext::current().get<Plain>([] { return new (std::nothrow) Plain("remade"); });
    }
};

Plain* plain(const char* name) {
    return TOVIContext::current().get<Plain>([name] { return new Plain(name); });
}

class ContextTest : public ::testing::Test {
protected:
    void SetUp() override { gDestroyed.clear(); }
    stage::AutoreleasePool pool;
    FreshContext fresh;
};

TEST_F(ContextTest, AnObjectIsMadeOnceOnFirstRequestAndFindNeverMakesIt) {
    EXPECT_EQ(TOVIContext::current().find<Plain>(), nullptr);
    Plain* first = plain("first");
    EXPECT_EQ(plain("second"), first);
    EXPECT_EQ(first->name, "first");
    EXPECT_EQ(TOVIContext::current().find<Plain>(), first);
    EXPECT_EQ(TOVIContext::current().size(), 1u);
    // A make that gives nothing is not kept.
    EXPECT_EQ(TOVIContext::current().get<UsesPlain>([] { return nullptr; }), nullptr);
    EXPECT_EQ(TOVIContext::current().find<UsesPlain>(), nullptr);
}

TEST_F(ContextTest, TheInstalledContextIsCurrentUntilThePreviousIsPutBack) {
    TOVIContext& outer = TOVIContext::current();
    EXPECT_EQ(&outer, &fresh.context());
    Plain* outerPlain = plain("outer");
    {
        TOVIContext inner;
        EXPECT_EQ(TOVIContext::install(&inner), &outer);
        EXPECT_EQ(&TOVIContext::current(), &inner);
        // Each context has its own objects, the random source too.
        EXPECT_NE(plain("inner"), outerPlain);
        EXPECT_EQ(plain("x")->name, "inner");
        EXPECT_NE(&RandomSource::shared(),
                  outer.get<RandomSource>([] { return new RandomSource(); }));
        EXPECT_EQ(TOVIContext::install(&outer), &inner);
    }
    // The inner context went with its objects; the outer kept its own.
    EXPECT_EQ(gDestroyed, std::vector<std::string>{"inner"});
    EXPECT_EQ(plain("y"), outerPlain);
}

TEST_F(ContextTest, NullOrTheInstalledContextDestroyedPutsBackTheProcesssOwn) {
    TOVIContext* installed = TOVIContext::install(nullptr);
    EXPECT_EQ(installed, &fresh.context());
    TOVIContext& own = TOVIContext::current();
    EXPECT_NE(&own, &fresh.context());
    EXPECT_EQ(&TOVIContext::current(), &own) << "the process's own context is made once";
    TOVIContext::install(installed);

    // One destroyed while installed leaves the process's own current, not a
    // dangling one.
    auto* gone = new TOVIContext();
    TOVIContext::install(gone);
    delete gone;
    EXPECT_EQ(&TOVIContext::current(), &own);
    TOVIContext::install(installed);
}

TEST_F(ContextTest, ResetDestroysNewestFirstAndTheNextRequestMakesAFreshOne) {
    Plain* before = plain("before");
    TOVIContext::current().get<UsesPlain>([] { return new UsesPlain(); });
    fresh.context().reset();
    EXPECT_EQ(gDestroyed, (std::vector<std::string>{"UsesPlain saw before", "before"}));
    EXPECT_EQ(TOVIContext::current().size(), 0u);
    Plain* after = plain("after");
    EXPECT_EQ(after->name, "after");
    EXPECT_EQ(TOVIContext::current().find<UsesPlain>(), nullptr);
    (void)before;
}

TEST_F(ContextTest, AnObjectAskedForAgainWhileTheContextResetsGoesToo) {
    // Made before Plain, so destroyed after it.
    TOVIContext::current().get<AsksAgain>([] { return new AsksAgain(); });
    plain("first");
    fresh.context().reset();
    EXPECT_EQ(gDestroyed, (std::vector<std::string>{"first", "remade"}));
    EXPECT_EQ(TOVIContext::current().size(), 0u);
}

TEST_F(ContextTest, ResetTakesAReferenceOffTheSchedulerAndTheNotificationCenter) {
    stage::Scheduler* scheduler = stage::Director::sharedDirector()->getScheduler();
    stage::NotificationCenter* center = stage::NotificationCenter::sharedNotificationCenter();
    Ticking* t = TOVIContext::current().get<Ticking>([] { return new Ticking(); });
    scheduler->scheduleSelector(schedule_selector(Ticking::tick), t, 0.0f, false);
    center->addObserver(t, "ContextTestNote", [t](stage::Ref*) { ++t->notes; });
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_GT(t->ticks, 0);
    const std::size_t observers = center->observerCount();

    // The scheduler retained it; the reset still destroys it, and neither
    // the scheduler nor a post reaches it afterwards (the sanitizer build
    // reports any use).
    fresh.context().reset();
    EXPECT_EQ(gDestroyed, std::vector<std::string>{"Ticking"});
    EXPECT_FALSE(scheduler->isScheduled(schedule_selector(Ticking::tick), t));
    EXPECT_EQ(center->observerCount(), observers - 1);
    scheduler->update(0.1f);
    center->postNotification("ContextTestNote");
}

}  // namespace
