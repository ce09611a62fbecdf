/*
 * Builds a list of checkable rows from the given strings, all unchecked, selectable one at a time
 * and never edited, and tells the user's toggles apart from code's. The delegate reads the check
 * state before and after the base editorEvent and emits clickCheck only when the event was handled
 * and the state changed. SetChecked writes to the item directly and so never reaches the delegate.
 * The delegate also lifts every row to RowHeight, which WidthForItems and HeightForRows build on
 * so that the form can size the list, and changeEvent lays the rows out again when the font or
 * style changes.
 */
#include "app/CheckListBox.h"

#include <QEvent>
#include <QFontInfo>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace kavrin {

namespace {

// The form's rows: 16 px for a 13 px font.
constexpr double kRowsPerFontPixel = 16.0 / 13.0;

// Item views toggle a check box only through their delegate's editorEvent, and only for the
// user's mouse and keyboard; watching it tells user toggles from code.
class UserToggleDelegate : public QStyledItemDelegate {
public:
    // The list is the delegate's parent, so list_ stays valid for as long as the delegate lives.
    UserToggleDelegate(CheckListBox* list) : QStyledItemDelegate(list), list_(list) {}

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        const QVariant before = index.data(Qt::CheckStateRole);
        const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
        // By the second read the model already holds the new state, so clickCheck's receivers read
        // it in place. A handled event that leaves the state as it was emits nothing.
        if (handled && index.data(Qt::CheckStateRole) != before) emit list_->clickCheck();
        return handled;
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize natural = QStyledItemDelegate::sizeHint(option, index);
        // The width stays natural, and the height never falls below RowHeight: at a 13 px font a
        // row whose natural height is 14 px gets 16 px.
        return {natural.width(), std::max(list_->RowHeight(), natural.height())};
    }

private:
    CheckListBox* list_;
};

}  // namespace

CheckListBox::CheckListBox(const QStringList& items, QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new UserToggleDelegate(this));
    // With uniform sizes one row's measure stands for every row, which is why HeightForRows
    // multiplies sizeHintForRow(0).
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, this);
        // No ItemIsEditable: the text stays fixed, and ItemIsUserCheckable is what lets the
        // delegate toggle it.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

int CheckListBox::RowHeight() const {
    // QFontInfo gives the pixel size the font really got: 13 px gives 16, 12 px gives 14.77,
    // rounded to 15, and 16 px gives 19.69, rounded to 20.
    return static_cast<int>(std::lround(QFontInfo(font()).pixelSize() * kRowsPerFontPixel));
}

int CheckListBox::WidthForItems(bool withScrollBar) const {
    const int scrollBar = withScrollBar ? verticalScrollBar()->sizeHint().width() : 0;
    // sizeHintForColumn(0) is the widest item's width, and the frame is counted once for each
    // side.
    return sizeHintForColumn(0) + 2 * frameWidth() + scrollBar;
}

int CheckListBox::HeightForRows(int rows) const {
    // With no items sizeHintForRow gives -1 and RowHeight wins. For example, 4 rows of 16 px
    // inside a 1 px frame give 64 + 2 = 66.
    return rows * std::max(RowHeight(), sizeHintForRow(0)) + 2 * frameWidth();
}

void CheckListBox::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
    // The rows are sized once for all (uniform sizes): a new font or style sizes them anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Both steps are needed: the items are measured again on the next layout pass, and the
        // parent layout is told to ask for the new size hints.
        scheduleDelayedItemsLayout();
        updateGeometry();
    }
}

bool CheckListBox::Checked(int index) const {
    return item(index)->checkState() == Qt::Checked;
}

void CheckListBox::SetChecked(int index, bool checked) {
    item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// This is a linear scan, so an empty list gives -1.
int CheckListBox::FirstUnchecked() const {
    for (int i = 0; i < count(); ++i) {
        if (!Checked(i)) return i;
    }
    return -1;
}

int CheckListBox::FirstChecked() const {
    for (int i = 0; i < count(); ++i) {
        if (Checked(i)) return i;
    }
    return -1;
}

QRect CheckListBox::CheckBoxRect(int index) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualItemRect(item(index));
    // The option is not filled from the item's data, so the check indicator is declared by hand,
    // or the style would place none.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
}

}  // namespace kavrin
