/*
 * Routes touches to registered delegates in priority order and remembers which delegate claimed
 * which touch. Callbacks may register, remove or reprioritise delegates, or dispatch again, while
 * the handler list is being walked. For that reason handlers_ keeps its size and order during a
 * dispatch: removals only set a flag, additions wait in toAdd_, and applyPending merges both when
 * the outermost dispatch ends. Live touches are retained in touches_ from their begin until their
 * end or cancel.
 */
#include "core/Touch.h"

#include <algorithm>

#include "base/Log.h"

namespace stage {

// All three locations start equal, so the delta is zero until the first move. The view height is
// copied, so a later setViewHeight affects new touches only.
Touch* Touch::create(int id, const Point& location, float viewHeight) {
    auto* t = new Touch();
    t->id_ = id;
    t->location_ = t->previous_ = t->start_ = location;
    t->viewHeight_ = viewHeight;
    t->autorelease();
    return t;
}

// The order matters: moving from (10, 10) to (12, 15) must leave a delta of (2, 5).
void Touch::moveTo(const Point& location) {
    previous_ = location_;
    location_ = location;
}

// One registration. Records are held by pointer and erased only outside a dispatch, so a Handler*
// stays valid across a callback.
struct TouchDispatcher::Handler {
    TouchDelegate* delegate = nullptr;
    // A delegate that is not a Ref gets no protection from this, so it must unregister before it
    // is destroyed.
    Ref* ref = nullptr;  // the delegate as a Ref, retained; may be null
    int priority = 0;
    bool swallows = false;
    bool removed = false;
    // Ids of the touches this delegate accepted; moves, ends and cancels go only to handlers
    // listing the id.
    std::vector<int> claimed;

    bool claims(int id) const {
        return std::find(claimed.begin(), claimed.end(), id) != claimed.end();
    }
    void unclaim(int id) {
        claimed.erase(std::remove(claimed.begin(), claimed.end(), id), claimed.end());
    }
};

TouchDispatcher* TouchDispatcher::create() {
    auto* d = new TouchDispatcher();
    d->autorelease();
    return d;
}

TouchDispatcher::~TouchDispatcher() {
    for (auto& t : touches_) t.second->release();
    touches_.clear();
    for (auto& h : handlers_) safeRelease(h->ref);
    for (auto& h : toAdd_) safeRelease(h->ref);
}

// Looks at waiting additions too, so a delegate registered during a dispatch already counts as
// registered. Flagged records are passed over, which lets a delegate be removed and added again
// within one dispatch.
TouchDispatcher::Handler* TouchDispatcher::findHandler(const TouchDelegate* delegate) const {
    for (const auto& h : handlers_)
        if (h->delegate == delegate && !h->removed) return h.get();
    for (const auto& h : toAdd_)
        if (h->delegate == delegate && !h->removed) return h.get();
    return nullptr;
}

// Keeps handlers_ in ascending priority. Adding a 0 to priorities -1, 0, 0, 5 puts it at index 1,
// ahead of both older zeros.
void TouchDispatcher::insertHandler(std::unique_ptr<Handler> handler) {
    // After every lower priority, before the equal ones: newest first.
    auto it = std::find_if(
        handlers_.begin(), handlers_.end(),
        [&](const std::unique_ptr<Handler>& h) { return h->priority >= handler->priority; });
    handlers_.insert(it, std::move(handler));
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate) return;
    if (Handler* h = findHandler(delegate)) {
        h->swallows = swallowsTouches;
        if (h->priority != priority) setPriority(priority, delegate);
        return;
    }
    auto h = std::make_unique<Handler>();
    h->delegate = delegate;
    h->ref = dynamic_cast<Ref*>(delegate);
    safeRetain(h->ref);
    h->priority = priority;
    h->swallows = swallowsTouches;
    // Inserting now would shift the elements under the index loop in dispatch.
    if (dispatching_ > 0) {
        toAdd_.push_back(std::move(h));
    } else {
        insertHandler(std::move(h));
    }
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    for (auto& h : toAdd_) {
        if (h->delegate == delegate) h->removed = true;
    }
    for (auto& h : handlers_) {
        if (h->delegate == delegate) {
            // The flag silences the delegate at once, even for the rest of a running dispatch; the
            // record and its reference go in applyPending.
            h->removed = true;
            h->claimed.clear();
        }
    }
    if (dispatching_ == 0) applyPending();
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& h : toAdd_) h->removed = true;
    for (auto& h : handlers_) {
        h->removed = true;
        h->claimed.clear();
    }
    if (dispatching_ == 0) applyPending();
}

// A changed handler is inserted anew, so it becomes the first among those of its new priority. An
// unregistered delegate is ignored.
void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    for (auto& h : toAdd_)
        if (h->delegate == delegate && !h->removed) h->priority = priority;
    if (dispatching_ > 0) {
        // Re-sort once the dispatch ends: move it to the pending list.
        for (auto& h : handlers_) {
            if (h->delegate == delegate && !h->removed) {
                // Copied before the flag is set, so the waiting record is live and keeps the
                // claimed ids and the swallow setting.
                auto moved = std::make_unique<Handler>(*h);
                moved->priority = priority;
                h->removed = true;
                // Without this, applyPending would release the reference for the flagged record
                // while the copy still relies on it.
                h->ref = nullptr;  // the reference moves with the copy
                toAdd_.push_back(std::move(moved));
                return;
            }
        }
        return;
    }
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if ((*it)->delegate == delegate && !(*it)->removed) {
            // Taking the record out leaves an empty pointer in the slot, which must be erased
            // before insertHandler reads every element's priority.
            std::unique_ptr<Handler> h = std::move(*it);
            handlers_.erase(it);
            h->priority = priority;
            insertHandler(std::move(h));
            return;
        }
    }
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    return findHandler(delegate) != nullptr;
}

