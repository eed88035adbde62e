#pragma once

#include <array>
#include <string>
#include <vector>

#include "ui/CellStyle.h"
#include "ui/RelativeMenuContainer.h"
#include "ui/StyleType.h"
#include "ui/TableBlock.h"

class StyledLabelTTF;

// A row of three containers (left, centre, right) placed by fractions of the
// row's size, and a column of text lines in one of them.
class TableBlockStyled : public TableBlock {
public:
    static constexpr int kCapShadowTag = 3234;
    static constexpr int kContainerZ = 10;
    static constexpr float kDefaultTextPadding = 4;
    static constexpr const char* kMidPicture = "lobby_item_med_mid.png";
    static constexpr const char* kBottomPicture = "lobby_item_med_bottom.png";
    static constexpr const char* kBottomShadow = "lobby_item_bottom_shadow.png";

    static TableBlockStyled* createWithReuseIdentifierAndStyle(const std::string& id,
                                                               const StyleType::CellStyle& style);
    ~TableBlockStyled() override;

    virtual const StyleType::CellStyle& getCellStyle() const { return cellStyle_; }
    virtual void setCellStyle(const StyleType::CellStyle& style) { cellStyle_ = style; }
    virtual const std::array<RelativeMenuContainer*, StyleType::kContainerCount>&
    getRelativeMenuContainers() const {
        return containers_;
    }
    virtual const std::vector<stage::Node*>& getRelativeContainersObjectsArray(int position) const;
    virtual const std::vector<StyledLabelTTF*>& getTextArray() const { return textArray_; }
    virtual RelativeMenuContainer* getTextMenuContainer() const { return textContainer_; }
    virtual void setCapType(int capType);
    int getCapType() const { return capType_; }
    // The background picture for a cap type; empty for none.
    virtual std::string getBGImageStringByCapType(int capType) const;
    virtual bool initWithReuseIdentifierAndStyle(const std::string& id,
                                                 const StyleType::CellStyle& style);
    virtual void postInit() { postInit(cellStyle_); }
    virtual void postInit(const StyleType::CellStyle& style);
    virtual const StyleType::FontStyle& getFontStyle() const { return fontStyle_; }
    virtual void setFontStyle(const StyleType::FontStyle& style) { fontStyle_ = style; }
    // Line 0.
    virtual void updateText(const std::string& text) { updateTextAtIndex(text, 0); }
    virtual void updateTextAtIndex(const std::string& text, unsigned index) {
        updateTextAtIndex(text, index, 0);
    }
    // A line wider than `maxWidth` (when above 0) is scaled down to it.
    virtual void updateTextAtIndex(const std::string& text, unsigned index, float maxWidth);
    virtual StyledLabelTTF* getTextLabelAtIndex(unsigned index) const;
    // Replaces the object at `index` of a container (appends at the end).
    virtual void updateObjectInContainerAtIndex(stage::Node* node, int position, unsigned index);
    // Makes `node` the container's only object.
    virtual void updateObjectInContainer(stage::Node* node, int position);
    virtual void clearObjectsInContainer(int position);
    virtual stage::Node* getObjectInContainer(int position) const {
        return getObjectInContainerAtIndex(position, 0);
    }
    virtual stage::Node* getObjectInContainerAtIndex(int position, unsigned index) const;
    // The style of line `index`: the row's font style unless a row says otherwise.
    virtual const StyleType::FontStyle& getTextFontStyle(unsigned index) const;
    virtual StyleType::RelativeContainerStyle getRelativeContainerStyle(int position) const;
    // Lays the text column and the containers out for the current size.
    virtual void updateLayout();
    virtual std::vector<stage::Node*> getAllContainers() const;
    virtual float getVerticalTextPadding() const { return verticalTextPadding_; }
    virtual void setVerticalTextPadding(float padding) { verticalTextPadding_ = padding; }
    // The container holding the text column (none: -1).
    virtual int getTextContainerPosition() const { return StyleType::ContainerLeft; }

    void postContentSizeUpdate() override;

    TableBlockStyled() = default;

protected:
    bool validPosition(int position) const {
        return position >= 0 && position < StyleType::kContainerCount;
    }
    // The array slot of a position validPosition accepted.
    static std::size_t slot(int position) { return static_cast<std::size_t>(position); }
    // Lays one container out: its objects, then the text column if it holds it.
    void layOutContainer(int position);
    void layOutTextColumn(float spacing);

    StyleType::CellStyle cellStyle_;
    std::array<RelativeMenuContainer*, StyleType::kContainerCount> containers_{};  // children
    std::array<std::vector<stage::Node*>, StyleType::kContainerCount> objects_;    // retained
    std::vector<StyledLabelTTF*> textArray_;          // children of the text column
    RelativeMenuContainer* textContainer_ = nullptr;  // retained
    StyleType::FontStyle fontStyle_;
    int capType_ = StyleType::CapNone;
    float verticalTextPadding_ = kDefaultTextPadding;
};

// A plain row: a centred column of lines and a centre node.
class TableBlockSimple : public TableBlockStyled {
public:
    static StyleType::CellStyle plainStyle();
    static TableBlockSimple* blockWithReuseIdentifier(const std::string& id);
    bool initWithReuseIdentifier(const std::string& id) override;

    // Line 0.
    void setText(const std::string& text) { updateTextAtIndex(text, 0); }
    // The centre container's object.
    void setNode(stage::Node* node) { updateObjectInContainer(node, StyleType::ContainerCentre); }
    int getTextContainerPosition() const override { return StyleType::ContainerCentre; }

    TableBlockSimple() = default;
};
