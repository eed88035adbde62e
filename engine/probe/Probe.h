#pragma once

// Finding nodes and touching them as a finger would: for screen tests and the
// desktop host's scripted runs. No test framework, no drawing backend.
//
// Finding. Nodes are found by their integer tags, the way the screens find
// their own children again:
//
//     Node* key = probe::findByTagPath(scene, {kKeyboardTag, 12});
//
// Each tag of a path is looked for among the descendants of the node the
// previous tag found, nearest level first, so untagged containers in between
// need not be named. `findByText` finds a label (or a button by its title).
//
// Where things are. Positions are world points (design points, y up):
// `worldPosition` is where the node's anchor lands, `worldCentre` the centre
// of its content box, the point a finger aims at. `isShown` is true when the
// node and every ancestor are visible and the top ancestor is the running
// scene.
//
// Touching. `Input` queues touches in frame pixels through the director's
// show-all mapping, so they reach the nodes exactly as the platform's would,
// and steps one frame after every touch event (through the step function,
// one 1/60 s director frame by default):
//
//     probe::Input input;
//     input.tap(button);                                 // 2 frames
//     input.drag({{160, 100}, {160, 300}}, 0.5f);        // press, 30 moves, release
//     input.flick({160, 100}, {0, 1500});                // 0.1 s at 1500 points/s
//     int id = input.press(row); input.moveBy(id, {0, 40}); input.cancel(id);
//
// The back key. The engine has no key input: the embedding code says what
// the back key does (`setBackKeyHandler`) and `Input::back` presses it.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace stage {

class Director;
class Node;

namespace probe {

// --- finding ---
// The nearest descendant of root (root itself excluded) with the tag: the
// shallowest level first, then child order; none when absent.
Node* findByTag(Node* root, int tag);
// Each tag searched below the previous find; none when any step fails.
Node* findByTagPath(Node* root, const std::vector<int>& tags);
// Every node of the subtree (root included) that satisfies the predicate,
// depth first in child order.
std::vector<Node*> findAll(Node* root, const std::function<bool(Node*)>& predicate);
Node* findFirst(Node* root, const std::function<bool(Node*)>& predicate);
// The first label whose text, or button whose current title, is `text`.
Node* findByText(Node* root, const std::string& text);

// --- reading ---
// A label's text, a button's current title, else empty.
std::string textOf(const Node* node);
bool hasText(const Node* node);
// Visible with every ancestor, and hanging from the director's running scene.
bool isShown(const Node* node, const Director* director = nullptr);
Point worldPosition(const Node* node);
Point worldCentre(const Node* node);
// The content box as an axis-aligned world rectangle.
Rect worldBox(const Node* node);
// The tree below root, one node a line: class, tag, position, size, scale,
// visibility, opacity and text; for failure messages.
std::string dumpTree(const Node* root, int maxDepth = 32);

// --- the back key ---
// What pressing the back key does; answers whether the game handled it.
void setBackKeyHandler(std::function<bool()> handler);
// False when no handler is set.
bool pressBackKey();

// --- touching ---
class Input {
public:
    // `stepFrame` runs one frame; empty: the director's mainLoop(1/60).
    explicit Input(std::function<void()> stepFrame = {});

    static constexpr float kFrame = 1.0f / 60.0f;

    // Single events, each followed by one frame. Points are world points;
    // the node forms aim at worldCentre. press answers the finger's id.
    int press(const Point& world);
    int press(const Node* node) { return press(worldCentre(node)); }
    void moveTo(int id, const Point& world);
    void moveBy(int id, const Point& delta);
    void release(int id);  // where the finger last was
    void releaseAt(int id, const Point& world);
    void cancel(int id);
    // The same in frame pixels (y down), as a platform reports them.
    int pressPixel(const Point& pixel);
    void movePixel(int id, const Point& pixel);
    void releasePixel(int id, const Point& pixel);

    // Press, one frame, release, one frame.
    void tap(const Point& world);
    void tap(const Node* node) { tap(worldCentre(node)); }
    // Presses at the path's first point, moves along the path at constant
    // speed one step per frame for `seconds` (at least one step), releases
    // at its last point (or keeps the finger down with `keepDown`, answering
    // its id). A one-point path holds still.
    int drag(const std::vector<Point>& path, float seconds, bool keepDown = false);
    // A quick straight drag: `velocity` points per second for 0.1 s, then
    // lifted without a pause.
    void flick(const Point& from, const Point& velocity);
    void flick(const Node* node, const Point& velocity) { flick(worldCentre(node), velocity); }
    // Presses the back key (setBackKeyHandler), then one frame.
    bool back();

    // Fingers down now.
    std::size_t fingersDown() const { return where_.size(); }
    Point lastPoint(int id) const;
    void step();

private:
    Point toPixel(const Point& world) const;
    std::function<void()> stepFrame_;
    std::map<int, Point> where_;  // world points
    int nextId_ = 1;
};

}  // namespace probe
}  // namespace stage
