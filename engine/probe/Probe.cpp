/*
 * Searches and describes a node tree and drives the running director with synthetic touches. The
 * queries walk the tree on each call and keep nothing. Input keeps the last world position of each
 * finger that is down, turns positions into pixels, queues them with the director and then
 * advances one frame per event, so the effects of one event can be seen before the next. Drags,
 * taps and flicks are all built from press, moveTo and release.
 */
#include "probe/Probe.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <typeinfo>

#include "base/Log.h"
#include "core/Control.h"
#include "core/Director.h"
#include "core/Label.h"
#include "core/Layer.h"
#include "core/Node.h"

namespace stage {
namespace probe {

namespace {

// A function-local static is constructed on first use, so a handler can be set even during static
// initialisation elsewhere.
std::function<bool()>& backKeyHandler() {
    static std::function<bool()> handler;
    return handler;
}

// Gives the object's dynamic type; `node` must not be null. The test on rfind is a prefix check,
// and "stage::" is 7 characters, so "stage::Node" becomes "Node".
std::string className(const Node* node) {
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : mangled;
    // The demangler allocates its result with malloc. On failure this is null, which free accepts.
    std::free(plain);
    if (out.rfind("stage::", 0) == 0) out = out.substr(7);
    return out;
}

// Parent before children, in child order. The child lists are walked directly, so the predicate
// must not add or remove nodes.
void collect(Node* node, const std::function<bool(Node*)>& predicate, std::vector<Node*>& out) {
    if (predicate(node)) out.push_back(node);
    for (Node* child : node->getChildren()) collect(child, predicate, out);
}

void dump(const Node* node, int depth, int maxDepth, std::string& out) {
    char line[320];
    const Point p = node->getPosition();
    const Size s = node->getContentSize();
    // The "%*s" with an empty string prints depth * 2 spaces. snprintf cuts anything beyond 319
    // characters, so a very long class name shortens the line instead of overrunning it.
    std::snprintf(line, sizeof line, "%*s%s tag=%d pos=(%.1f,%.1f) size=(%.1fx%.1f)", depth * 2, "",
                  className(node).c_str(), node->getTag(), p.x, p.y, s.width, s.height);
    out += line;
    // Scale, rotation, visibility and opacity are printed only when they differ from the usual
    // values, to keep the lines short.
    if (node->getScaleX() != 1 || node->getScaleY() != 1) {
        std::snprintf(line, sizeof line, " scale=(%.3f,%.3f)", node->getScaleX(),
                      node->getScaleY());
        out += line;
    }
    if (node->getRotation() != 0) {
        std::snprintf(line, sizeof line, " rot=%.1f", node->getRotation());
        out += line;
    }
    if (!node->isVisible()) out += " hidden";
    if (node->getOpacity() != 255) out += " opacity=" + std::to_string(node->getOpacity());
    if (hasText(node)) out += " text=\"" + textOf(node) + "\"";
    out += "\n";
    // The limit is inclusive: with maxDepth 0 the root is printed, and an indented "..." stands
    // for its children if it has any.
    if (depth >= maxDepth) {
        if (!node->getChildren().empty())
            out += std::string(std::size_t(depth) * 2 + 2, ' ') + "...\n";
        return;
    }
    for (const Node* child : node->getChildren()) dump(child, depth + 1, maxDepth, out);
}

}  // namespace

// Goes level by level, so a child with the tag is found before a grandchild with it. The root
// itself is not tested.
Node* findByTag(Node* root, int tag) {
    if (!root) return nullptr;
    std::deque<Node*> level(root->getChildren().begin(), root->getChildren().end());
    while (!level.empty()) {
        Node* n = level.front();
        level.pop_front();
        if (n->getTag() == tag) return n;
        for (Node* child : n->getChildren()) level.push_back(child);
    }
    return nullptr;
}

// Each tag is searched in the whole subtree of the previous match, so the path may skip levels. It
// does not go back: for {5, 9} only the first 5 found is searched for a 9. No tags gives the root.
Node* findByTagPath(Node* root, const std::vector<int>& tags) {
    Node* at = root;
    for (int tag : tags) {
        at = findByTag(at, tag);
        if (!at) return nullptr;
    }
    return at;
}

std::vector<Node*> findAll(Node* root, const std::function<bool(Node*)>& predicate) {
    std::vector<Node*> out;
    if (root) collect(root, predicate, out);
    return out;
}

// Goes depth first and tests the root too, unlike findByTag; a deep match under the first child
// beats a direct second child.
Node* findFirst(Node* root, const std::function<bool(Node*)>& predicate) {
    if (!root) return nullptr;
    if (predicate(root)) return root;
    for (Node* child : root->getChildren()) {
        if (Node* found = findFirst(child, predicate)) return found;
    }
    return nullptr;
}

Node* findByText(Node* root, const std::string& text) {
    // hasText is needed because textOf also returns an empty string for nodes without text, which
    // would otherwise match a search for "".
    return findFirst(root, [&](Node* n) { return hasText(n) && textOf(n) == text; });
}

bool hasText(const Node* node) {
    return dynamic_cast<const LabelProtocol*>(node) || dynamic_cast<const ControlButton*>(node);
}

std::string textOf(const Node* node) {
    if (auto* label = dynamic_cast<const LabelProtocol*>(node)) return label->getString();
    if (auto* button = dynamic_cast<const ControlButton*>(node)) return button->getCurrentTitle();
    return {};
}

// Requires the node and all its ancestors to be visible and the topmost one to be the running
// scene, so a detached subtree is not shown. Position and opacity play no part.
bool isShown(const Node* node, const Director* director) {
    if (!node) return false;
    if (!director) director = Director::sharedDirector();
    const Node* top = node;
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        top = n;
    }
    return top == director->getRunningScene();
}

Point worldPosition(const Node* node) {
    return node ? node->convertToWorldSpaceAR(Point()) : Point();
}

Point worldCentre(const Node* node) {
    if (!node) return Point();
    const Size s = node->getContentSize();
    // The middle in the node's own space, (50, 20) for a 100 by 40 node, is converted, so scaling
    // and rotation are taken into account.
    return node->convertToWorldSpace(Point(s.width / 2, s.height / 2));
}

Rect worldBox(const Node* node) {
    if (!node) return Rect();
    const Size s = node->getContentSize();
    return node->nodeToWorldTransform().applyToRect(Rect(0, 0, s.width, s.height));
}

std::string dumpTree(const Node* root, int maxDepth) {
    std::string out;
    if (root) dump(root, 0, maxDepth, out);
    return out;
}

// Replaces the previous handler; passing an empty function removes it, after which pressBackKey
// logs and returns false.
void setBackKeyHandler(std::function<bool()> handler) {
    backKeyHandler() = std::move(handler);
}

bool pressBackKey() {
    const auto& handler = backKeyHandler();
    if (!handler) {
        log("probe: the back key has no handler");
        return false;
    }
    return handler();
}

// --- touching ---

Input::Input(std::function<void()> stepFrame) : stepFrame_(std::move(stepFrame)) {}

// Without a frame function from the constructor, it runs the director's main loop for one kFrame.
void Input::step() {
    if (stepFrame_) {
        stepFrame_();
    } else {
        Director::sharedDirector()->mainLoop(kFrame);
    }
}

Point Input::toPixel(const Point& world) const {
    return Director::sharedDirector()->convertToUI(world);
}

// An id that is not down gives a default Point, and moveBy would then count from there.
Point Input::lastPoint(int id) const {
    auto it = where_.find(id);
    return it == where_.end() ? Point() : it->second;
}

// Each press takes a fresh id, so several fingers can be down at once. The frame has already run
// when the id is returned.
int Input::press(const Point& world) {
    const int id = nextId_++;
    where_[id] = world;
    Director::sharedDirector()->queueTouch(TouchPhase::Began, id, toPixel(world));
    step();
    return id;
}

void Input::moveTo(int id, const Point& world) {
    where_[id] = world;
    Director::sharedDirector()->queueTouch(TouchPhase::Moved, id, toPixel(world));
    step();
}

void Input::moveBy(int id, const Point& delta) {
    moveTo(id, lastPoint(id) + delta);
}

void Input::releaseAt(int id, const Point& world) {
    where_.erase(id);
    Director::sharedDirector()->queueTouch(TouchPhase::Ended, id, toPixel(world));
    step();
}

void Input::release(int id) {
    // lastPoint returns a copy, so the position survives releaseAt erasing its entry.
    releaseAt(id, lastPoint(id));
}

void Input::cancel(int id) {
    // Read before the erase below, which would lose it.
    const Point at = lastPoint(id);
    where_.erase(id);
    Director::sharedDirector()->queueTouch(TouchPhase::Cancelled, id, toPixel(at));
    step();
}

int Input::pressPixel(const Point& pixel) {
    // Pixel input is converted to world space first, so where_ holds one kind of coordinate and
    // both kinds of call can be mixed for one finger.
    return press(Director::sharedDirector()->convertToGL(pixel));
}

void Input::movePixel(int id, const Point& pixel) {
    moveTo(id, Director::sharedDirector()->convertToGL(pixel));
}

void Input::releasePixel(int id, const Point& pixel) {
    releaseAt(id, Director::sharedDirector()->convertToGL(pixel));
}

void Input::tap(const Point& world) {
    // Begin and end fall in separate frames.
    release(press(world));
}

// Moves at constant speed along the whole path, however its points are spaced. It runs one frame
// for the press, one per step and one for the release unless keepDown is set; then the caller must
// end the touch with the returned id.
int Input::drag(const std::vector<Point>& path, float seconds, bool keepDown) {
    if (path.empty()) return 0;
    const int id = press(path.front());
    // Distance travelled on reaching each point: (0, 0), (30, 0), (30, 10) gives 0, 30, 40.
    std::vector<float> along{0};
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Point d = path[i] - path[i - 1];
        along.push_back(along.back() + std::sqrt(d.x * d.x + d.y * d.y));
    }
    const float total = along.back();
    // At least one step, so even a zero duration produces a move to the end.
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
    std::size_t segment = 1;
    for (int k = 1; k <= steps; ++k) {
        // The last step uses the end point itself, free of rounding. A path without length stays
        // on this point for every step.
        Point at = path.back();
        if (total > 0 && k < steps) {
            // With total 40 and 4 steps, step 1 wants 10 and lands on (10, 0), and step 3 wants 30
            // and lands on the corner (30, 0). The wanted distance only grows, so `segment` never
            // has to move back.
            const float want = total * static_cast<float>(k) / static_cast<float>(steps);
            while (segment + 1 < path.size() && along[segment] < want) ++segment;
            const float length = along[segment] - along[segment - 1];
            // Repeated points make a segment of length 0, which must not be divided by.
            const float t = length > 0 ? (want - along[segment - 1]) / length : 1.0f;
            at = path[segment - 1] + (path[segment] - path[segment - 1]) * t;
        }
        moveTo(id, at);
    }
    if (!keepDown) release(id);
    return id;
}

void Input::flick(const Point& from, const Point& velocity) {
    // Covering a tenth of the velocity in 0.1 seconds gives that speed: (600, 0) moves 60 points
    // to the right.
    drag({from, from + velocity * 0.1f}, 0.1f);
}

bool Input::back() {
    const bool handled = pressBackKey();
    // Runs a frame after the handler so that its changes take effect, whether or not it handled
    // the key.
    step();
    return handled;
}

}  // namespace probe
}  // namespace stage
