/*
 * Checks how the shared notification center picks, orders and drops its observers. Listener
 * objects register for named events, and each call appends a line to the global calls, which the
 * tests compare with the expected sequence. The center is shared by the whole process, so the
 * fixture clears calls before each test and listeners unregister themselves when they die; a
 * registration left behind would leak into the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/Value.h"

using namespace stage;

namespace {

std::vector<std::string> calls;

struct Listener : Ref {
    std::string name;
    Listener* victim = nullptr;  // removed by this listener when it is called
    bool removeSelf = false;
    explicit Listener(std::string n) : name(std::move(n)) {}
    // The listeners live on the stack and the center outlasts them, so this removal keeps it from
    // calling a dead object in a later post.
    ~Listener() override {
        NotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    }
    void onEvent(Ref* object) {
        auto* s = dynamic_cast<String*>(object);
        // A null object or one that is not a String logs the bare name, so a post with String "x"
        // gives "a:x" and a post without an object gives "a".
        calls.push_back(name + (s ? ":" + s->getString() : ""));
        if (removeSelf) NotificationCenter::sharedNotificationCenter()->removeObserver(this, "E");
        if (victim) NotificationCenter::sharedNotificationCenter()->removeObserver(victim, "E");
    }
};

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    NotificationCenter* nc = NotificationCenter::sharedNotificationCenter();
    AutoreleasePool pool;
};

TEST_F(NotificationCenterTest, ObserversRunInOrderAddedAndFilterByObject) {
    Listener a("a"), b("b"), c("c");
    String* mine = String::create("mine");
    nc->addObserver(&a, callfuncO_selector(Listener::onEvent), "E");
    nc->addObserver(&b, callfuncO_selector(Listener::onEvent), "E", mine);
    nc->addObserver(&c, callfuncO_selector(Listener::onEvent), "Other");
    nc->addObserver(&a, callfuncO_selector(Listener::onEvent), "E");  // duplicate ignored
    nc->postNotification("E", String::create("x"));
    nc->postNotification("E", mine);
    nc->postNotification("E");
    // b was added with mine as its object, so it hears only the second post; c waits for another
    // name and stays silent.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:x", "a:mine", "b:mine", "a", "b"}));
}

TEST_F(NotificationCenterTest, RemovingDuringPostSkipsNobodyElseAndNeverCallsTheRemoved) {
    Listener a("a"), b("b"), c("c"), d("d");
    a.removeSelf = true;  // removes itself mid-post
    b.victim = &c;        // removes a later observer mid-post
    for (Listener* l : {&a, &b, &c, &d})
        nc->addObserver(l, callfuncO_selector(Listener::onEvent), "E");
    nc->postNotification("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "d"}));
    calls.clear();
    // The removals from the first post last: a and c stay gone, and b's second attempt to remove c
    // does nothing.
    nc->postNotification("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "d"}));
}

TEST_F(NotificationCenterTest, ObserverAddedDuringPostWaitsForTheNextPost) {
    Listener late("late");
    Listener adder("adder");
    nc->addObserver(&adder, "E", [&](Ref*) {
        calls.push_back("adder");
        nc->addObserver(&late, callfuncO_selector(Listener::onEvent), "E");
    });
    nc->postNotification("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
    // The lambda adds late again here, but that duplicate is ignored, so late is logged once.
    nc->postNotification("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "adder", "late"}));
}

TEST_F(NotificationCenterTest, DestroyedObserverRemovedInDestructorIsNeverCalled) {
    // Counts are taken relative to this value because the center is shared with other code.
    std::size_t before = nc->observerCount();
    {
        Listener temp("temp");
        nc->addObserver(&temp, callfuncO_selector(Listener::onEvent), "E");
        nc->addObserver(&temp, callfuncO_selector(Listener::onEvent), "F");
        EXPECT_EQ(nc->observerCount(), before + 2);
    }
    EXPECT_EQ(nc->observerCount(), before);
    nc->postNotification("E");
    EXPECT_TRUE(calls.empty());
}

}  // namespace
