#pragma once

#include <QListWidget>
#include <QStringList>

namespace kavrin {

// A list of checkable items. clickCheck is emitted after the user has toggled an item (a click
// on its check box, or the space bar on the current item), with the new state in place; a
// state set by code emits nothing.
class CheckListBox : public QListWidget {
    Q_OBJECT

public:
    CheckListBox(const QStringList& items, QWidget* parent);

    int Count() const { return count(); }
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    // Index of the first unticked item, or -1.
    int FirstUnchecked() const;
    // Index of the first ticked item, or -1.
    int FirstChecked() const;
    // The item's check box in viewport coordinates (tests click it).
    QRect CheckBoxRect(int index) const;

    // A row: 16 px at the list's standard 13 px font, more as the font or the check box grows.
    int RowHeight() const;
    // The width that shows every item whole, with the vertical scroll bar when withScrollBar.
    int WidthForItems(bool withScrollBar) const;
    // The height that shows rows items without scrolling.
    int HeightForRows(int rows) const;

protected:
    void changeEvent(QEvent* event) override;

signals:
    void clickCheck();
};

}  // namespace kavrin
