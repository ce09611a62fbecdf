/*
 * Lays out the form's eight controls by hand. Two select-all boxes sit above two lists side by
 * side, two buttons sit under the left list, and a status line and a progress bar run along the
 * bottom. Measure scales the fixed design by the form's font, never below 1, and raises every row
 * and column to what the controls' styles, texts and items need. minimumSize and sizeHint both
 * report its minimum, and setGeometry measures again and places each control from the rect's
 * edges. The constructor makes one QWidgetItem per control in a fixed order, and until exactly
 * eight items are present the layout reports an empty size and places nothing.
 */
#include "app/FormLayout.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "app/CheckListBox.h"

namespace kavrin {

namespace {

// The design, in pixels at the standard 12 px font.
constexpr int kDesignFontPixels = 12;
// At scale 1 the design width is exactly the sum of its parts: 2 × 8 margin + 140 + 5 gap + 180 =
// 341.
constexpr int kDesignWidth = 341;
constexpr int kDesignHeight = 320;
constexpr int kMargin = 8;              // left, top and right
constexpr int kBoxIndent = 3;           // a select-all box stands this far right of its list
constexpr int kAreaBoxWidth = 110;      // chkArea
constexpr int kCategoryBoxWidth = 149;  // chkCtgr
constexpr int kBoxHeight = 17;
constexpr int kBoxToList = 3;
constexpr int kAreaColumn = 140;  // lstArea and the buttons
constexpr int kColumnGap = 5;
constexpr int kCategoryColumn = 180;  // lstCtgr
constexpr int kButtonHeight = 28;
constexpr int kListToButton = 5;
constexpr int kButtonToStatus = 5;
constexpr int kListToStatus = 3;
constexpr int kStatusHeight = 13;  // the status line and the pixel above the bar
constexpr int kBarHeight = 16;
// The prefectures may shrink to a few rows; they scroll.
constexpr int kFewestAreaRows = 4;
// The number of controls Complete expects.
constexpr std::size_t kControlCount = 8;

int HeightOfText(const QWidget& widget) {
    return widget.fontMetrics().height();
}

}  // namespace

// What the current fonts and style need, the design scaled to the font included.
struct FormLayout::Rows {
    double scale = 1.0;
    int margin = kMargin;
    int boxHeight = kBoxHeight;
    int areaColumn = kAreaColumn;
    int categoryColumn = kCategoryColumn;
    int buttonHeight = kButtonHeight;
    int statusHeight = kStatusHeight;
    int barHeight = kBarHeight;
    int fewestAreaRows = 0;  // the least height of lstArea
    int categoryRows = 0;    // the height of lstCtgr with every item in view
    QSize minimum;

    int Scaled(int designPixels) const {
        // At a 15 px font the scale is 1.25, so the 28 px button height becomes 35.
        return static_cast<int>(std::lround(designPixels * scale));
    }
};

FormLayout::FormLayout(QWidget* form, Controls controls) : QLayout(form), controls_(controls) {
    // This order is the order of itemAt's indices.
    for (QWidget* control : std::initializer_list<QWidget*>{
             controls_.chkArea, controls_.lstArea, controls_.chkCtgr, controls_.lstCtgr,
             controls_.btnAction, controls_.btnCancel, controls_.lblStatus, controls_.prgBar}) {
        items_.push_back(std::make_unique<QWidgetItem>(control));
    }
}

FormLayout::~FormLayout() = default;

FormLayout::Rows FormLayout::Measure() const {
    const Controls& c = controls_;
    Rows rows;
    const QWidget* form = parentWidget();
    // Fonts under 12 px shrink nothing: a 10 px font keeps the scale at 1.0.
    rows.scale =
        std::max(1.0, static_cast<double>(QFontInfo(form->font()).pixelSize()) / kDesignFontPixels);
    rows.margin = rows.Scaled(kMargin);

    const int indicator =
        std::max(c.chkArea->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, c.chkArea),
                 c.chkCtgr->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, c.chkCtgr));
    // Each height is the largest of the scaled design, the style's metric and the text's height.
    rows.boxHeight = std::max(
        {rows.Scaled(kBoxHeight), indicator, HeightOfText(*c.chkArea), HeightOfText(*c.chkCtgr)});
    rows.buttonHeight = std::max({rows.Scaled(kButtonHeight), c.btnAction->sizeHint().height(),
                                  c.btnCancel->sizeHint().height()});
    rows.statusHeight = std::max(rows.Scaled(kStatusHeight), HeightOfText(*c.lblStatus));
    // The bar's text is drawn inside it.
    rows.barHeight = std::max(rows.Scaled(kBarHeight), HeightOfText(*c.prgBar) + 2);

    const int indent = rows.Scaled(kBoxIndent);
    // The left column must hold both buttons, the box after its indent, and the list with its
    // scroll bar.
    rows.areaColumn = std::max(
        {rows.Scaled(kAreaColumn), c.btnAction->sizeHint().width(), c.btnCancel->sizeHint().width(),
         indent + c.chkArea->sizeHint().width(), c.lstArea->WidthForItems(true)});
    // Every category is in view, so that list has no scroll bar.
    rows.categoryColumn =
        std::max({rows.Scaled(kCategoryColumn), indent + c.chkCtgr->sizeHint().width(),
                  c.lstCtgr->WidthForItems(false)});
    // The prefecture list only needs room for four rows, while the category list needs room for
    // every item.
    rows.fewestAreaRows = c.lstArea->HeightForRows(kFewestAreaRows);
    rows.categoryRows = c.lstCtgr->HeightForRows(c.lstCtgr->Count());

    const int width =
        2 * rows.margin + rows.areaColumn + rows.Scaled(kColumnGap) + rows.categoryColumn;
    const int listTop = rows.margin + rows.boxHeight + rows.Scaled(kBoxToList);
    const int belowLists = rows.statusHeight + rows.barHeight;
    const int categoryHeight =
        listTop + rows.categoryRows + rows.Scaled(kListToStatus) + belowLists;
    // The left column stacks the list, two buttons, the status line and the bar, and the right one
    // only the list, status and bar. The taller one sets the height, but it never falls below the
    // scaled 320 px design, and the bottom has no margin.
    const int areaHeight = listTop + rows.fewestAreaRows + rows.Scaled(kListToButton) +
                           2 * rows.buttonHeight + rows.Scaled(kButtonToStatus) + belowLists;
    rows.minimum = QSize(std::max(rows.Scaled(kDesignWidth), width),
                         std::max({rows.Scaled(kDesignHeight), categoryHeight, areaHeight}));
    return rows;
}

