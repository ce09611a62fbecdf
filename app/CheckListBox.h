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

signals:
    void clickCheck();
};

}  // namespace kavrin
