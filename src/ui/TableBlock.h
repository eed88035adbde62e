#pragma once

#include <string>

#include "ui/TableContent.h"

// A row that is a colour or a picture and lights up while pressed.
class TableBlock : public TableContent {
public:
    // Transparent white for both states, no picture.
    static TableBlock* blockWithReuseIdentifier(const std::string& id);
    static TableBlock* createWithReuseIdentifierColorAndBG(const std::string& id,
                                                           const stage::Color4B& color,
                                                           const std::string& bgFrame);
    ~TableBlock() override;
    // Opaque white.
    virtual bool initWithReuseIdentifier(const std::string& id);
    // A missing frame gives a row without picture (logged), not no row.
    virtual bool initWithReuseIdentifierColorAndBG(const std::string& id,
                                                   const stage::Color4B& color,
                                                   const std::string& bgFrame);

    virtual stage::Color4B getBgColor() const { return bgColor_; }
    virtual void setBgColor(const stage::Color4B& c) { bgColor_ = c; }
    virtual stage::Color4B getBgColorHighlighted() const { return bgColorHighlighted_; }
    virtual void setBgColorHighlighted(const stage::Color4B& c) { bgColorHighlighted_ = c; }
    virtual stage::Node* getBgImg() const { return bgImg_; }
    virtual void setBgImg(stage::Node* node) { stage::assignRetained(bgImg_, node); }

    bool getIsHighlighted() const { return isHighlighted_; }
    void setIsHighlighted(bool on);
    void addBGImage(stage::Node* node);
    void removeBGImage();

    TableBlock() = default;

protected:
    stage::Color4B bgColor_;
    stage::Color4B bgColorHighlighted_;
    bool isHighlighted_ = false;
    stage::Node* bgImg_ = nullptr;  // a child, retained
};
