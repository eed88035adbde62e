/*
 * Renders the running scene or a single node into an off-screen image, and can write the result as
 * a PNG. Each capture draws with a renderer of its own, and an empty image stands for failure,
 * which the save functions detect by its width.
 */
#include "cairo/Capture.h"

#include <cmath>

#include "base/Log.h"
#include "core/Director.h"
#include "core/Node.h"

namespace stage {

ImageData captureScene(Director& director) {
    if (!director.getRunningScene()) {
        stage::log("captureScene: no running scene");
        return ImageData();
    }
    CairoRenderer renderer;
    director.drawScene(renderer);
    return renderer.image();
}

ImageData captureNode(Node* node, float pixelsPerPoint) {
    if (!node || !std::isfinite(pixelsPerPoint) || pixelsPerPoint <= 0) {
        stage::log("captureNode: no node or a bad scale");
        return ImageData();
    }
    const AffineTransform world = node->nodeToWorldTransform();
    const Size size = node->getContentSize();
    const Rect box = world.applyToRect(Rect(0, 0, size.width, size.height));
    // Rounding up keeps a partly covered last pixel: 10.2 points at scale 2 give 21 pixels, not
    // 20.
    const float w = std::ceil(box.size.width * pixelsPerPoint);
    const float h = std::ceil(box.size.height * pixelsPerPoint);
    // The negated test also refuses NaN sizes, which fail both comparisons.
    if (!(w >= 1 && h >= 1) || w > 16384 || h > 16384) {
        stage::log("captureNode: nothing to capture (%g x %g pixels)", w, h);
        return ImageData();
    }
    CairoRenderer renderer;
    renderer.setClearColor(Color4B{0, 0, 0, 0});
    // The viewport below is shifted to place the box, so clipping to it could cut off part of the
    // picture.
    renderer.setClipToViewport(false);
    // The viewport puts the box's top-left corner on the first pixel.
    renderer.beginFrame(
        Size(w, h), Rect(-box.getMinX() * pixelsPerPoint, box.getMaxY() * pixelsPerPoint - h, w, h),
        pixelsPerPoint);
    Node* parent = node->getParent();
    // The parent's world transform is the base for the visit, identity for a node without a
    // parent.
    node->visit(renderer, parent ? parent->nodeToWorldTransform() : AffineTransform::identity());
    renderer.endFrame();
    return renderer.image();
}

bool saveScene(Director& director, const std::string& path) {
    ImageData image = captureScene(director);
    return image.width > 0 && savePNG(image, path);
}

bool saveNode(Node* node, float pixelsPerPoint, const std::string& path) {
    ImageData image = captureNode(node, pixelsPerPoint);
    return image.width > 0 && savePNG(image, path);
}

}  // namespace stage
