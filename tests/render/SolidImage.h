/*
 * Fills an RGBA buffer of w * h * 4 bytes with one colour; a zero width or height gives an empty
 * buffer.
 */
#pragma once

#include <cstddef>

#include "core/Renderer.h"

// A w × h image of one colour.
inline stage::ImageData solidImage(int w, int h, stage::Color4B c) {
    stage::ImageData img;
    img.width = w;
    img.height = h;
    img.rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i + 0] = c.r;
        img.rgba[i + 1] = c.g;
        img.rgba[i + 2] = c.b;
        img.rgba[i + 3] = c.a;
    }
    return img;
}
