#pragma once

class RefreshBlock;
class ScrollableLayer;

// What a scrolling layer asks of its owner.
class ScrollLayerProtocol {
public:
    virtual ~ScrollLayerProtocol() = default;
    // Thickness of a scroll bar.
    virtual float widthForScrollBar() = 0;
    // The strip shown above the content while pulling to refresh, or none.
    virtual RefreshBlock* refreshBlock() = 0;
    virtual float heightForRefreshArea() = 0;
    // The user let go of a pull past the refresh threshold.
    virtual void refreshRequest(ScrollableLayer* layer) = 0;
};
