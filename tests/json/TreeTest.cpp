/*
 * Exercises the value tree behind a document: type codes, conversions, lookups, linking, copying,
 * removal, traversal and checked integer conversion. Trees come from parsed text or from values
 * made with new and handed to a container, which then owns them, and many checks print the Root to
 * compare structure and order at once. messageOf and throwsExactly wrap a call to tell JsonNull,
 * thrown for a wrong kind, missing member or bad index, from the plain JsonError of refused links
 * and Root accessors.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "JsonTestUtil.h"
#include "json/cwjson.h"

using jsontest::parseExact;

namespace {

// Returns an empty string when nothing is thrown, so a match with a real message also proves that
// the call threw. The text is copied into the result before the exception object goes away.
std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const cwjson::JsonError& e) {
        return e.what();
    }
    return "";
}

// A handler for E also accepts types derived from E. False covers both a different exception and
// none at all, so callers that expect false compare messageOf as well to show that something was
// thrown.
template <class E>
bool throwsExactly(const std::function<void()>& f) {
    try {
        f();
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}

TEST(JsonTree, TypeCodes) {
    cwjson::Root root;
    parseExact(root, "[{},[],\"s\",1,true,null]");
    const cwjson::Array& array = root.getArray();
    EXPECT_EQ(root.getType(), 0);
    const std::vector<int> codes = {1, 2, 3, 4, 5, 6};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(array.getValue(i).getType(), codes[i]);
        EXPECT_EQ(array.getValue(i).isNull(), codes[i] == 6);
    }
}

TEST(JsonTree, ConversionsToAnotherKindThrowJsonNull) {
    cwjson::Root root;
    parseExact(root, "[{},[],\"s\",1,true,null]");
    const cwjson::Array& array = root.getArray();
    using Convert = std::function<void(const cwjson::Value&)>;
    // The rows follow the order of the array's elements, so conversion c fits element kind just
    // when c == kind. The null at index 5 has no row and must fail all five.
    const std::vector<std::pair<Convert, std::string>> conversions = {
        {[](const cwjson::Value& v) { v.toObject(); }, "value is not an object"},
        {[](const cwjson::Value& v) { v.toArray(); }, "value is not an array"},
        {[](const cwjson::Value& v) { v.toString(); }, "value is not a string"},
        {[](const cwjson::Value& v) { v.toNumber(); }, "value is not a number"},
        {[](const cwjson::Value& v) { v.toBoolean(); }, "value is not a boolean"},
    };
    for (std::size_t kind = 0; kind < 6; ++kind) {
        const cwjson::Value& value = array.getValue(kind);
        for (std::size_t c = 0; c < conversions.size(); ++c) {
            auto call = [&] { conversions[c].first(value); };
            if (c == kind) {
                EXPECT_NO_THROW(call());
            } else {
                EXPECT_TRUE(throwsExactly<cwjson::JsonNull>(call)) << kind << "/" << c;
                EXPECT_EQ(messageOf(call), conversions[c].second);
            }
        }
    }
    // The non-const overloads behave alike and return the value itself.
    cwjson::Value& first = root.getArray().getValue(0);
    // Comparing addresses shows that the conversion returns a reference to the same value, not a
    // copy, so writes through it reach the tree.
    EXPECT_EQ(&first.toObject(), &first);
    EXPECT_TRUE(throwsExactly<cwjson::JsonNull>([&] { first.toArray(); }));
}

TEST(JsonTree, RootAccessorsThrowPlainJsonError) {
    cwjson::Root empty;
    cwjson::Root array;
    parseExact(array, "[]");
    cwjson::Root object;
    parseExact(object, "{}");
    for (cwjson::Root* root : {&empty, &array}) {
        auto call = [root] { root->getObject(); };
        EXPECT_EQ(messageOf(call), "value is not an object");
        EXPECT_FALSE(throwsExactly<cwjson::JsonNull>(call));
    }
    for (cwjson::Root* root : {&empty, &object}) {
        auto call = [root] { root->getArray(); };
        EXPECT_EQ(messageOf(call), "value is not an array");
        EXPECT_FALSE(throwsExactly<cwjson::JsonNull>(call));
    }
}

TEST(JsonTree, ObjectLookups) {
    cwjson::Root root;
    parseExact(root, "{\"n\":2.5,\"s\":\"x\",\"dup\":1,\"dup\":2}");
    cwjson::Object& object = root.getObject();
    EXPECT_EQ(object.getNumber("n").getValue(), 2.5);
    EXPECT_EQ(object.getString("s").getValue(), "x");
    EXPECT_EQ(object.getNumber("dup").getValue(), 1);

    auto missing = [&] { object.getValue("k"); };
    EXPECT_TRUE(throwsExactly<cwjson::JsonNull>(missing));
    EXPECT_EQ(messageOf(missing), "value not found: k");
    // The typed getters find the member first and convert it afterwards, so a member of the wrong
    // kind gives the conversion's message, not "value not found".
    EXPECT_EQ(messageOf([&] { object.getNumber("s"); }), "value is not a number");
    EXPECT_EQ(messageOf([&] { object.getString("n"); }), "value is not a string");

    EXPECT_TRUE(cwjsonUtil::doesKeyExist(object, "n"));
    EXPECT_FALSE(cwjsonUtil::doesKeyExist(object, "k"));
    EXPECT_FALSE(cwjsonUtil::doesKeyExist(object, "N"));
}

TEST(JsonTree, SettingAMemberAgainReplacesItInPlace) {
    cwjson::Root root;
    auto* object = new cwjson::Object();
    // The Root takes over the object made with new, so the test does not delete it; the raw
    // pointer stays valid for editing while the tree holds it.
    root.linkValue(object);
    object->setNumber("a", 1);
    object->setString("b", "two");
    object->setBoolean("c", true);
    object->setString("a", std::string("one"));
    object->setNull("b");
    // By now a, b and c have each changed kind, yet they keep their order and the count stays at
    // 3.
    object->createArray("c").pushNumber(3);
    EXPECT_EQ(root.printToString(false), "{\"a\":\"one\",\"b\":null,\"c\":[3]}");
    EXPECT_EQ(object->getChildCount(), 3u);

    object->createObject("a").setNumber("x", 1);
    object->removeValue("b");
    object->removeValue("missing");
    EXPECT_EQ(root.printToString(false), "{\"a\":{\"x\":1},\"c\":[3]}");

    cwjson::Root other;
    parseExact(other, "{\"deep\":[1,{\"z\":true}]}");
    object->setValue("c", other.getObject());
    // Passing a Root stores a copy of its content, since a Root itself cannot be a member; r ends
    // up with the same object as c.
    object->setValue("r", other);
    EXPECT_EQ(
        root.printToString(false),
        "{\"a\":{\"x\":1},\"c\":{\"deep\":[1,{\"z\":true}]},\"r\":{\"deep\":[1,{\"z\":true}]}}");
    // Copies: changing the source leaves them alone.
    other.getObject().setNumber("deep", 0);
    EXPECT_EQ(object->getValue("c").toObject().getValue("deep").getType(), cwjson::TypeArray);
}

TEST(JsonTree, LinkingRefusesValuesOwnedElsewhereOrContainingTheContainer) {
    cwjson::Root root;
    parseExact(root, "{\"a\":{\"b\":[1]},\"c\":2}");
    cwjson::Object& object = root.getObject();
    cwjson::Value& c = object.getValue("c");
    cwjson::Object& a = object.getValue("a").toObject();
    cwjson::Array& b = a.getValue("b").toArray();

    // c already belongs to the outer object. A second link would give it two owners, so it is
    // refused and the tree must print unchanged afterwards.
    auto linked = [&] { a.linkValue("again", &c); };
    EXPECT_EQ(messageOf(linked), "value is already linked to JSON object");
    EXPECT_FALSE(throwsExactly<cwjson::JsonNull>(linked));
    // The safe form must not destroy a value another container owns.
    EXPECT_THROW(a.linkValueSafe("again", &c), cwjson::JsonError);
    EXPECT_THROW(b.linkValueSafe(&c), cwjson::JsonError);
    EXPECT_THROW(root.linkValue(&c), cwjson::JsonError);
    EXPECT_EQ(root.printToString(false), "{\"a\":{\"b\":[1]},\"c\":2}");

    // A detached container cannot take itself or an ancestor.
    auto* loose = new cwjson::Object();
    cwjson::Object& inner = loose->createObject("inner");
    // loose contains inner, so destroying it on refusal would also destroy the container being
    // called. It has to survive both refusals, because it is linked below.
    EXPECT_THROW(inner.linkValueSafe("up", loose), cwjson::JsonError);
    EXPECT_THROW(loose->linkValueSafe("self", loose), cwjson::JsonError);
    object.linkValue("loose", loose);
    EXPECT_EQ(root.printToString(false), "{\"a\":{\"b\":[1]},\"c\":2,\"loose\":{\"inner\":{}}}");

    // A null value is ignored; a document cannot become a member.
    object.linkValue("null", nullptr);
    EXPECT_FALSE(cwjsonUtil::doesKeyExist(object, "null"));
    auto* doc = new cwjson::Root();
    EXPECT_THROW(object.linkValueSafe("doc", doc), cwjson::JsonError);  // destroyed
}

TEST(JsonTree, ArrayLinkModes) {
    cwjson::Root root;
    parseExact(root, "[0,1,2]");
    cwjson::Array& array = root.getArray();
    // Append ignores the index 99 and gives [0,1,2,3]. Insert at 0 puts "first" in front, Insert
    // at 3 puts "before2" ahead of the 2, which has moved to index 3, and Replace at 1 swaps the 0
    // for true.
    array.linkValueSafe(new cwjson::Number(3), 99, cwjson::Array::Append);
    array.linkValueSafe(new cwjson::String("first"), 0, cwjson::Array::Insert);
    array.linkValueSafe(new cwjson::String("before2"), 3, cwjson::Array::Insert);
    array.linkValueSafe(new cwjson::Boolean(true), 1, cwjson::Array::Replace);
    array.pushNumber(4);
    EXPECT_EQ(root.printToString(false), "[\"first\",true,1,\"before2\",2,3,4]");
    EXPECT_EQ(array.getChildCount(), 7u);

    // The array has 7 children, so index 7 is the first invalid one. Insert refuses it too, which
    // means adding at the end takes Append. The lambdas run twice below, so the linking ones make
    // a new Null per run.
    const std::vector<std::function<void()>> outOfRange = {
        [&] { array.getValue(7); },
        [&] { array.getObject(100); },
        [&] { array.removeValue(7); },
        // The value offered is destroyed when refused (leak checking sees it).
        [&] { array.linkValueSafe(new cwjson::Null(), 7, cwjson::Array::Insert); },
        [&] { array.linkValueSafe(new cwjson::Null(), 7, cwjson::Array::Replace); },
    };
    for (const auto& call : outOfRange) {
        EXPECT_TRUE(throwsExactly<cwjson::JsonNull>(call));
        EXPECT_EQ(messageOf(call), "index out of range");
    }
    EXPECT_THROW(array.linkValueSafe(new cwjson::Null(), 0, 7), cwjson::JsonError);

    array.removeValue(0);
    array.removeValue(5);
    EXPECT_EQ(root.printToString(false), "[true,1,\"before2\",2,3]");
    cwjson::Value* first = array.getFirstChild();
    cwjson::Value* last = array.getLastChild();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(first->getPrev(), nullptr);
    EXPECT_EQ(last->getNext(), nullptr);
    EXPECT_EQ(array.getValue(4).getParent(), &array);
}

TEST(JsonTree, CloneIsDeepAndIndependent) {
    cwjson::Root root;
    parseExact(root, "{\"a\":[1,{\"b\":\"c\"}],\"d\":null,\"e\":false}");
    std::unique_ptr<cwjson::Value> copy(root.clone());
    auto& copyRoot = static_cast<cwjson::Root&>(*copy);
    EXPECT_EQ(copyRoot.printToString(false), root.printToString(false));
    copyRoot.getObject().getValue("a").toArray().getObject(1).setString("b", "changed");
    EXPECT_EQ(root.printToString(false), "{\"a\":[1,{\"b\":\"c\"}],\"d\":null,\"e\":false}");

    std::unique_ptr<cwjson::Value> member(root.getObject().getValue("a").clone());
    // A copied member keeps its name but has no parent, so the caller owns it; here the unique_ptr
    // frees it.
    EXPECT_EQ(member->getName(), "a");
    EXPECT_EQ(member->getParent(), nullptr);
    EXPECT_FALSE(member->isLinked());

    cwjson::Root target;
    target.setValue(root.getObject().getValue("a"));
    EXPECT_EQ(target.printToString(false), "[1,{\"b\":\"c\"}]");
    target.setValue(root);
    EXPECT_EQ(target.printToString(false), root.printToString(false));
}

TEST(JsonTree, VeryDeepProgrammaticTreesCopyAndDestroyWithoutRecursion) {
    // Far deeper than the reader allows: copying and destroying must not use
    // the call stack per level.
    auto* top = new cwjson::Array();
    cwjson::Array* level = top;
    // level moves down to the newest array while top keeps the outermost. The result is 200001
    // nested arrays, so the walk below takes 200000 steps between arrays and one more to the
    // number, which has no children and ends it.
    for (int i = 0; i < 200000; ++i) {
        auto* next = new cwjson::Array();
        level->linkValueSafe(next);
        level = next;
    }
    level->pushNumber(1);
    std::unique_ptr<cwjson::Value> copy(top->clone());
    const cwjson::Value* walk = copy.get();
    int depth = 0;
    while (walk->getFirstChild()) {
        walk = walk->getFirstChild();
        ++depth;
    }
    EXPECT_EQ(depth, 200001);
    EXPECT_EQ(walk->toNumber().getValue(), 1);
    // Destroys the original while the copy is still alive; the copy goes when its unique_ptr
    // leaves scope, so the deep teardown runs twice.
    delete top;
}

TEST(JsonTree, DeletingALinkedValueUnlinksIt) {
    cwjson::Root root;
    parseExact(root, "[1,2,3]");
    // Destroying a linked value has to detach it first, so that 1 and 3 become neighbours and the
    // count drops; otherwise the array would keep a dangling pointer.
    delete &root.getArray().getValue(1);
    EXPECT_EQ(root.printToString(false), "[1,3]");
    EXPECT_EQ(root.getArray().getChildCount(), 2u);
}

// Records every call, to check the traversal order and early stop.
class Recorder : public cwjson::Visitor {
public:
    explicit Recorder(int stopAfterScalars) : stopAfter_(stopAfterScalars) {}
    using cwjson::Visitor::visit;
    std::string log;
    // Returning false keeps the children out of the log, but exit still runs, so such a container
    // logs as <skip>.
    bool enter(const cwjson::Value& v) override {
        log += "<" + v.getName();
        return v.getName() != "skip";
    }
    bool exit(const cwjson::Value&) override {
        log += ">";
        return true;
    }
    bool visit(const cwjson::Number& v) override {
        return scalar(std::to_string(int(v.getValue())));
    }
    bool visit(const cwjson::String& v) override { return scalar(v.getValue()); }
    bool visit(const cwjson::Boolean&) override { return scalar("b"); }
    bool visit(const cwjson::Null&) override { return scalar("n"); }

private:
    // Returns false for the one scalar whose number equals stopAfter_ and true again for later
    // ones. With -1 the count, which starts at 1 and grows, does not match and the traversal runs
    // through.
    bool scalar(const std::string& s) {
        log += s;
        return ++seen_ != stopAfter_;
    }
    int stopAfter_;
    int seen_ = 0;
};

TEST(JsonTree, TraversalVisitsInOrderAndStops) {
    cwjson::Root root;
    parseExact(root, "{\"a\":[1,\"s\",true,null],\"skip\":[9],\"c\":{\"d\":2}}");
    Recorder all(-1);
    // The first '<' is the unnamed outer object; the Root adds no mark of its own. The 9 is
    // missing because enter refused its array.
    EXPECT_TRUE(root.traverse(all));
    EXPECT_EQ(all.log, "<<a1sbn><skip><c2>>");
    // A false result stops the container's remaining children, not the outer ones.
    Recorder stop(2);
    // "s" is the second scalar, so true and null are left out, while the 2 in c is still visited.
    root.traverse(stop);
    EXPECT_EQ(stop.log, "<<a1s><skip><c2>>");
}

// Whether a value fits is judged after dropping the fraction: 7.9 counts as 7, and -0.5 as 0,
// which even unsigned can hold.
struct IntegerCase {
    double value;
    bool fitsInt;
    bool fitsUnsigned;
};

TEST(JsonTree, CheckedIntegerConversion) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<IntegerCase> cases = {
        {0, true, true},
        {-0.0, true, true},
        {7.9, true, true},
        {-0.5, true, true},
        {-1, true, false},
        {2147483647.0, true, true},
        {2147483648.0, false, true},
        {-2147483648.0, true, false},
        {-2147483649.0, false, false},
        {3e9, false, true},
        {4294967295.0, false, true},
        {4294967296.0, false, false},
        {1e300, false, false},
        {inf, false, false},
        {-inf, false, false},
        {std::numeric_limits<double>::quiet_NaN(), false, false},
    };
    for (const auto& c : cases) {
        int i = 0;
        unsigned u = 0;
        EXPECT_EQ(cwjson::tryToInteger(c.value, i), c.fitsInt) << c.value;
        EXPECT_EQ(cwjson::tryToInteger(c.value, u), c.fitsUnsigned) << c.value;
        if (c.fitsInt) {
            // The cast is made just for values expected to fit, since converting an out-of-range
            // double to int is undefined behaviour.
            EXPECT_EQ(i, static_cast<int>(c.value));
        } else {
            EXPECT_EQ(messageOf([&] { cwjson::toInteger<int>(c.value); }), "number out of range");
        }
    }
    std::int64_t big = 0;
    EXPECT_TRUE(cwjson::tryToInteger(9007199254740992.0, big));
    EXPECT_EQ(big, 9007199254740992LL);
    // This is 2^63, one above the largest int64_t. That maximum rounds up to 2^63 as a double, so
    // a check of the form value > max would let this one in.
    EXPECT_FALSE(cwjson::tryToInteger(9223372036854775808.0, big));
    cwjson::Root root;
    parseExact(root, "[\"5\"]");
    // A Value is converted to a number first, so the string "5" fails as the wrong kind and its
    // digits are not read.
    EXPECT_THROW(cwjson::toInteger<int>(root.getArray().getValue(0)), cwjson::JsonNull);
}

TEST(JsonTree, ReadValuesCanBeRemovedReplacedAndOutliveTheirNeighbours) {
    // Enough elements to span many allocation chunks; leak checking confirms
    // every chunk is given back.
    std::string text = "[";
    for (int i = 0; i < 5000; ++i) text += (i ? ",{\"i\":" : "{\"i\":") + std::to_string(i) + "}";
    text += "]";
    std::unique_ptr<cwjson::Value> survivor;
    {
        cwjson::Root root;
        parseExact(root, text);
        cwjson::Array& array = root.getArray();
        // The array shrinks as i grows, so the loop removes the original elements 0, 2, 4 and so
        // on. Afterwards index k holds original 2k + 1: index 1249 holds 2499 and index 2499 holds
        // 4999.
        for (std::size_t i = 0; i < 2500; ++i) array.removeValue(i);  // every other one
        array.getObject(0).setNumber("i", -1);
        survivor.reset(array.getValue(1249).clone());
        EXPECT_EQ(array.getChildCount(), 2500u);
        EXPECT_EQ(array.getObject(2499).getNumber("i").getValue(), 4999);
        parseExact(root, "[true]");
        EXPECT_EQ(root.printToString(false), "[true]");
    }
    // The Root is gone by now, so this read works just because the clone shares nothing with the
    // tree it came from.
    EXPECT_EQ(survivor->toObject().getNumber("i").getValue(), 2499);
}

}  // namespace