QSize FormLayout::sizeHint() const {
    return minimumSize();
}

QSize FormLayout::minimumSize() const {
    // Until the eight controls are present, the form asks for no size.
    return Complete() ? Measure().minimum : QSize();
}

void FormLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (!Complete()) return;
    const Controls& c = controls_;
    const Rows rows = Measure();
    const int left = rect.x() + rows.margin;
    const int top = rect.y() + rows.margin;
    // QRect::right is x + width − 1, hence the + 1. bottom takes no margin, because the bar sits
    // on the form's bottom edge.
    const int right = rect.right() + 1 - rows.margin;
    const int bottom = rect.bottom() + 1;

    // Width beyond what both columns need is shared between the lists.
    const int gap = rows.Scaled(kColumnGap);
    // For example, at scale 1 in a 441 px form, spare is 441 − 16 − 5 − 140 − 180 = 100. The
    // prefecture list gets 190 and the category list 230, and any odd pixel goes to the right.
    const int spare = std::max(0, right - left - gap - rows.areaColumn - rows.categoryColumn);
    const int areaWidth = rows.areaColumn + spare / 2;
    const int categoryLeft = left + areaWidth + gap;
    const int categoryWidth = right - categoryLeft;

    // The rows are placed from the bottom up, so any extra height goes to the lists.
    const int barTop = bottom - rows.barHeight;
    const int statusTop = barTop - rows.statusHeight;
    const int listTop = top + rows.boxHeight + rows.Scaled(kBoxToList);
    const int cancelTop = statusTop - rows.Scaled(kButtonToStatus) - rows.buttonHeight;
    const int actionTop = cancelTop - rows.buttonHeight;

    const int indent = rows.Scaled(kBoxIndent);
    c.chkArea->setGeometry(left + indent, top,
                           std::max(rows.Scaled(kAreaBoxWidth), c.chkArea->sizeHint().width()),
                           rows.boxHeight);
    c.chkCtgr->setGeometry(categoryLeft + indent, top,
                           std::max(rows.Scaled(kCategoryBoxWidth), c.chkCtgr->sizeHint().width()),
                           rows.boxHeight);
    c.lstArea->setGeometry(left, listTop, areaWidth,
                           actionTop - rows.Scaled(kListToButton) - listTop);
    c.lstCtgr->setGeometry(categoryLeft, listTop, categoryWidth,
                           statusTop - rows.Scaled(kListToStatus) - listTop);
    c.btnAction->setGeometry(left, actionTop, areaWidth, rows.buttonHeight);
    c.btnCancel->setGeometry(left, cancelTop, areaWidth, rows.buttonHeight);
    // Right-aligned in the whole width: the text ends where the category list does.
    c.lblStatus->setGeometry(left, statusTop, right - left, rows.statusHeight);
    // The bar spans the whole rect, without side margins.
    c.prgBar->setGeometry(rect.x(), barTop, rect.width(), rows.barHeight);
}

void FormLayout::addItem(QLayoutItem* item) {
    // The layout takes ownership of the item, and any ninth item leaves Complete false.
    items_.emplace_back(item);
}

QLayoutItem* FormLayout::itemAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return nullptr;
    return items_[static_cast<std::size_t>(index)].get();
}

QLayoutItem* FormLayout::takeAt(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return nullptr;
    // Ownership passes to the caller, as QLayout::takeAt requires.
    QLayoutItem* item = items_[static_cast<std::size_t>(index)].release();
    items_.erase(items_.begin() + index);
    return item;
}

bool FormLayout::Complete() const {
    return items_.size() == kControlCount;
}

int FormLayout::count() const {
    return static_cast<int>(items_.size());
}

}  // namespace kavrin