int TouchDispatcher::getPriority(const TouchDelegate* delegate) const {
    const Handler* h = findHandler(delegate);
    return h ? h->priority : 0;
}

// Must run only when no dispatch is active. References are collected first because destroying a
// Handler does not release its ref, and they are released last, when both lists are consistent
// again.
void TouchDispatcher::applyPending() {
    std::vector<Ref*> toRelease;
    for (auto& h : handlers_)
        if (h->removed && h->ref) toRelease.push_back(h->ref);
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](const std::unique_ptr<Handler>& h) { return h->removed; }),
                    handlers_.end());
    std::vector<std::unique_ptr<Handler>> adds;
    adds.swap(toAdd_);
    // Inserted in order of registration, so of two waiting handlers with equal priority the later
    // one ends up in front.
    for (auto& h : adds) {
        if (h->removed) {
            if (h->ref) toRelease.push_back(h->ref);
            continue;
        }
        insertHandler(std::move(h));
    }
    // Releasing may destroy a delegate whose destructor unregisters again.
    for (Ref* r : toRelease) r->release();
}

void TouchDispatcher::dispatch(TouchPhase phase, int id, const Point& location) {
    if (!enabled_) return;
    auto found = std::find_if(touches_.begin(), touches_.end(),
                              [&](const std::pair<int, Touch*>& t) { return t.first == id; });
    Touch* touch = nullptr;
    if (phase == TouchPhase::Began) {
        if (found != touches_.end()) {
            // A begin for a live id: the platform lost its end; cancel the old one first.
            log("TouchDispatcher: touch %d began twice; cancelling the first", id);
            // The nested call erases the old entry, so `found` must not be used after it.
            dispatch(TouchPhase::Cancelled, id, found->second->getLocation());
        }
        touch = Touch::create(id, location, viewHeight_);
        // The reference that touches_ holds until the touch ends or is cancelled.
        touch->retain();
        touches_.emplace_back(id, touch);
    } else {
        if (found == touches_.end()) {
            log("TouchDispatcher: no live touch %d; event skipped", id);
            return;
        }
        touch = found->second;
        touch->moveTo(location);
    }

    // A second reference for this call: a callback may dispatch an end for the same id, which
    // drops the one in touches_.
    touch->retain();
    // A counter rather than a flag, because callbacks can dispatch again and only the outermost
    // call may apply pending changes.
    ++dispatching_;
    // Handlers registered meanwhile sit in toAdd_; removed ones are flagged.
    std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Handler* h = handlers_[i].get();
        if (h->removed) continue;
        // Kept in a local because setPriority can null h->ref during the callback, and the retain
        // must be matched by a release of the same object.
        Ref* keep = h->ref;
        safeRetain(keep);
        bool claimedHere = false;
        switch (phase) {
            case TouchPhase::Began:
                if (h->delegate->onTouchBegan(touch)) {
                    claimedHere = true;
                    // A delegate that removed itself while answering gets no claim recorded,
                    // though its answer still counts for swallowing.
                    if (!h->removed) h->claimed.push_back(id);
                }
                break;
            case TouchPhase::Moved:
                if (h->claims(id)) {
                    claimedHere = true;
                    h->delegate->onTouchMoved(touch);
                }
                break;
            case TouchPhase::Ended:
                if (h->claims(id)) {
                    claimedHere = true;
                    // Dropped before the callback, so a nested end or cancel for this id does not
                    // reach the delegate twice.
                    h->unclaim(id);
                    h->delegate->onTouchEnded(touch);
                }
                break;
            case TouchPhase::Cancelled:
                if (h->claims(id)) {
                    claimedHere = true;
                    h->unclaim(id);
                    h->delegate->onTouchCancelled(touch);
                }
                break;
        }
        bool swallow = claimedHere && h->swallows;
        safeRelease(keep);
        // With claimers at priorities -1 (not swallowing) and 0 (swallowing), both see the touch,
        // while a handler at 5 is not even asked.
        if (swallow) break;
    }
    --dispatching_;

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Searched again because callbacks may have changed touches_. Comparing the pointer, not
        // the id, spares a new touch that began under the same id meanwhile.
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const std::pair<int, Touch*>& t) { return t.second == touch; });
        if (it != touches_.end()) {
            it->second->release();
            touches_.erase(it);
        }
    }
    touch->release();
    if (dispatching_ == 0) applyPending();
}

void TouchDispatcher::cancelAllTouches() {
    // Works from a copy, since each cancel erases its entry from touches_.
    std::vector<std::pair<int, Point>> live;
    for (auto& t : touches_) live.emplace_back(t.first, t.second->getLocation());
    for (auto& t : live) dispatch(TouchPhase::Cancelled, t.first, t.second);
}

}  // namespace stage
