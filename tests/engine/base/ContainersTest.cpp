/*
 * Checks the ownership, ordering and text conversion rules of the engine's containers and value
 * types. Objects made by the factory calls belong to the current autorelease pool, and a container
 * adds a reference of its own for each entry. The tests therefore compare reference counts before
 * a drain and the count of living probes after it. Dictionaries keep insertion order, and text
 * conversions answer a default or a clamped value instead of failing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Probe.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Geometry.h"
#include "base/Value.h"

using namespace stage;

namespace {

TEST(Array, HoldsOneReferencePerElementAndReleasesOnRemoval) {
    AutoreleasePool pool;
    Array* a = Array::create();
    Probe* p1 = Probe::make(1);
    Probe* p2 = Probe::make(2);
    a->addObject(p1);
    a->addObject(p2);
    a->insertObject(p2, 0);
    // One reference from the pool and two from the array, which holds p2 at both ends.
    EXPECT_EQ(p2->retainCount(), 3u);
    EXPECT_EQ(a->objectAtIndex(0), p2);
    EXPECT_EQ(a->lastObject(), p2);
    EXPECT_EQ(a->indexOfObject(p1), 1u);
    // The array goes from p2, p1, p2 to p1, p2.
    a->removeObject(p2);  // first occurrence only
    EXPECT_EQ(a->count(), 2u);
    EXPECT_EQ(a->objectAtIndex(0), p1);
    EXPECT_TRUE(a->containsObject(p2));
    a->removeObjectAtIndex(5);  // out of range: ignored
    EXPECT_EQ(a->objectAtIndex(5), nullptr);
    EXPECT_EQ(a->indexOfObject(Probe::make(3)), Array::npos);
    a->replaceObjectAtIndex(0, p2);
    // Only the pool's reference is left: the array released p1 when p2 took its slot.
    EXPECT_EQ(p1->retainCount(), 1u);
    a->removeAllObjects();
    EXPECT_EQ(p2->retainCount(), 1u);
    pool.drain();
    EXPECT_EQ(Probe::alive, 0);
}

// Removal shifts later elements down, so a loop over the array itself could skip some or run past
// the end. The copy keeps its own order and its own references, which also keeps a removed probe
// valid for the rest of its turn.
TEST(Array, RemovingWhileIteratingACopyIsSafe) {
    AutoreleasePool pool;
    Array* a = Array::create();
    // Without this the drain below would free the array along with its elements.
    a->retain();
    for (int i = 0; i < 6; ++i) a->addObject(Probe::make(i));
    pool.drain();  // the array is now the only owner of each element
    {
        // The copy belongs to this inner pool. Leaving the scope frees it and with it the probes
        // 0, 2 and 4, which is why exactly three are alive afterwards.
        AutoreleasePool inner;
        for (Ref* o : *Array::createWithArray(a)) {
            if (static_cast<Probe*>(o)->id % 2 == 0) a->removeObject(o);
        }
    }
    ASSERT_EQ(a->count(), 3u);
    EXPECT_EQ(a->at<Probe>(0)->id, 1);
    EXPECT_EQ(a->at<Probe>(2)->id, 5);
    EXPECT_EQ(Probe::alive, 3);
    a->release();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Dictionary, IteratesInInsertionOrderAndSettingAKeyAgainMovesItToTheEnd) {
    AutoreleasePool pool;
    Dictionary* d = Dictionary::create();
    Probe* old = Probe::make(1);
    d->setObject(Probe::make(0), "zeta");
    d->setObject(old, "alpha");
    d->setObject(Probe::make(2), "mid");
    d->setObject(Probe::make(3), "alpha");  // a later record: it comes last
    // Replacing the value dropped the dictionary's reference, leaving the pool's.
    EXPECT_EQ(old->retainCount(), 1u);
    std::vector<std::string> keys;
    std::vector<int> ids;
    for (const auto& e : *d) {
        keys.push_back(e.first);
        ids.push_back(static_cast<Probe*>(e.second)->id);
    }
    // Order was zeta, alpha, mid; setting alpha again takes it out of the middle and appends it.
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "mid", "alpha"}));
    EXPECT_EQ(ids, (std::vector<int>{0, 2, 3}));
    Array* boxed = d->allKeys();
    ASSERT_EQ(boxed->count(), 3u);
    EXPECT_EQ(boxed->at<String>(2)->getString(), "alpha");
    EXPECT_EQ(d->get<Probe>("mid")->id, 2);  // index still right after the move

    d->removeObjectForKey("zeta");
    EXPECT_EQ(d->objectForKey("zeta"), nullptr);
    EXPECT_EQ(d->get<Probe>("alpha")->id, 3);  // index still right after the shift
    EXPECT_EQ(d->keys(), (std::vector<std::string>{"mid", "alpha"}));
    // Setting null removes the key, so only "alpha" is left.
    d->setObject(nullptr, "mid");
    EXPECT_EQ(d->count(), 1u);
    pool.drain();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Dictionary, ReplacingAValueByWhatItOwnsOrByItselfKeepsBothAlive) {
    AutoreleasePool pool;
    Dictionary* d = Dictionary::create();
    d->retain();
    Probe* inner = Probe::make(7);
    Dictionary* outer = Dictionary::create();
    outer->setObject(inner, "inner");
    d->setObject(outer, "k");
    d->setObject(Probe::make(8), "other");
    pool.drain();  // only the dictionaries hold them now
    ASSERT_EQ(inner->retainCount(), 1u);
    // The new value must be retained before the old one is released. In the other order, releasing
    // `outer` would take the inner probe's count from 1 to 0 and a dead object would be stored.
    d->setObject(inner, "k");  // drops `outer`, the inner's only other owner
    EXPECT_EQ(d->get<Probe>("k")->id, 7);
    // The same order matters when a value replaces itself: releasing first would destroy it, and a
    // missing release would leave the count at 2.
    d->setObject(inner, "k");
    EXPECT_EQ(inner->retainCount(), 1u);
    EXPECT_EQ(d->keys(), (std::vector<std::string>{"other", "k"}));
    d->release();
    EXPECT_EQ(Probe::alive, 0);
}

// valueForKey gives a String even for a missing key or a value of another type, so callers can
// chain getString or intValue without a null check. The price is that a missing key looks like a
// blank text; use objectForKey to tell them apart.
TEST(Dictionary, ValueForKeyReadsTextAndAnswersTheEmptyTextOtherwise) {
    AutoreleasePool pool;
    Dictionary* d = Dictionary::create();
    d->setObject(String::create("Hello"), "text");
    d->setObject(Integer::create(5), "number");
    d->setObject(String::create(""), "blank");
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"text", "Hello"}, {"blank", ""}, {"missing", ""}, {"number", ""}, {"", ""}};
    for (const auto& c : cases) {
        const String* s = d->valueForKey(c.key);
        ASSERT_NE(s, nullptr) << c.key;
        EXPECT_EQ(s->getString(), c.text) << c.key;
        EXPECT_EQ(s->intValue(), 0) << c.key;
    }
    // A stored text is returned as the same object, not as a copy.
    EXPECT_EQ(d->valueForKey("text"), d->objectForKey("text"));
    IntDictionary* ints = IntDictionary::create();
    ints->setObject(String::create("12"), 4);
    EXPECT_EQ(ints->valueForKey(4)->intValue(), 12);
    EXPECT_EQ(ints->valueForKey(5)->getString(), "");
}

TEST(Dictionary, IntegerKeys) {
    AutoreleasePool pool;
    IntDictionary* d = IntDictionary::create();
    d->setObject(Integer::create(10), 3);
    d->setObject(Integer::create(20), -1);
    // This key needs more than 32 bits; cut to 32 it would become 0.
    d->setObject(Integer::create(30), 1LL << 40);
    EXPECT_EQ(d->get<Integer>(-1)->getValue(), 20);
    EXPECT_EQ(d->get<Integer>(1LL << 40)->getValue(), 30);
    EXPECT_EQ(d->objectForKey(4), nullptr);
    // Integer keys come back boxed as Int64, in insertion order and not sorted: -1 is second
    // although it is the smallest.
    Int64* second = d->allKeys()->at<Int64>(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getValue(), -1);
}

TEST(String, ConversionsReadLikeTheSystemLibraryAndClamp) {
    AutoreleasePool pool;
    struct Case {
        const char* text;
        int i;
        double d;
        bool b;
    };
    // Numbers are read from the front and the rest is ignored, so "3.75" is 3 as an int. The
    // boolean follows another rule: just the empty text, "0" and "false" are false here, so "abc"
    // is true although it reads as 0.
    const Case cases[] = {
        {"42", 42, 42.0, true},
        {"  -7xyz", -7, -7.0, true},
        {"3.75", 3, 3.75, true},
        {"", 0, 0.0, false},
        {"abc", 0, 0.0, true},
        {"0", 0, 0.0, false},
        {"false", 0, 0.0, false},
        {"99999999999", INT_MAX, 99999999999.0, true},
        {"-99999999999", INT_MIN, -99999999999.0, true},
    };
    for (const auto& c : cases) {
        String* s = String::create(c.text);
        EXPECT_EQ(s->intValue(), c.i) << c.text;
        EXPECT_DOUBLE_EQ(s->doubleValue(), c.d) << c.text;
        EXPECT_EQ(s->boolValue(), c.b) << c.text;
    }
    // A negative text clamps to 0 and does not wrap to a huge unsigned number.
    EXPECT_EQ(textToUInt("-5"), 0u);
    EXPECT_EQ(textToUInt("99999999999"), UINT_MAX);
    EXPECT_EQ(textToInt64("123456789012"), 123456789012LL);
    EXPECT_EQ(textToInt(nullptr), 0);
    EXPECT_EQ(String::createWithFormat("%s-%03d", "x", 7)->getString(), "x-007");
    // 1e39 lies above the largest float, about 3.4e38, so it reads as infinity.
    EXPECT_FLOAT_EQ(String::create("1e39")->floatValue(), HUGE_VALF);
}

TEST(Geometry, PointFromText) {
    struct Case {
        const char* text;
        Point expected;
    };
    // A point needs braces around exactly two numbers, with spaces allowed. Anything else gives
    // the zero point as a whole: "{160}" does not keep its 160.
    const Case cases[] = {
        {"{160, 240}", {160, 240}}, {"{-1.5,2}", {-1.5f, 2}},
        {"{ 0 , 7 }", {0, 7}},      {"160, 240", {0, 0}},
        {"{160}", {0, 0}},          {"{1, 2, 3}", {0, 0}},
        {"{a, b}", {0, 0}},         {"", {0, 0}},
        {"{1, 2", {0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(pointFromString(c.text), c.expected) << c.text;
    EXPECT_EQ(rectFromString("{{1, 2}, {30, 40}}"), Rect(1, 2, 30, 40));
    EXPECT_EQ(sizeFromString("{30, 40}"), Size(30, 40));
}

}  // namespace
